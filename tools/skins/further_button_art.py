"""The further buttons' art for the control gallery: the countdown button's state strip,
the tile button's background and its icon.

further_button_art(folder) draws into a skin folder:
  img_timer_button.png  four frames of 100 x 30 side by side (normal, hover, pressed,
                        disabled), rounded with a flat centre: a nine-part frame, border 4
  img_tile_bk.png       two frames of 48 x 48 (normal and disabled; hovered and pressed),
                        a rounded panel that stretches as a nine-part frame, border 8
  img_tile_icon.png     two frames of 40 x 40 (normal; hovered and pressed): a fan
The flat toggle and the link button draw without art.
"""
import math
import os

from imagefiles import convert, png_out

EDGE = "#3b4556"
ACCENT = "#19b4ff"
GREEN = "#4cff29"


def timer_strip(path, w=100, h=30):
    states = [("#233a2c", "#3b5646"), ("#2d5a3d", GREEN), ("#3e8a50", GREEN),
              ("#1c212a", "#2a303b")]
    args = ["-size", f"{w * 4}x{h}", "xc:none"]
    for i, (fill, edge) in enumerate(states):
        x = i * w
        args += ["-fill", fill, "-stroke", edge, "-strokewidth", "1",
                 "-draw", f"roundrectangle {x + 0.5},0.5 {x + w - 1.5},{h - 1.5} 3,3"]
    convert(*args, *png_out(path))


def tile_background(path, size=48):
    frames = [("#1b212b", EDGE), ("#22344a", ACCENT)]
    args = ["-size", f"{size * 2}x{size}", "xc:none"]
    for i, (fill, edge) in enumerate(frames):
        x = i * size
        args += ["-fill", fill, "-stroke", edge, "-strokewidth", "1",
                 "-draw", f"roundrectangle {x + 0.5},0.5 {x + size - 1.5},{size - 1.5} 7,7"]
    convert(*args, *png_out(path))


def tile_icon(path, size=40):
    """A fan of three blades around a hub, muted in the first frame, lit in the second."""
    args = ["-size", f"{size * 2}x{size}", "xc:none"]
    c = size / 2
    for i, colour in enumerate(("#8c97a8", ACCENT)):
        x = i * size
        args += ["-fill", "none", "-stroke", colour, "-strokewidth", "2",
                 "-draw", f"circle {x + c},{c} {x + c},2"]
        for k in range(3):
            a = math.radians(90 + k * 120)
            tip = (x + c + 13 * math.cos(a), c - 13 * math.sin(a))
            side = (x + c + 9 * math.cos(a + 0.9), c - 9 * math.sin(a + 0.9))
            args += ["-fill", colour, "-stroke", "none",
                     "-draw", f"polygon {x + c},{c} {tip[0]:.1f},{tip[1]:.1f} "
                              f"{side[0]:.1f},{side[1]:.1f}"]
        args += ["-fill", "#0c0f15", "-stroke", colour, "-strokewidth", "1",
                 "-draw", f"circle {x + c},{c} {x + c},{c - 4}"]
    convert(*args, *png_out(path))


def further_button_art(folder):
    os.makedirs(folder, exist_ok=True)
    timer_strip(os.path.join(folder, "img_timer_button.png"))
    tile_background(os.path.join(folder, "img_tile_bk.png"))
    tile_icon(os.path.join(folder, "img_tile_icon.png"))
