"""The season's levels as module lists. Each season adds one kind alone, then mixes it with the
kinds before; later seasons stack two towers and combine everything. Every lap offers choices
(a hanging teleport over a slow zone, bars over a slow zone, a teleport to a tower's top) that
strong opponents take and weak ones mostly miss: that is what makes opponent hardness count."""

import modules as M


def L01(b):
    # jumps only, long breathers
    M.run(b, 14)
    M.slow_shortcut(b)
    for h in (1.0, 1.5, 1.0, 1.5, 1.5):
        M.jump(b, h=h, approach=14, after=8)
    M.jump(b, h=1.5, approach=12, key=True)
    M.slow_shortcut(b)
    for h in (1.0, 1.5, 1.5, 1.0, 1.5, 1.5, 1.0, 1.5, 1.5):
        M.jump(b, h=h, approach=12, after=8)
    M.run(b, 10)


def L02(b):
    # double jump introduced alone, then between jumps
    M.run(b, 12)
    M.jump(b)
    M.jump(b, h=1.0)
    M.slow_shortcut(b)
    M.double_jump(b, approach=14)
    M.run(b, 10)
    M.double_jump(b)
    M.jump(b, key=True)
    M.slow_shortcut(b)
    M.double_jump(b, h=2.8)
    M.jump(b)
    M.double_jump(b)
    M.jump(b, h=1.0)
    M.jump(b)
    M.double_jump(b, h=3.2)
    M.jump(b)
    M.double_jump(b)
    M.jump(b)


def L03(b):
    # the first tower: trampolines and wall jumps; jumps on its floors
    M.run(b, 10)
    M.slow_shortcut(b)
    M.jump(b)
    M.double_jump(b)
    M.jump(b)
    M.tower(b, floors=2, width=64, inner=lambda b, k: (M.run(b, 2), M.jump(b, h=1.0), M.jump(b, h=1.5)))
    M.run(b, 6)
    M.jump(b, h=1.5, key=True)
    M.double_jump(b)
    M.jump(b)
    M.jump(b, h=1.0)
    M.double_jump(b)
    M.run(b, 6)
    # the top floor ends: ride off it down to the ground
    b.go(2)
    b.floor_end()
    b.y = 0.0
    M.run(b, 24)
    M.slow_shortcut(b)
    M.jump(b)
    M.double_jump(b)
    M.jump(b)


def L04(b):
    # ladders alone, then with jumps; the climb (wall jumps in a chimney)
    M.run(b, 10)
    M.slow_shortcut(b)
    M.ladder(b)
    M.jump(b)
    M.ladder(b)
    M.double_jump(b)
    M.run(b, 8)
    M.chimney(b, height=7.0, length=30)
    M.run(b, 6)
    M.jump(b, key=True)
    M.slow_shortcut(b)
    M.ladder(b)
    M.double_jump(b)
    M.jump(b)
    M.ladder(b)
    M.jump(b, h=1.0)
    M.double_jump(b)
    M.jump(b)


def L05(b):
    # trampoline and ramp, each alone, then mixed with the tower
    M.run(b, 10)
    M.slow_shortcut(b)
    M.trampoline(b)
    M.jump(b)
    M.ramp(b)
    M.double_jump(b)
    M.tower(b, floors=2, width=64, inner=lambda b, k: (M.run(b, 2), M.jump(b), M.jump(b, h=1.0)))
    M.run(b, 8)
    M.jump(b, key=True)
    M.double_jump(b)
    b.go(2)
    b.floor_end()
    b.y = 0.0
    M.run(b, 24)
    M.slow_shortcut(b)
    M.trampoline(b)
    M.ramp(b)
    M.jump(b)


def L06(b):
    # pole (down from the tower), slow zones
    M.run(b, 10)
    M.slow_shortcut(b, approach=8.0)
    M.force_area(b)
    M.jump(b)
    M.ladder_choice(b)
    M.tower(b, floors=2, width=64, inner=lambda b, k: (M.run(b, 2), M.jump(b), M.jump(b, h=1.0)))
    M.run(b, 6)
    M.jump(b, key=True)
    M.descend_pole(b)
    M.slow_shortcut(b, approach=8.0)
    M.force_area(b)
    M.double_jump(b)
    M.trampoline(b)
    M.jump(b)
    M.force_area(b)
    M.ramp(b)
    M.jump(b)


def L07(b):
    # rope alone, then rope and brakes with the climb
    M.run(b, 10)
    M.slow_shortcut(b)
    M.rope(b)
    M.jump(b)
    M.brake(b)
    M.double_jump(b)
    M.chimney(b, height=7.0, length=24)
    M.rope(b)
    M.brake(b)
    M.jump(b, key=True)
    M.slow_shortcut(b)
    M.ladder(b)
    M.trampoline(b)
    M.double_jump(b)
    M.brake(b)
    M.jump(b)


def L08(b):
    # swing alone, speed platforms, then a tower with the pole down
    M.run(b, 10)
    M.slow_shortcut(b)
    M.swing(b)
    M.jump(b)
    M.flip(b)
    M.double_jump(b)
    M.swing(b)
    M.tower(b, floors=2, width=64, inner=lambda b, k: (M.run(b, 2), M.jump(b), M.jump(b, h=1.0)))
    M.run(b, 4)
    M.jump(b, key=True)
    M.descend_pole(b, pole="PoleGlidingNew")
    M.slow_shortcut(b)
    M.flip(b)
    M.jump(b)
    M.rope(b)
    M.jump(b)


def L09(b):
    # zipline down from the tower; everything so far
    M.run(b, 10)
    M.slow_shortcut(b)
    M.jump(b)
    M.ladder_choice(b)
    M.tower(b, floors=2, width=64, inner=lambda b, k: (M.run(b, 2), M.jump(b), M.jump(b)))
    M.run(b, 4)
    M.jump(b, key=True)
    M.descend_zipline(b)
    M.slow_shortcut(b)
    M.swing(b)
    M.brake(b)
    M.double_jump(b)
    M.ramp(b)
    M.force_area(b)
    M.jump(b)


def L10(b):
    M.run(b, 10)
    M.slow_shortcut(b)
    M.rope(b)
    M.run(b, 8)
    M.swing(b)
    M.double_jump(b)
    M.tower(b, floors=2, width=64, inner=lambda b, k: (M.run(b, 2), M.jump(b), M.jump(b, h=1.0)))
    M.run(b, 4)
    M.descend_pole(b)
    M.slow_shortcut(b)
    M.trampoline(b)
    M.jump(b, key=True)
    M.flip(b)
    M.ladder(b)
    M.chimney(b, height=7.0, length=20)
    M.jump(b)


def L11(b):
    M.run(b, 10)
    M.tower(b, floors=2, width=64, inner=lambda b, k: (M.run(b, 2), M.jump(b, h=1.0), M.jump(b)))
    M.run(b, 4)
    M.descend_zipline(b)
    M.run(b, 16)
    M.tower(b, floors=2, width=64, inner=lambda b, k: (M.run(b, 2), M.jump(b), M.jump(b, h=1.0)), shortcut=True)
    M.run(b, 4)
    M.jump(b, key=True)
    M.descend_pole(b, pole="PoleGlidingNew")
    M.brake(b)
    M.slow_shortcut(b)
    M.jump(b)
    M.swing(b)
    M.double_jump(b)
    M.ladder_choice(b)
    M.jump(b)


def L12(b):
    M.run(b, 10)
    M.swing(b)
    M.rope(b)
    M.double_jump(b)
    M.tower(b, floors=2, width=64, inner=lambda b, k: (M.run(b, 2), M.jump(b), M.jump(b, h=1.0)))
    M.run(b, 4)
    M.descend_zipline(b)
    M.slow_shortcut(b)
    M.trampoline(b)
    M.slow_shortcut(b)
    M.jump(b, key=True)
    M.chimney(b, height=7.0, length=20)
    M.ladder_choice(b)
    M.flip(b)
    M.double_jump(b)
    M.jump(b)


def L13(b):
    M.run(b, 10)
    M.tower(b, floors=2, width=64, inner=lambda b, k: (M.run(b, 2), M.jump(b), M.jump(b, h=1.0)))
    M.run(b, 4)
    M.descend_pole(b)
    M.slow_shortcut(b)
    M.rope(b)
    M.run(b, 16)
    M.tower(b, floors=2, width=64, inner=lambda b, k: (M.run(b, 2), M.jump(b, h=1.0), M.jump(b)), shortcut=True)
    M.run(b, 4)
    M.jump(b, key=True)
    M.descend_zipline(b)
    M.swing(b)
    M.trampoline(b)
    M.double_jump(b)
    M.ramp(b)
    M.jump(b)


def L14(b):
    M.run(b, 10)
    M.slow_shortcut(b, approach=8.0)
    M.swing(b)
    M.tower(b, floors=2, width=64, inner=lambda b, k: (M.run(b, 2), M.jump(b), M.jump(b, h=1.0)))
    M.run(b, 4)
    M.descend_zipline(b)
    M.tower(b, floors=2, width=64, inner=lambda b, k: (M.run(b, 2), M.jump(b), M.jump(b, h=1.0)))
    M.run(b, 4)
    M.jump(b, key=True)
    M.descend_pole(b, pole="PoleGlidingNew")
    M.slow_shortcut(b, approach=8.0)
    M.ladder_choice(b)
    M.jump(b)


SEASON = [
    ("level_01", L01, "Season 1: jumps only, long breathers between them."),
    ("level_02", L02, "Season 2: the double jump, alone and then between jumps."),
    ("level_03", L03, "Season 3: the first tower (trampoline, wall jump back one floor higher)."),
    ("level_04", L04, "Season 4: ladders, and the climb (wall jumps up a chimney)."),
    ("level_05", L05, "Season 5: trampoline and ramp, then a tower with a ladder on its floor."),
    ("level_06", L06, "Season 6: slow zones and the pole down from a tower."),
    ("level_07", L07, "Season 7: the rope, brakes and the climb."),
    ("level_08", L08, "Season 8: the swing, speed platforms, a tower with the pole down."),
    ("level_09", L09, "Season 9: the zipline down from a tower; every kind so far."),
    ("level_10", L10, "Season 10: rope to swing, a tower, pole, speed platforms, the climb."),
    ("level_11", L11, "Season 11: two towers, zipline and pole."),
    ("level_12", L12, "Season 12: swing to rope through a slow zone, tower, zipline, climb."),
    ("level_13", L13, "Season 13: two towers with rope and swing between them."),
    ("level_14", L14, "Season 14: everything: two towers, zipline, rope, climb, pole."),
]
