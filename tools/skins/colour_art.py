"""The colour controls' art: CColorButton2's "custom" picture and the palette's bar thumb.

colour_art(folder) draws into a skin folder:
  img_color_custom.png   48 x 48: a hue wheel with a white ring and a plus in the middle,
                         the swatch that stands for "a colour of one's own" (a CColorButton2
                         of colour 0 shows it stretched over the swatch); transparent
                         outside the circle
  img_palette_thumb.png  4 frames of 8 x 11 side by side (normal, hover, pressed, disabled):
                         a small arrow pointing left at the saturation bar
"""
import colorsys
import math
import os

from imagefiles import convert, png_out, write_png

THUMB_FILLS = ["#e3e7ed", "#ffffff", "#19b4ff", "#8c97a8"]
THUMB_EDGE = "#232a36"


def _coverage(distance):
    """How much of a pixel whose centre lies distance inside an edge is covered."""
    return max(0.0, min(1.0, distance + 0.5))


def custom_picture(path, size=48):
    c = (size - 1) / 2
    outer = size / 2 - 0.5
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            hue = (math.atan2(-dy, dx) / (2 * math.pi)) % 1.0
            # Full colour at the rim, paler towards the middle.
            red, green, blue = colorsys.hsv_to_rgb(hue, min(1.0, r / outer * 1.15), 1.0)
            colour = [red * 255, green * 255, blue * 255]
            ring = _coverage(1.5 - abs(r - (outer - 1.5)))  # a white ring inside the rim
            plus = abs(dx) <= 1.5 and abs(dy) <= 7 or abs(dy) <= 1.5 and abs(dx) <= 7
            white = max(ring, 1.0 if plus else 0.0)
            colour = [round(v + (255 - v) * white) for v in colour]
            alpha = round(255 * _coverage(outer - r))
            row.append((*colour, alpha))
        rows.append(row)
    write_png(path, rows)


def palette_thumb(path, w=8, h=11):
    """A left-pointing arrow in each frame: its tip at the frame's left edge, mid height."""
    args = ["-size", f"{w * 4}x{h}", "xc:none", "-stroke", THUMB_EDGE, "-strokewidth", "1"]
    mid = (h - 1) / 2
    for frame, fill in enumerate(THUMB_FILLS):
        x = frame * w
        args += ["-fill", fill,
                 "-draw", f"polygon {x + 0.5},{mid} {x + w - 1.5},0.5 {x + w - 1.5},{h - 1.5}"]
    convert(*args, *png_out(path))


def colour_art(folder):
    os.makedirs(folder, exist_ok=True)
    custom_picture(os.path.join(folder, "img_color_custom.png"))
    palette_thumb(os.path.join(folder, "img_palette_thumb.png"))
