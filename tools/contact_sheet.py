#!/usr/bin/python3
"""Pictures of every screen, for docs/screens.md and the README.

Runs the game once per screen (`--screen NAME` over a fresh profile, drawn offscreen at 720x1280,
a picture taken by a `--script` shot step once the screen has settled), then lays the pictures out
in one contact sheet with each screen's name under it. The menu's and the race's pictures are also
kept on their own for the README.

    /usr/bin/python3 tools/contact_sheet.py [--game build/quorvex] [--out docs/screens]

Needs Debian's python3-pil (scripts/install-deps.sh installs it). The game's own rules draw every
picture: nothing here imitates a screen, so a screen that breaks shows broken here too.
"""
import argparse
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

# The screens `--screen` opens (docs/ui.md), in the order a player meets them.
SCREENS = ["MainUI", "SearchUI", "GameUI", "ResultUI", "BonusResultUI", "SettingUI", "RateUI",
           "ExitUI"]
WIDTH, HEIGHT = 720, 1280
THUMB_W, THUMB_H = 360, 640
COLUMNS = 4
LABEL_H = 44
FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"


def run_game(game, args, workdir):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    cmd = [game, "--profile", os.path.join(workdir, "profile")] + args
    done = subprocess.run(cmd, env=env, cwd=workdir, capture_output=True, text=True, timeout=300)
    if done.returncode != 0:
        sys.stderr.write(done.stdout[-2000:] + done.stderr[-2000:])
        raise RuntimeError(f"{' '.join(cmd)} exited {done.returncode}")


# Seconds to wait before the picture: the pop-up tweens and count-ups end within a second and a
# half; the race screen opens with the opponent search and its countdown, so the race is shown
# well under way.
SETTLE = {"GameUI": 14.0}


def shoot_screen(game, name, out_png):
    with tempfile.TemporaryDirectory(prefix="qv-sheet-") as workdir:
        script = os.path.join(workdir, "shot.jsonl")
        with open(script, "w") as f:
            f.write('{"wait":%g}\n' % SETTLE.get(name, 1.5))
            f.write('{"shot":"%s"}\n' % out_png)
        run_game(game, ["--screen", name, "--window", f"{WIDTH}x{HEIGHT}", "--script", script],
                 workdir)


def contact_sheet(pictures, out_png):
    rows = (len(pictures) + COLUMNS - 1) // COLUMNS
    pad = 16
    sheet = Image.new("RGB", (COLUMNS * (THUMB_W + pad) + pad,
                              rows * (THUMB_H + LABEL_H + pad) + pad), (34, 40, 49))
    draw = ImageDraw.Draw(sheet)
    font = ImageFont.truetype(FONT, 26) if os.path.exists(FONT) else ImageFont.load_default()
    for i, (name, path) in enumerate(pictures):
        x = pad + (i % COLUMNS) * (THUMB_W + pad)
        y = pad + (i // COLUMNS) * (THUMB_H + LABEL_H + pad)
        with Image.open(path) as shot:
            sheet.paste(shot.convert("RGB").resize((THUMB_W, THUMB_H), Image.LANCZOS), (x, y))
        text_w = draw.textlength(name, font=font)
        draw.text((x + (THUMB_W - text_w) / 2, y + THUMB_H + 8), name, font=font,
                  fill=(240, 240, 240))
    sheet.save(out_png, optimize=True)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=os.path.join(root, "build", "quorvex"))
    parser.add_argument("--out", default=os.path.join(root, "docs", "screens"))
    args = parser.parse_args()
    game = os.path.abspath(args.game)
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)

    pictures = []
    with tempfile.TemporaryDirectory(prefix="qv-shots-") as shots:
        for name in SCREENS:
            png = os.path.join(shots, name + ".png")
            shoot_screen(game, name, png)
            pictures.append((name, png))
            readme_picture = {"MainUI": "menu.png", "GameUI": "race.png"}.get(name)
            if readme_picture:
                with Image.open(png) as shot:
                    shot.convert("RGB").resize((THUMB_W, THUMB_H), Image.LANCZOS).save(
                        os.path.join(out, readme_picture), optimize=True)
        contact_sheet(pictures, os.path.join(out, "contact-sheet.png"))
    print(f"contact sheet of {len(pictures)} screens, menu and race pictures in {out}")


if __name__ == "__main__":
    main()
