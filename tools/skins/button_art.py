"""The art of the image buttons, the help button and the spin field.

button_art(*folders) draws into each skin folder:
  img_spin.png           the spin field: 4 frames of 60 x 26 (normal, hover, pressed,
                         disabled), a light plate that stretches as a nine-part frame with
                         border 6
  img_spin_up.png        the spin's arrows: 4 frames of 14 x 11 each, a small plate with a
  img_spin_down.png      triangle pointing up or down
  img_image_button.png   an image button's states: 4 frames of 40 x 30, stretched whole
  img_image_button2.png  a second look for image buttons: 4 frames of 48 x 24, a gradient
  img_button_icon.png    a 16 x 16 icon (one frame): a gear-like star
  img_help.png           the help picture: 20 x 20, a round plate with a question mark
"""
import math
import os

from imagefiles import convert, png_out

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

PLATES = ["#2b3443", "#34527a", "#19b4ff", "#1c212a"]    # normal, hover, pressed, disabled
EDGES = ["#3b4556", "#19b4ff", "#19b4ff", "#2a303b"]
GLYPHS = ["#c9d1dc", "#ffffff", "#ffffff", "#5d6778"]
FIELDS = ["#e9edf2", "#f5f8fb", "#dfe6ee", "#b9c0ca"]    # the spin field's plate


def spin_field(path, w=60, h=26):
    args = ["-size", f"{w * 4}x{h}", "xc:none"]
    for i in range(4):
        x = i * w
        args += ["-fill", FIELDS[i], "-stroke", EDGES[i], "-strokewidth", "1",
                 "-draw", f"roundrectangle {x + 0.5},0.5 {x + w - 1.5},{h - 1.5} 4,4"]
    convert(*args, *png_out(path))


def spin_arrow(path, up, w=14, h=11):
    args = ["-size", f"{w * 4}x{h}", "xc:none"]
    for i in range(4):
        x = i * w
        tip, base = (2, h - 3) if up else (h - 3, 2)
        args += ["-fill", PLATES[i], "-stroke", "none",
                 "-draw", f"roundrectangle {x + 0.5},0.5 {x + w - 1.5},{h - 1.5} 2,2",
                 "-fill", GLYPHS[i],
                 "-draw", f"polygon {x + 3},{base} {x + w - 4},{base} {x + (w - 1) / 2},{tip}"]
    convert(*args, *png_out(path))


def image_button(path, w=40, h=30):
    args = ["-size", f"{w * 4}x{h}", "xc:none"]
    for i in range(4):
        x = i * w
        args += ["-fill", PLATES[i], "-stroke", EDGES[i], "-strokewidth", "1",
                 "-draw", f"roundrectangle {x + 0.5},0.5 {x + w - 1.5},{h - 1.5} 6,6"]
    convert(*args, *png_out(path))


def image_button2(path, w=48, h=24):
    tops = ["#3a4a60", "#4a7ab0", "#19b4ff", "#2a303b"]
    frames = []
    for i in range(4):
        frames += ["(", "-size", f"{w}x{h}", f"gradient:{tops[i]}-{PLATES[i]}", ")"]
    convert(*frames, "+append", *png_out(path))


def icon(path, s=16):
    c = (s - 1) / 2
    points = []
    for k in range(16):
        r = 7 if k % 2 == 0 else 4
        a = math.pi * k / 8
        points.append(f"{c + r * math.cos(a):.2f},{c + r * math.sin(a):.2f}")
    convert("-size", f"{s}x{s}", "xc:none", "-fill", "#ffd24a", "-stroke", "none",
            "-draw", "polygon " + " ".join(points),
            "-fill", "#2b3443", "-draw", f"circle {c},{c} {c + 2},{c}",
            *png_out(path))


def help_picture(path, s=20):
    c = (s - 1) / 2
    convert("-size", f"{s}x{s}", "xc:none", "-fill", "#19b4ff", "-stroke", "#8fd8ff",
            "-strokewidth", "1", "-draw", f"circle {c},{c} {c},0.5",
            "-stroke", "none", "-fill", "white", "-font", FONT_BOLD, "-pointsize", "14",
            "-gravity", "center", "-annotate", "+0+0", "?",
            *png_out(path))


def button_art(*folders):
    for folder in folders:
        os.makedirs(folder, exist_ok=True)
        spin_field(os.path.join(folder, "img_spin.png"))
        spin_arrow(os.path.join(folder, "img_spin_up.png"), up=True)
        spin_arrow(os.path.join(folder, "img_spin_down.png"), up=False)
        image_button(os.path.join(folder, "img_image_button.png"))
        image_button2(os.path.join(folder, "img_image_button2.png"))
        icon(os.path.join(folder, "img_button_icon.png"))
        help_picture(os.path.join(folder, "img_help.png"))
