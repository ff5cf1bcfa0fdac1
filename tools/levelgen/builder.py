"""Assembles a level template from track pieces.

A level is described as a run of modules along a cursor (x, floor height, direction). Each
module lays its pieces, the opponent hint volumes that make a bot tap, and the conditions at which
a good human rider taps (solved into a time script by solve.py with the ride tool). All lengths
are world units; the racer rides 9.5 units/s.
"""

import json
import math

FLOOR = 8.0  # height between tower floors: 6 of headroom under a 2-thick floor
RETURN_X = -8.0  # where the end-of-lap teleport puts racers (on the ground, moving +x), behind the start
SPEED = 9.5


def r(v):
    return round(float(v), 3)


class Level:
    def __init__(self, name, note):
        self.name = name
        self.note = note
        self.children = []
        self.x = 0.0
        self.y = 0.0
        self.dir = 1
        self.taps = []  # conditions, in riding order
        self.kinds = set()
        self.floor_from = None
        self.counts = {}
        self.key = None
        self.max_x = 0.0
        self.min_x = RETURN_X
        self.max_y = 0.0

    # ----- low level -----------------------------------------------------------------------
    def uname(self, base):
        n = self.counts.get(base, 0) + 1
        self.counts[base] = n
        return f"{base} {n}"

    def add(self, template, name, pos, scale=None, rot=None, overrides=None, components=None, extra=None):
        o = {"template": "Prefabs/Pieces/" + template, "name": self.uname(name)}
        t = {"position": [r(pos[0]), r(pos[1]), 0]}
        if rot is not None:
            t["rotation"] = [r(v) for v in rot]
        if scale is not None:
            t["scale"] = [r(v) for v in scale]
        o["transform"] = t
        if overrides:
            o["overrides"] = overrides
        if components:
            o["components"] = components
        if extra:
            o.update(extra)
        self.children.append(o)
        self.max_x = max(self.max_x, pos[0])
        self.min_x = min(self.min_x, pos[0])
        self.max_y = max(self.max_y, pos[1])
        return o

    def wx(self, u):
        """World x of a distance u ahead of the cursor."""
        return self.x + self.dir * u

    def block(self, u0, u1, y0, y1, name="Block"):
        """A solid box between two distances ahead and two heights."""
        a, b = sorted((self.wx(u0), self.wx(u1)))
        self.add("Wall", name, (a, y0), scale=(b - a, y1 - y0, 1))

    def hint(self, u, y=None, flags=None, size=None, name="Hint"):
        """An opponent hint volume centred u ahead (on the floor unless y is given)."""
        comps = [{"type": "TriggerInfo", "fields": dict(flags or {})}]
        ov = None
        if size is not None:
            ov = {"/BoxCollider": {"center": [0, r(size[1] / 2), 0], "size": [r(size[0]), r(size[1]), 4.0]}}
        self.add("OpponentHint", name, (self.wx(u), self.y if y is None else y), overrides=ov, components=comps)

    def tap(self, u=None, delay=0.0, state=None, ymin=None, ymax=None, dir=None, note=""):
        """A human tap: when the racer passes u ahead (moving the cursor's way), optionally in a
        given state / height band, plus a delay in seconds."""
        c = {"delay": delay, "note": note}
        d = self.dir if dir is None else dir
        if u is not None:
            c["x"] = r(self.wx(u))
            c["dir"] = d
        if state is not None:
            c["state"] = state if isinstance(state, list) else [state]
        c["ymin"] = self.y - 1.0 if ymin is None else ymin
        c["ymax"] = self.y + 30.0 if ymax is None else ymax
        self.taps.append(c)

    def marker(self, u, direction, y=None, height=3.0):
        """A low direction marker (only racers on this floor touch it)."""
        self.add("DirectionMarker", "Direction", (self.wx(u), self.y if y is None else y),
                 overrides={"/DirectionCheck": {"MoveDirection": [direction, 0, 0]},
                            "/BoxCollider": {"center": [0, r(height / 2), 0], "size": [1.0, r(height), 4.0]}})

    # ----- floors --------------------------------------------------------------------------
    def floor_begin(self, x=None):
        self.floor_from = self.x if x is None else x

    def floor_end(self, x=None):
        a, b = sorted((self.floor_from, self.x if x is None else x))
        self.add("Ground", "Floor", (a, self.y), scale=(b - a, 1, 1))
        self.floor_from = None

    def go(self, u):
        self.x = self.wx(u)

    # ----- output --------------------------------------------------------------------------
    def template(self, par, key_required=True):
        level_fields = {
            "startPostion": "Start",
            "finishPostion": "Finish marker",
            "navMesh": ".",
            "parTime": par,
        }
        if self.key is not None:
            level_fields["keyPoint"] = "Key point"
        root = {
            "// note": self.note,
            "name": self.name,
            "components": [{"type": "Level", "fields": level_fields}, {"type": "NavMeshManager"}],
            "children": self.children,
        }
        return root


def dump(obj):
    """JSON with one piece per line: small enough to read and to diff."""
    lines = ["{"]
    keys = list(obj.keys())
    for i, k in enumerate(keys):
        comma = "," if i < len(keys) - 1 else ""
        if k == "children":
            lines.append('  "children": [')
            ch = obj[k]
            for j, c in enumerate(ch):
                lines.append("    " + json.dumps(c) + ("," if j < len(ch) - 1 else ""))
            lines.append("  ]" + comma)
        else:
            lines.append(f"  {json.dumps(k)}: {json.dumps(obj[k])}{comma}")
    lines.append("}")
    return "\n".join(lines) + "\n"
