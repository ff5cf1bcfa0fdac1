#!/usr/bin/env python3
"""Writes the background templates assets/Prefabs/BG/*.json and the prop templates
assets/Prefabs/Props/*.json. The meshes they name are built by the game's art code
(game/presentation/BackgroundArt.cpp, PropArt.cpp); this script only lays the objects out.
Run it after changing a theme's layout; the output is committed."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Prefabs")
CHUNKS = 9           # BackgroundArt::ChunkCount
FIRST_X = -200.0     # BackgroundArt::FirstX
SPAN = 900.0         # ChunkCount * ChunkWidth


def hexc(rgb):
    return "#%06X" % rgb


def renderer(mesh, **fields):
    f = {"mesh": mesh}
    f.update(fields)
    return {"type": "MeshRenderer", "fields": f}


def layer(theme, name, shadows):
    return {"name": name, "children": [
        {"name": str(i), "components": [renderer("BG/%s/%s/%d" % (theme, name, i), castShadows=shadows)]}
        for i in range(CHUNKS)]}


def clouds(count, y0, z0, scale, speed, tint=None):
    out = []
    for i in range(count):
        x = FIRST_X + (SPAN / count) * i + 37.0 * (i % 3)
        y = y0 + 9.0 * ((i * 7) % 3)
        z = z0 + 18.0 * ((i * 5) % 4)
        s = scale * (0.8 + 0.15 * ((i * 3) % 4))
        comps = [renderer("Prop/Cloud", castShadows=False, **({"color": tint} if tint else {})),
                 {"type": "MoveTool", "fields": {"Xmove": True, "StartValue": FIRST_X, "EndValue": FIRST_X + SPAN,
                                                 "MoveSpeed": speed * (0.8 + 0.1 * (i % 4))}}]
        out.append({"name": "Cloud %d" % i, "transform": {"position": [x, y, z], "scale": [s, s * 0.8, s]},
                    "components": comps})
    return out


def unlit_ball(name, pos, scale, color):
    return {"name": name, "transform": {"position": pos, "scale": [scale, scale, scale]},
            "components": [renderer("Prop/Sun", shader="Quorvex/Unlit", color=color, castShadows=False,
                                    receiveShadows=False)]}


def spinner(name, mesh, pos, scale, direction, speed, extra=None):
    comps = [renderer(mesh, castShadows=False),
             {"type": "RotateSelf", "fields": {"rotateMode": "NoIntervalAngle", "rotateDirection": direction,
                                               "rotateSpeed": speed}}]
    o = {"name": name, "transform": {"position": pos, "scale": [scale, scale, scale]}, "components": comps}
    if extra:
        o.update(extra)
    return o


def flow_plane(name, texture, pos, size, tiling, speed, shader="Quorvex/Unlit"):
    return {"name": name, "transform": {"position": pos, "scale": size},
            "components": [renderer("BG/FlowPlane", castShadows=False),
                           {"type": "ArtMaterial", "fields": {"texture": texture, "shader": shader,
                                                              "textureScale": [tiling[0], tiling[1], 0, 0]}},
                           {"type": "LavaFlowControlUV", "fields": {"flowSpeedX": speed[0], "flowSpeedY": speed[1]}}]}


def windmill(i, x, z):
    return {"name": "Windmill %d" % i, "transform": {"position": [x, -2.05, z], "scale": [1.6, 1.6, 1.6]},
            "components": [renderer("Prop/Windmill", castShadows=False)],
            "children": [spinner("Sails", "Prop/WindmillSails", [0, 6.2, -1.7], 1.0, "Z_P", 45)]}


def ferris(i, x, z):
    return {"name": "Ferris wheel %d" % i, "transform": {"position": [x, -2.05, z], "scale": [1.4, 1.4, 1.4]},
            "components": [renderer("Prop/FerrisStand", castShadows=False)],
            "children": [spinner("Wheel", "Prop/FerrisWheel", [0, 10.0, 0], 1.0, "Z_P", 14)]}


THEMES = [
    # id, template, theme, environment, extras
    ("1", "BG_SunnyCity", "SunnyCity",
     dict(skyTopColor=0x3F8CF0, skyHorizonColor=0xCDEBFF, skyBottomColor=0xE6F4FF, ambientSkyColor=0x93A9CC,
          ambientGroundColor=0x6E7A5A, fogColor=0xCDEBFF, fogStart=70, fogEnd=330),
     lambda: clouds(10, 34, 95, 2.6, 1.2) + [windmill(0, 130, 75), windmill(1, 520, 80)]),
    ("2", "BG_RedDesert", "RedDesert",
     dict(skyTopColor=0x3E9BE8, skyHorizonColor=0xFFE2B0, skyBottomColor=0xFFEFD2, ambientSkyColor=0xB09A8A,
          ambientGroundColor=0x8A5A3C, fogColor=0xFFE2B0, fogStart=70, fogEnd=340),
     lambda: [unlit_ball("Sun", [260, 75, 230], 16, [1.0, 0.97, 0.78, 1.0])] + clouds(5, 45, 110, 2.2, 0.8)),
    ("3", "BG_PineForest", "PineForest",
     dict(skyTopColor=0x4DA8F0, skyHorizonColor=0xDDF5FF, skyBottomColor=0xEAF8FF, ambientSkyColor=0x8FAACC,
          ambientGroundColor=0x5A7A4A, fogColor=0xDDF5FF, fogStart=60, fogEnd=300),
     lambda: clouds(9, 40, 100, 2.4, 1.0)),
    ("4", "BG_CoinCarnival", "CoinCarnival",
     dict(skyTopColor=0x9C5CFF, skyHorizonColor=0xFFC6EC, skyBottomColor=0xFFE3F5, ambientSkyColor=0xB79AD6,
          ambientGroundColor=0x9A7A50, fogColor=0xFFC6EC, fogStart=70, fogEnd=320),
     lambda: [spinner("Big coin %d" % i, "Item/Coin", [FIRST_X + 60 + 100 * i, 9 + 4 * (i % 3), 22 + 6 * (i % 2)], 3.2,
                      "Y_P", 70 + 10 * (i % 3)) for i in range(CHUNKS)]
     + [ferris(0, 90, 70), ferris(1, 420, 75), ferris(2, 640, 70)] + clouds(8, 38, 100, 2.4, 1.4, tint=[1.0, 0.93, 0.98, 1.0])),
    ("5", "BG_SnowPeaks", "SnowPeaks",
     dict(skyTopColor=0x5FA8F5, skyHorizonColor=0xDCEEFF, skyBottomColor=0xE8F4FF, ambientSkyColor=0x8A9CBA,
          ambientGroundColor=0x6A7A90, fogColor=0xEAF6FF, fogStart=60, fogEnd=320),
     lambda: clouds(10, 42, 100, 2.8, 0.9)),
    ("6", "BG_LavaFields", "LavaFields",
     dict(skyTopColor=0x5A1E5C, skyHorizonColor=0xFF9A5C, skyBottomColor=0xFFB77A, ambientSkyColor=0x9A6A7A,
          ambientGroundColor=0x6A3A2A, fogColor=0xF08A5C, fogStart=60, fogEnd=300),
     lambda: [flow_plane("Lava river", "Lava", [FIRST_X + SPAN / 2, -2.0, 20.0], [SPAN, 0.1, 14.0], [62, 1], [4, 1.5]),
              flow_plane("Lava lake", "Lava", [FIRST_X + SPAN / 2, -1.98, 90.0], [SPAN, 0.1, 30.0], [42, 2], [2, 1])]),
    ("7", "BG_NightHarbor", "NightHarbor",
     dict(skyTopColor=0x1E3470, skyHorizonColor=0x7A8FD0, skyBottomColor=0x9AAAE0, ambientSkyColor=0x7A86B8,
          ambientGroundColor=0x4A4A6A, fogColor=0x6A7FC0, fogStart=70, fogEnd=330),
     lambda: [flow_plane("Sea", "Water", [FIRST_X + SPAN / 2, -2.4, 152.0], [SPAN, 0.5, 296.0], [42, 12], [1.0, 0.3]),
              unlit_ball("Moon", [300, 70, 220], 12, [1.0, 0.98, 0.88, 1.0])] + clouds(6, 45, 110, 2.2, 0.6, tint=[0.85, 0.88, 1.0, 1.0])),
]


def environment(env):
    fields = {}
    for k, v in env.items():
        fields[k] = hexc(v) if k.endswith("Color") else v
    fields["fog"] = True
    return {"type": "RenderEnvironment", "fields": fields}


def dump(obj, depth=0):
    # Objects with children open one level per line; everything else stays on one line.
    pad = "  " * depth
    if isinstance(obj, dict) and ("children" in obj or depth == 0):
        parts = []
        for k, v in obj.items():
            if k == "children":
                kids = ",\n".join(pad + "    " + dump(ch, depth + 2).lstrip() for ch in v)
                parts.append(pad + '  "children": [\n' + kids + "\n" + pad + "  ]")
            else:
                parts.append(pad + "  " + json.dumps(k) + ": " + json.dumps(v, separators=(", ", ": ")))
        return "{\n" + ",\n".join(parts) + "\n" + pad + "}"
    return json.dumps(obj, separators=(", ", ": "))


def write(path, obj):
    text = dump(obj) + "\n"
    json.loads(text)
    with open(path, "w") as f:
        f.write(text)


def main():
    os.makedirs(os.path.join(ROOT, "BG"), exist_ok=True)
    for bg_id, template, theme, env, extras in THEMES:
        obj = {
            "// note": "Background %s (BgData row %s): sky, fog and layered scenery behind the track (z > 2). "
                       "Made by tools/make_backgrounds.py; meshes from game/presentation/BackgroundArt.cpp." % (theme, bg_id),
            "name": template,
            "components": [environment(env)],
            "children": [
                {"name": "Ground", "components": [renderer("BG/%s/Ground" % theme, castShadows=False)]},
                layer(theme, "Front", False),
                layer(theme, "Near", True),
                layer(theme, "Mid", False),
                layer(theme, "Far", False),
                {"name": "Dressing", "children": extras()},
            ],
        }
        write(os.path.join(ROOT, "BG", template + ".json"), obj)

    props = ["Tree", "Pine", "SnowyPine", "Bush", "Rock", "Cloud", "Cactus", "StreetLamp", "Balloon", "Crystal",
             "Snowman", "Crate", "Mushroom", "Tent", "Lighthouse", "Boat", "SwingBeam"]
    os.makedirs(os.path.join(ROOT, "Props"), exist_ok=True)
    for p in props:
        write(os.path.join(ROOT, "Props", p + ".json"),
              {"name": p, "components": [renderer("Prop/" + p)]})
    write(os.path.join(ROOT, "Props", "Windmill.json"),
          {"name": "Windmill", "components": [renderer("Prop/Windmill")],
           "children": [spinner("Sails", "Prop/WindmillSails", [0, 6.2, -1.7], 1.0, "Z_P", 45)]})
    write(os.path.join(ROOT, "Props", "FerrisWheel.json"),
          {"name": "FerrisWheel", "components": [renderer("Prop/FerrisStand")],
           "children": [spinner("Wheel", "Prop/FerrisWheel", [0, 10.0, 0], 1.0, "Z_P", 14)]})
    write(os.path.join(ROOT, "Props", "SpinningCoin.json"),
          {"name": "SpinningCoin", "components": [renderer("Item/Coin"),
                                                  {"type": "RotateSelf", "fields": {"rotateDirection": "Y_P",
                                                                                    "rotateSpeed": 80}}]})


if __name__ == "__main__":
    main()
