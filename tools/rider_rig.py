#!/usr/bin/env python3
"""Writes assets/Prefabs/Rider/Rig.json, the rider rig every racer and preview model carries.

The rest pose is the riding pose: seated, hands on the grips, feet on the pedals. Limb angles
come from a two-bone solve against the bike's grips and pedals, so editing a length or a grip
point here and re-running keeps the rider on the bike. Segment lengths must match
game/presentation/art/RiderRigLayout.h (a test compares them).

    python3 tools/rider_rig.py > assets/Prefabs/Rider/Rig.json
"""
import json
import math

# --- layout (rig-local units; the racer's root scales by 2.5) ---------------------------------
AXLE_Y = 0.15
WHEEL_R = (-0.24, 0.0)
WHEEL_F = (0.25, 0.0)
BAR = (0.19, 0.27)         # handlebar clamp, from the bike bone
HIPS = (-0.07, 0.45)
SPINE_UP = 0.06            # hips -> spine
CHEST_UP = 0.10            # spine -> chest
NECK_UP = 0.10             # chest -> neck
HEAD_UP = 0.04             # neck -> head
SHOULDER = (0.08, 0.075)   # chest-local height, half width
HIP_JOINT = (-0.02, 0.05)  # hips-local height, half width
UPPER_ARM, LOWER_ARM = 0.13, 0.12
UPPER_LEG, LOWER_LEG = 0.17, 0.16
SPINE_LEAN, NECK_LIFT, HEAD_LIFT = -28.0, 18.0, 10.0
GRIP = (0.17, 0.43)        # rig-local grip point (both hands, z = +-0.06)
PEDAL_NEAR = (0.05, 0.11)  # near (right, -z) foot on the forward pedal
PEDAL_FAR = (-0.05, 0.19)  # far foot on the rear pedal


def rot(v, deg):
    a = math.radians(deg)
    return (v[0] * math.cos(a) - v[1] * math.sin(a), v[0] * math.sin(a) + v[1] * math.cos(a))


def add(a, b):
    return (a[0] + b[0], a[1] + b[1])


def hang_angle(d):
    """World z angle that points a bone's -y along d."""
    return math.degrees(math.atan2(d[0], -d[1]))


def two_bone(start, target, l1, l2, bend_forward):
    dx, dy = target[0] - start[0], target[1] - start[1]
    d = min(math.hypot(dx, dy), l1 + l2 - 1e-4)
    base = math.atan2(dy, dx)
    alpha = math.acos(max(-1.0, min(1.0, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d))))
    best = None
    for s in (1, -1):
        a = base + s * alpha
        joint = (start[0] + l1 * math.cos(a), start[1] + l1 * math.sin(a))
        score = joint[0] if bend_forward else -joint[0]
        if best is None or score > best[0]:
            best = (score, joint)
    joint = best[1]
    upper = hang_angle((joint[0] - start[0], joint[1] - start[1]))
    lower = hang_angle((target[0] - joint[0], target[1] - joint[1]))
    return upper, lower


def r(x):
    return round(x, 4)


def bone(name, pos, zrot=0.0, children=()):
    o = {"name": name, "transform": {"position": [r(pos[0]), r(pos[1]), r(pos[2])]}}
    if abs(zrot) > 1e-6:
        o["transform"]["rotation"] = [0, 0, r(zrot)]
    if children:
        o["children"] = list(children)
    return o


# world angles down the spine
spine_w = SPINE_LEAN
chest_w = spine_w
neck_w = chest_w + NECK_LIFT
head_w = neck_w + HEAD_LIFT
spine_pos = add(HIPS, (0, SPINE_UP))
chest_pos = add(spine_pos, rot((0, CHEST_UP), spine_w))
shoulder_pos = add(chest_pos, rot((0, SHOULDER[0]), chest_w))
hip_joint = add(HIPS, (0, HIP_JOINT[0]))


def arm(side, z):
    up, lo = two_bone(shoulder_pos, GRIP, UPPER_ARM, LOWER_ARM, bend_forward=False)
    hand_w = lo + 10.0
    return bone("UpperArm_" + side, (0, SHOULDER[0], z), up - chest_w, [
        bone("LowerArm_" + side, (0, -UPPER_ARM, 0), lo - up, [
            bone("Hand_" + side, (0, -LOWER_ARM, 0), hand_w - lo)])])


def leg(side, z, pedal):
    up, lo = two_bone(hip_joint, pedal, UPPER_LEG, LOWER_LEG, bend_forward=True)
    return bone("UpperLeg_" + side, (0, HIP_JOINT[0], z), up, [
        bone("LowerLeg_" + side, (0, -UPPER_LEG, 0), lo - up, [
            bone("Foot_" + side, (0, -LOWER_LEG, 0), -lo)])])


rider = bone("Hips", (HIPS[0], HIPS[1], 0), 0.0, [
    bone("Spine", (0, SPINE_UP, 0), spine_w, [
        bone("Chest", (0, CHEST_UP, 0), 0.0, [
            bone("Neck", (0, NECK_UP, 0), neck_w - chest_w, [
                bone("Head", (0, HEAD_UP, 0), head_w - neck_w)]),
            arm("L", SHOULDER[1]),
            arm("R", -SHOULDER[1])])]),
    leg("L", HIP_JOINT[1], PEDAL_FAR),
    leg("R", -HIP_JOINT[1], PEDAL_NEAR)])

bike_bones = ["Bike", "Bike_Frame", "Bike_WheelR", "Bike_WheelF", "Bike_Bar", "Bike_Crank"]
bike = bone("Bike", (0, AXLE_Y, 0), 0.0, [
    bone("Bike_Frame", (0, 0, 0)),
    bone("Bike_WheelR", (WHEEL_R[0], WHEEL_R[1], 0)),
    bone("Bike_WheelF", (WHEEL_F[0], WHEEL_F[1], 0)),
    bone("Bike_Bar", (BAR[0], BAR[1], 0)),
    bone("Bike_Crank", (0, 0, 0))])
bike["components"] = [{"type": "BikeDicts", "fields": {"boneList": ["Root/" + p for p in
                       ["Bike", "Bike/Bike_Frame", "Bike/Bike_WheelR", "Bike/Bike_WheelF", "Bike/Bike_Bar", "Bike/Bike_Crank"]]}}]

root = bone("Root", (0, 0, 0), 0.0, [bike, rider])


def paths(o, prefix=""):
    p = prefix + o["name"]
    out = [p]
    for c in o.get("children", []):
        out += paths(c, p + "/")
    return out


bone_paths = paths(root)

rig = {
    "// note": "The rider rig (written by tools/rider_rig.py; edit the script, not this file). Rest pose = riding pose. "
               "Skins bind to these bones by name (BoneSave lists); clips pose them relative to this rest pose.",
    "name": "Rig",
    "components": [
        {"type": "Animator", "fields": {"controller": "Animators/Rider"}},
        {"type": "TransDicts", "fields": {"boneList": bone_paths}},
        {"type": "PlayerBase", "fields": {
            "BikeSmokePos": "BikeSmokePos", "BikeCenterPoint": "BikeCenterPoint",
            "SuccessPoint": "SuccessPoint", "HeadPoint": "HeadPoint"}},
    ],
    "children": [
        root,
        {"name": "BikeSmokePos", "transform": {"position": [-0.3, 0.04, 0]}},
        {"name": "BikeCenterPoint", "transform": {"position": [0, 0.25, 0]}},
        {"name": "SuccessPoint", "transform": {"position": [0, 0.6, 0]}},
        {"name": "HeadPoint", "transform": {"position": [0, 1.0, 0]}},
    ],
}
print(json.dumps(rig, indent=1))
