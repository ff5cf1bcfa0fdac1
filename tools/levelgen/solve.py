"""Turns a level's tap conditions into a time script with the ride tool.

Taps only change what happens after them, so the script is found one tap at a time: ride with the
taps known so far, find the first frame after the last tap that meets the next condition, tap there
(plus the condition's delay), ride again. Two laps: the same conditions once per lap.
"""

import json
import math
import os
import subprocess

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
EXE = os.path.join(ROOT, "build", "quorvex")
ASSETS = os.path.join(ROOT, "assets")


def ride(resource, taps, frames, trace=True):
    cmd = [EXE, "--headless", "--assets", ASSETS, "--ride", resource, "--frames", str(int(frames))]
    if taps:
        cmd += ["--taps", ",".join(f"{t:.3f}" for t in taps)]
    if trace:
        cmd.append("--trace")
    out = subprocess.run(cmd, capture_output=True, text=True, check=False)
    if out.returncode != 0:
        raise RuntimeError(f"ride failed ({out.returncode}): {out.stderr[-2000:]}")
    frames_out = []
    for line in out.stdout.splitlines():
        line = line.strip()
        if line.startswith("{"):
            frames_out.append(json.loads(line))
    return frames_out, out.stderr


def meets(c, f, lap):
    if lap is not None and f.get("lapCount", 0) != lap:
        return False
    x, y = f["position"][0], f["position"][1]
    if "x" in c:
        d = c["dir"]
        if d * (x - c["x"]) < 0 or f["moveDirection"][0] * d <= 0:
            return False
    if not (c["ymin"] <= y <= c["ymax"]):
        return False
    if "state" in c and f["state"] not in c["state"]:
        return False
    return True


def lap_times(frames):
    out = []
    last = 0
    for f in frames:
        if f.get("lapCount", 0) > last:
            last = f["lapCount"]
            out.append(f["time"])
    return out


def solve(resource, conds, laps=2, horizon=40.0, verbose=False):
    taps = []
    t_last = -1.0
    for lap in range(laps):
        i = 0
        while i < len(conds):
            c = conds[i]
            frames_n = (max(t_last, 0) + horizon) * 60 + 60
            frames, _ = ride(resource, taps, frames_n)
            hit = None
            stop = False
            gap = 0.27 if "repeat" in c else 0.03  # a wall jump needs 0.25 s since the last jump
            ground_since = None
            for f in frames:
                if f.get("final"):
                    continue
                if f["state"] == "OnGround":
                    ground_since = f["time"] if ground_since is None else ground_since
                else:
                    ground_since = None
                # a tap in the first frames after a landing can be taken as the extra jump
                settled = ground_since is not None and f["time"] - ground_since >= 0.15
                if f["time"] <= t_last + gap:
                    continue
                if "repeat" in c and meets(dict(c["repeat"], delay=0), f, lap):
                    stop = True
                    break
                if meets(c, f, lap) and (c.get("state") != ["OnGround"] or settled):
                    hit = f
                    break
            if stop:
                i += 1
                continue
            if hit is None:
                last = [f for f in frames if not f.get("final")][-1]
                tail = [(f["time"], f["state"], [round(v, 2) for v in f["position"]]) for f in frames[-400::40]]
                raise RuntimeError(f"{resource}: lap {lap + 1} tap {i} ({c.get('note')}, {c}) never met; last {last['time']} "
                                   f"{last['state']} {last['position']}\n  tail {tail}")
            t = round(hit["time"] + c["delay"], 3)
            if "verify" in c:
                # a catch (or a let-go) that depends on a moving obstacle's phase: try nearby taps
                # until it holds
                v = c["verify"]
                ok = False
                for extra in [0.0] + [sgn * k * 0.04 for k in range(1, 13) for sgn in (1, -1)]:
                    tt = round(hit["time"] + c["delay"] + extra, 3)
                    if tt <= t_last + 0.03:
                        continue
                    fr2, _ = ride(resource, taps + [tt], (tt + v["within"] + 1) * 60)
                    if any((not f.get("final")) and tt < f["time"] <= tt + v["within"] and f["state"] in v["state"]
                           and f["position"][0] >= v.get("xmin", -1e9) and f["position"][1] >= v.get("ymin", -1e9)
                           for f in fr2):
                        t = tt
                        ok = True
                        break
                if not ok:
                    raise RuntimeError(f"{resource}: lap {lap + 1} tap {i} ({c.get('note')}) never catches")
            if verbose:
                print(f"  lap {lap + 1} tap {i:2d} {c.get('note', ''):24s} at {t:7.3f}  x={hit['position'][0]:.1f} y={hit['position'][1]:.1f} {hit['state']}")
            taps.append(t)
            t_last = t
            if "repeat" not in c:
                i += 1
    frames, _ = ride(resource, taps, (t_last + horizon * 2) * 60)
    laps_t = lap_times(frames)
    return taps, laps_t, frames


def finish_frames(laps_t):
    return int(math.ceil((laps_t[-1] + 1.0) * 60))
