"""Track modules: each lays its pieces ahead of the cursor, the hint volumes a bot needs and the
human taps, then moves the cursor past itself. Offsets were measured with the ride tool on scratch
tracks (see docs/levels.md, "Level generator")."""

from builder import FLOOR, RETURN_X, SPEED

CLIMB = ["ClimbingUp", "ClimbingDown"]


def lap_begin(b):
    """Start at x = 0 facing +x; the end-of-lap teleport brings racers back to RETURN_X, behind
    the start."""
    b.add("Start", "Start", (0, 0))
    b.children[-1]["name"] = "Start"
    b.children.append({"name": "Lap return", "transform": {"position": [RETURN_X, 0, 0]}})
    b.add("Wall", "Back wall", (RETURN_X - 12, 0), scale=(2, 30, 1))
    b.go(6)


def lap_end(b):
    """The finish line and the teleport back to the lap start (the cursor must be on the ground
    floor moving +x). The line stands on the teleport's entrance, with the same width, so a racer
    enters both in the same physics step: its lap counts as it leaves the end of the track, and
    the live ranking (whose paths end at the finish marker, here) never sees it back at the start
    with the lap not yet counted, nor past the line but not yet teleported."""
    assert b.dir == 1
    b.go(6)
    b.children.append({"name": "Finish marker", "transform": {"position": [round(b.x, 3), round(b.y, 3), 0]}})
    b.add("FinishLine", "Finish line", (b.x, b.y))
    b.add("TeleportPair", "Lap teleport", (b.x, b.y),
          overrides={"Entrance/Teleport": {"teleportPosition": "Lap return", "exitDirection": [1, 0, 0]}})
    b.go(10)
    b.add("Wall", "End wall", (b.x, b.y), scale=(2, 30, 1))
    b.go(2)
    # one ground piece under the whole lap: seams bump
    b.children.insert(0, {"template": "Prefabs/Pieces/Ground", "name": "Ground",
                          "transform": {"position": [RETURN_X - 14, 0, 0], "scale": [round(b.x - RETURN_X + 14, 3), 1, 1]}})
    b.kinds.add("Teleport")


def guard(b, face, retry=True):
    """A bot that ends up standing at a block's face (a missed catch, a jump that came too late)
    jumps there: a low hint at the foot of the face (a hanging or flying racer never touches it);
    if the block is too high the wall slide turns it round, and a low marker 16 back sends it in
    again."""
    b.hint(face - 0.6, size=(1.0, 0.8), name="Hint retry")
    if retry:
        b.marker(face - 16, b.dir)


def run(b, length):
    b.go(length)


def jump(b, h=1.5, length=3.0, approach=10.0, after=6.0, key=False):
    """A low block: one jump clears it (or lands on it)."""
    e = approach
    b.block(e, e + length, b.y, b.y + h)
    # a delayed jump: entered with the racer 8.7 before the face, so that even the longest
    # reaction delay (0.36 s, 3.4 units) still leaves it inside the window that clears the block
    b.hint(e - 6.5, flags={"isDelayedJump": True})
    guard(b, e, retry=False)
    b.tap(e - 6.0, note="jump", state="OnGround")
    if key:
        # in the arc of the jump over the block, out of reach of a racer riding the floor
        b.key = (b.wx(e - 0.5), b.y + 3.9, b.y)
        b.children.append({"template": "Prefabs/Pieces/KeyPoint", "name": "Key point",
                           "transform": {"position": [round(b.key[0], 3), round(b.key[1], 3), 0]}})
    b.go(e + length + after)
    b.kinds.add("Jump")


def double_jump(b, h=3.0, length=4.0, approach=10.0, after=6.0):
    """A tall block: only the extra jump in the air clears it."""
    e = approach
    b.block(e, e + length, b.y, b.y + h)
    b.hint(e - 6.4, flags={"isDoubleJump": True})
    guard(b, e)
    b.tap(e - 7.0, note="double jump 1", state="OnGround")
    b.tap(delay=0.45, note="double jump 2", ymin=b.y + 0.2)
    b.go(e + length + after)
    b.kinds.add("DoubleJump")


def ladder(b, approach=8.0):
    """Monkey bars over a 2-high block: hang on, ride across, drop at the end."""
    a = approach
    rot = None if b.dir == 1 else (0, 180, 0)
    b.add("Ladder", "Ladder", (b.wx(a), b.y + 7.5), rot=rot)
    b.block(a + 1, a + 11, b.y, b.y + 2.0, name="Under ladder")
    guard(b, a + 1, retry=False)
    b.hint(a - 1.0)
    b.tap(a - 2.9, note="ladder catch", state="OnGround")
    b.go(a + 18)
    b.kinds.add("Ladder")


def ladder_choice(b, approach=8.0):
    """A choice: monkey bars over a slow zone. The good line hangs on and rides across at full
    speed; riding underneath is safe but slow. Bots take the bars with a hardness-dependent chance
    (a best-way hint)."""
    assert b.dir == 1
    a = approach
    b.add("Ladder", "Ladder", (b.wx(a), b.y + 7.5))
    # low enough that a racer hanging from the bars (feet 5 up) stays out of it
    b.add("ForceArea", "Slow zone", (b.wx(a + 1), b.y),
          overrides={"/BoxCollider": {"center": [5.0, 1.75, 0], "size": [10.0, 3.5, 4.0]}})
    b.hint(a - 1.0, flags={"isBestWay": True})
    b.tap(a - 2.9, note="ladder catch", state="OnGround")
    b.go(a + 22)
    b.kinds.add("Ladder")
    b.kinds.add("ForceArea")
    b.kinds.add("Choice")


def rope(b, approach=8.0):
    """A rope up onto a raised section 5 high and 24 long."""
    assert b.dir == 1
    a = approach
    b.marker(a - 14, 1)
    b.add("Rope", "Rope", (b.wx(a), b.y + 14))
    b.hint(a - 3.0)
    b.tap(a - 4.1, note="rope catch", state="OnGround")
    b.block(a + 6, a + 30, b.y, b.y + 5, name="Rope ledge")
    guard(b, a + 6, retry=False)  # the marker above turns it
    b.go(a + 38)
    b.kinds.add("Rope")


def swing(b, approach=10.0):
    """A swing over a 3-high wall."""
    assert b.dir == 1
    p = approach
    b.marker(p - 16, 1)
    b.add("Swing", "Swing", (b.wx(p), b.y + 13))
    b.hint(p - 6.0)
    b.tap(p - 7.1, note="swing catch", state="OnGround")
    b.taps[-1]["verify"] = {"state": ["OnSwing"], "within": 1.5}
    b.tap(state="OnSwing", delay=0.55, note="swing release")
    # the swing keeps swinging once touched, so on the second lap it is caught at another phase:
    # the let-go must still carry the racer over the wall
    b.taps[-1]["verify"] = {"state": ["OnGround"], "within": 3.0, "xmin": b.wx(p + 6)}
    # let go at the front of the arc: a plain hint above a jump's reach, entered again on every
    # forward swing (an isSwing volume arms only once per 10 s, so a bot that fell off and came
    # round again within that would hang for ever)
    b.hint(p + 2.5, y=b.y + 5.3, flags={}, size=(3, 3.7))
    b.block(p + 4, p + 6, b.y, b.y + 3.5, name="Swing wall")
    guard(b, p + 4, retry=False)  # the marker above turns it
    b.go(p + 24)
    b.kinds.add("Swing")


def trampoline(b, approach=8.0, wall_h=7.0):
    """A trampoline in front of a wall too high to jump."""
    t = approach
    b.add("Trampoline", "Trampoline", (b.wx(t), b.y))
    b.block(t + 5, t + 7, b.y, b.y + wall_h, name="Trampoline wall")
    b.go(t + 34)  # the launch lands about 22 on
    b.kinds.add("Trampoline")


def ramp(b, approach=6.0):
    """A ramp onto a raised section 3 high."""
    assert b.dir == 1
    a = approach
    b.add("Ramp", "Ramp", (b.wx(a), b.y))
    b.block(a + 16, a + 36, b.y, b.y + 3.0, name="Ramp ledge")
    b.go(a + 44)
    b.kinds.add("Ramp")


def force_area(b, approach=4.0):
    """A slow zone, 10 long."""
    assert b.dir == 1
    b.add("ForceArea", "Slow zone", (b.wx(approach), b.y))
    b.go(approach + 16)
    b.kinds.add("ForceArea")


def brake(b, approach=4.0):
    b.add("BrakeVolume", "Brake", (b.wx(approach), b.y),
          overrides={"/BreakForce": {"breakDirection": [-b.dir, 0, 0]}})
    b.go(approach + 12)
    b.kinds.add("Brake")


def flip(b, approach=4.0, count=2):
    """Speed platforms laid into the floor (the floor is split around them)."""
    assert b.dir == 1
    b.go(approach)
    for _ in range(count):
        b.add("FlipPlatform", "Speed platform", (b.x, b.y))
        b.go(8)
    b.go(10)
    b.kinds.add("FlipPlatform")


def hanging_teleport(b, u, exit_at, name):
    """A choice: a teleport entrance hanging 3.2 above the road u ahead (its volume 3 high, out of
    reach of a racer riding under it) whose destination is `exit_at` (world x, y). A jump into it
    takes the shortcut; bots jump with a hardness-dependent chance (an optional hint 3.5 before
    it: strong ones nearly always, weak ones about one time in ten); the good rider takes it."""
    exit_name = f"{name} exit {b.counts.get(name, 0) + 1}"
    b.children.append({"name": exit_name, "transform": {"position": [round(exit_at[0], 3), round(exit_at[1], 3), 0]}})
    b.add("TeleportPair", name, (b.wx(u), b.y + 3.2),
          overrides={"Entrance/Teleport": {"teleportPosition": exit_name, "exitDirection": [1, 0, 0]},
                     "Entrance/BoxCollider": {"center": [0, 1.5, 0], "size": [2.0, 3.0, 4.0]}})
    b.add("OpponentHint", "Hint shortcut", (b.wx(u - 3.5), b.y), components=[{"type": "TriggerInfo", "fields": {"isOptional": True}}])
    b.tap(u - 5.0, note="shortcut jump", state="OnGround")
    b.kinds.add("Choice")


def slow_shortcut(b, approach=12.0):
    """A choice over a slow stretch: a teleport hanging above the road just before a slow zone
    (10 long) puts a racer that jumps into it on the road 4 past the zone's end; one that rides
    under it crawls through the zone (about 3.9 s lost). The main lever of opponent hardness: weak
    opponents seldom take it."""
    assert b.dir == 1
    a = approach
    zone = a + 2.0
    hanging_teleport(b, a, (b.wx(zone + 14.0), b.y), "Shortcut")
    b.add("ForceArea", "Slow zone", (b.wx(zone), b.y),
          overrides={"/BoxCollider": {"center": [5.0, 1.75, 0], "size": [10.0, 3.5, 4.0]}})
    b.go(zone + 20.0)
    b.kinds.add("ForceArea")


def tower(b, floors=2, width=60.0, inner=None, shortcut=False):
    """A tower: floors stacked FLOOR apart inside [x, x + width]; each turn is a trampoline in a
    shaft beside the wall and a wall jump back over the next floor. Ends on the top floor moving
    +x over the right wall; `inner(b, k)` lays obstacles along floor k below the top (6 of
    headroom: single jumps only)."""
    assert b.dir == 1 and floors % 2 == 0
    x0 = b.x
    right = x0 + width
    left = x0
    shaft = 6.0
    top = b.y + floors * FLOOR
    base = b.y
    if shortcut:
        # a choice: a teleport hanging above the road 10 before the tower; a racer that jumps into
        # it lands on the top floor, one that rides under it climbs the tower.
        hanging_teleport(b, -10.0, (left + 8, top), "Tower shortcut")
        b.kinds.add("TeleportUp")
    b.add("Wall", "Tower right", (right, base), scale=(2, top - base, 1))
    b.add("Wall", "Tower left", (left - 2, base + FLOOR - 1), scale=(2, top - base + 12, 1))
    climb_taps = len(b.taps)
    if inner is not None:
        # the ground floor inside the tower gets the same treatment as the floors above it
        inner(b, 0)
        assert b.x <= right - 16, f"tower floor 0 obstacles run past the turn ({b.x} vs {right - 16})"
    for k in range(floors):
        y = base + k * FLOOR
        d = 1 if k % 2 == 0 else -1
        wall = right if d == 1 else left
        # trampoline in the shaft, a low turn-back marker before it, the climbing hints
        tx = wall - d * 3.5
        b.add("Trampoline", "Tower trampoline", (tx, y))
        b.add("DirectionMarker", "Tower retry", (wall - d * 14, y),
              overrides={"/DirectionCheck": {"MoveDirection": [d, 0, 0]},
                         "/BoxCollider": {"center": [0, 1.5, 0], "size": [1.0, 3.0, 4.0]}})
        hx = wall - d * 1.6
        b.add("OpponentHint", "Hint wall jump", (hx, y + 5.5), components=[{"type": "TriggerInfo", "fields": {"isClimbingUp": True}}],
              overrides={"/BoxCollider": {"center": [0, 4.0, 0], "size": [3.2, 8.0, 4.0]}})
        b.add("OpponentHint", "Hint wall retry", (hx, y), components=[{"type": "TriggerInfo", "fields": {"isClimbingUp": True}}],
              overrides={"/BoxCollider": {"center": [0, 1.5, 0], "size": [3.2, 3.0, 4.0]}})
        # the trampoline's throw up the wall is sensitive to the smallest difference in the ride up
        # to it: make sure the wall jump lands on the next floor, or try the tap a little earlier or
        # later
        b.taps.append({"delay": 0.0, "note": f"tower wall jump {k}", "state": CLIMB,
                       "ymin": y + FLOOR + 0.5, "ymax": y + FLOOR + 20, "x": round(wall - d * 3, 3), "dir": d,
                       "verify": {"state": ["OnGround"], "within": 3.0, "ymin": y + FLOOR - 0.2}})
        # floor k + 1, ridden the other way, with its obstacles
        ny = y + FLOOR
        if k + 1 < floors:
            a = left if d == 1 else left + shaft
            e = right - shaft if d == 1 else right
            b.add("Ground", "Tower floor", (a, ny), scale=(e - a, 1, 1))
            if inner is not None:
                b.y = ny
                b.dir = -d
                b.x = (right - shaft) if b.dir == -1 else left + shaft
                limit = left + 16 if b.dir == -1 else right - 16
                inner(b, k + 1)
                assert b.dir * (limit - b.x) >= 0, f"tower floor {k + 1} obstacles run past the turn ({b.x} vs {limit})"
    # top floor: from the left shaft over the right wall and on
    b.y = top
    b.dir = 1
    b.x = left + shaft
    b.floor_begin(left + shaft)
    b.kinds.add("Tower")
    b.kinds.add("WallJump")
    if shortcut:
        del b.taps[climb_taps:]  # the good rider arrives by the teleport
    if inner is not None:
        inner(b, floors)
    b.go(max(0.0, right + 2 - b.x))  # the top floor leaves over the right wall


def descend_pole(b, pole="PoleGliding"):
    """Ride off the high floor's end onto a pole down to the ground (floor 0)."""
    assert b.dir == 1
    b.go(4)
    b.floor_end()
    b.add(pole, "Pole", (b.x + 1.5, 0))
    b.y = 0.0
    b.go(20)
    b.kinds.add("Pole")


def descend_zipline(b):
    """Ride off the high floor's end onto a zipline, then drop to the ground."""
    assert b.dir == 1
    b.go(4)
    b.floor_end()
    b.add("Zipline", "Zipline", (b.x + 1, b.y - 1))
    b.y = 0.0
    b.go(44)
    b.kinds.add("Zipline")


def chimney(b, height=7.0, length=40.0, approach=8.0):
    """Climb: a wall `height` high with a hanging pillar 5 in front of it; wall jumps between
    them up onto the block, which the floor continues on for `length`, then a drop."""
    assert b.dir == 1
    w = approach
    b.marker(w - 16, 1)
    b.block(w, w + length, b.y, b.y + height, name="Climb block")
    b.block(w - 5, w - 4, b.y + 3.6, b.y + height + 3, name="Climb pillar")
    b.add("OpponentHint", "Hint climb", (b.wx(w - 2.5), b.y),
          components=[{"type": "TriggerInfo", "fields": {"isClimbingUp": True}}],
          overrides={"/BoxCollider": {"center": [0, (height + 1) / 2, 0], "size": [3.0, height + 1, 4.0]}})
    b.tap(w - 3.5, note="climb jump", state="OnGround", ymax=b.y + 0.5)
    b.taps.append({"delay": 0.0, "note": "climb", "state": CLIMB, "ymin": b.y - 1, "ymax": b.y + height + 0.5,
                   "repeat": {"ymin": b.y + height - 0.2, "ymax": b.y + height + 30, "state": ["OnGround"]}})
    b.go(w + length + 6)
    b.kinds.add("Climb")
    b.kinds.add("WallJump")
