"""The companion windows' art: the bubble (tooltip) background and its arrows, and the
loading window's close button, logo and animation.

companion_art(folder) draws into a skin folder:
  img_tip_bk.png            dark rounded bubble, a nine-part frame with border 6
  img_tip_arrow_left.png    small arrows in the bubble's colour
  img_tip_arrow_right.png
  img_tip_arrow_top.png
  img_sys_close.png         close glyph, 4 frames side by side: normal, hover, pressed,
                            disabled
  logo/logo_loading.png     a small product logo
  loading/loading.gif       232 x 58, 12 frames: a row of 12 dots, one lit per frame
"""
import os

from imagefiles import convert, png_out

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

BUBBLE_FILL = "#1b212be8"
BUBBLE_EDGE = "#4a5668"
ACCENT = "#19b4ff"
INK = "#2b3443"

STRIP_W, STRIP_H, STRIP_FRAMES = 232, 58, 12


def tip_background(path, w=40, h=32):
    """Corners fit in the 6-pixel border; edges and centre are flat, so any size looks the
    same."""
    convert("-size", f"{w}x{h}", "xc:none",
            "-fill", BUBBLE_FILL, "-stroke", BUBBLE_EDGE, "-strokewidth", "1",
            "-draw", f"roundrectangle 0.5,0.5 {w - 1.5},{h - 1.5} 5,5",
            *png_out(path))


def tip_arrow(path, points, w, h):
    convert("-size", f"{w}x{h}", "xc:none",
            "-fill", BUBBLE_FILL, "-stroke", BUBBLE_EDGE, "-strokewidth", "1",
            "-draw", "polygon " + " ".join(f"{x},{y}" for x, y in points),
            *png_out(path))


def close_strip(path, w=24, h=24):
    """Normal, hover, pressed, disabled; every frame has an opaque plate under the glyph."""
    plates = ["#e3e7ed", "#c0392b", "#922b21", "#eef0f3"]
    glyphs = ["#5d6778", "#ffffff", "#ffffff", "#b9c0ca"]
    args = ["-size", f"{w * 4}x{h}", "xc:none"]
    for i in range(4):
        x = i * w
        args += ["-stroke", "none", "-fill", plates[i],
                 "-draw", f"roundrectangle {x + 1},1 {x + w - 2},{h - 2} 5,5",
                 "-stroke", glyphs[i], "-strokewidth", "2",
                 "-draw", f"line {x + 8},8 {x + w - 9},{h - 9}",
                 "-draw", f"line {x + w - 9},8 {x + 8},{h - 9}"]
    convert(*args, *png_out(path))


def logo(path, w=132, h=32):
    """A blue gauge ring with a needle, and the product's name."""
    convert("-size", f"{w}x{h}", "xc:none",
            "-fill", "none", "-stroke", ACCENT, "-strokewidth", "4",
            "-draw", "circle 16,16 16,4",
            "-stroke", INK, "-strokewidth", "2.5", "-draw", "line 16,16 23,9",
            "-stroke", "none", "-font", FONT_BOLD, "-pointsize", "18", "-fill", INK,
            "-annotate", "+36+23", "Corvane",
            *png_out(path))


def loading_strip(path):
    """Twelve frames of a row of twelve dots on a light plate: frame k lights dot k (and
    half-lights the one before), so each frame is plainly different."""
    spacing = 18
    first = (STRIP_W - spacing * (STRIP_FRAMES - 1)) // 2
    cy = STRIP_H // 2
    args = ["-delay", "4", "-dispose", "Background", "-loop", "0"]
    for k in range(STRIP_FRAMES):
        # Opaque everywhere: GIF transparency is one palette entry, which some decoders
        # show in that entry's colour.
        frame = ["(", "-size", f"{STRIP_W}x{STRIP_H}", "xc:#eef2f7", "+antialias",
                 "-fill", "none", "-stroke", "#d5dbe4", "-strokewidth", "1",
                 "-draw", f"rectangle 0,0 {STRIP_W - 1},{STRIP_H - 1}",
                 "-stroke", "none"]
        for i in range(STRIP_FRAMES):
            cx = first + i * spacing
            if i == k:
                colour, r = ACCENT, 7
            elif i == (k - 1) % STRIP_FRAMES:
                colour, r = "#8fd8ff", 5
            else:
                colour, r = "#c3cbd6", 4
            frame += ["-fill", colour, "-draw", f"circle {cx},{cy} {cx + r},{cy}"]
        frame += [")"]
        args += frame
    convert(*args, "+repage", "GIF:" + path)


def companion_art(folder):
    os.makedirs(os.path.join(folder, "logo"), exist_ok=True)
    os.makedirs(os.path.join(folder, "loading"), exist_ok=True)
    tip_background(os.path.join(folder, "img_tip_bk.png"))
    tip_arrow(os.path.join(folder, "img_tip_arrow_left.png"), [(0, 6), (8, 0), (8, 12)], 9, 13)
    tip_arrow(os.path.join(folder, "img_tip_arrow_right.png"), [(8, 6), (0, 0), (0, 12)], 9, 13)
    tip_arrow(os.path.join(folder, "img_tip_arrow_top.png"), [(6, 0), (0, 8), (12, 8)], 13, 9)
    close_strip(os.path.join(folder, "img_sys_close.png"))
    logo(os.path.join(folder, "logo", "logo_loading.png"))
    loading_strip(os.path.join(folder, "loading", "loading.gif"))
