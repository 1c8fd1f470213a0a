#!/usr/bin/env python3
"""Draws the art that the program and the library load: the skin folder skins/theme1/
and the library's embedded scroll bar images; with a third folder, also the control
gallery's skin folder (check, radio and switch strips, its background, page strip and
sample picture, its close button and push button, the skinned menu's art of
menu_art.py, and the colour controls' art of colour_art.py). Both skin folders also get
the companion windows' art (companion_art.py: the bubble and the loading window).

Usage: make_skins.py <skin folder> <library resource folder> [<gallery skin folder>]

The pictures are drawn with ImageMagick's `convert` (text in DejaVu Sans); imagefiles.py
runs it and writes the icon. Change the drawing here and rebuild to regenerate.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from imagefiles import convert, png_out, write_ico  # noqa: E402
from menu_art import menu_art  # noqa: E402
from companion_art import companion_art  # noqa: E402
from picture_art import picture_art  # noqa: E402
from colour_art import colour_art  # noqa: E402
from further_button_art import further_button_art  # noqa: E402
from edit_art import edit_art  # noqa: E402
from button_art import button_art  # noqa: E402
from value_art import value_art  # noqa: E402
from list_art import list_art  # noqa: E402

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
FONT = os.path.join(FONT_DIR, "DejaVuSans.ttf")
FONT_BOLD = os.path.join(FONT_DIR, "DejaVuSans-Bold.ttf")

# The panel's palette.
PANEL_TOP = "#232a36"
PANEL_BOTTOM = "#0c0f15"
EDGE = "#3b4556"
ACCENT = "#19b4ff"
LABEL = "#8c97a8"
MUTED = "#5d6778"

WIDTH, HEIGHT = 340, 250          # the main window
UNIT = (40, 155, 300, 210)        # the click area that switches the unit
CLOSE = (295, 25, 313, 42)        # the close button


def background(path, celsius):
    """Dark rounded panel; the number is drawn by the library at (110, 70, 120 x 60);
    the lower band is a two-position switch with the current unit lit."""
    l, t, r, b = UNIT
    mid = (l + r) // 2
    on_left = celsius
    lit = (l + 4, t + 4, mid - 2, b - 4) if on_left else (mid + 2, t + 4, r - 4, b - 4)
    cy = (t + b) // 2
    convert(
        # panel with a vertical gradient, clipped to a rounded rectangle
        # (the gradient gets an alpha channel first, or the mask's transparent corners
        # come out opaque black; the mask's anti-aliased edge gives the soft rim)
        "-size", f"{WIDTH}x{HEIGHT}", f"gradient:{PANEL_TOP}-{PANEL_BOTTOM}", "-alpha", "set",
        "(", "-size", f"{WIDTH}x{HEIGHT}", "xc:none", "-fill", "white",
        "-draw", f"roundrectangle 1,1 {WIDTH - 2},{HEIGHT - 2} 18,18", ")",
        "-compose", "DstIn", "-composite",
        "-compose", "Over",
        # edge and a thin accent line under the title
        "-fill", "none", "-stroke", EDGE, "-strokewidth", "1.5",
        "-draw", f"roundrectangle 1,1 {WIDTH - 2},{HEIGHT - 2} 18,18",
        "-stroke", ACCENT, "-strokewidth", "2",
        "-draw", "line 24,50 64,50",
        "-stroke", "none",
        # title
        "-font", FONT_BOLD, "-pointsize", "13", "-fill", LABEL,
        "-annotate", "+24+40", "CPU TEMPERATURE",
        # a faint plate behind the number
        "-fill", "#ffffff0d", "-draw", "roundrectangle 96,66 244,136 12,12",
        # the unit switch
        "-fill", "#0000004d", "-stroke", EDGE, "-strokewidth", "1",
        "-draw", f"roundrectangle {l},{t} {r - 1},{b - 1} 27,27",
        "-stroke", "none", "-fill", ACCENT,
        "-draw", f"roundrectangle {lit[0]},{lit[1]} {lit[2]},{lit[3]} 23,23",
        "-font", FONT_BOLD, "-pointsize", "24",
        "-fill", "#0c0f15" if on_left else MUTED,
        "-gravity", "NorthWest",
        "-annotate", f"+{(l + mid) // 2 - 20}+{cy - 16}", "\u00b0C",
        "-fill", MUTED if on_left else "#0c0f15",
        "-annotate", f"+{(mid + r) // 2 - 19}+{cy - 16}", "\u00b0F",
        *png_out(path))


def close_button(path):
    w, h = CLOSE[2] - CLOSE[0], CLOSE[3] - CLOSE[1]
    convert(
        "-size", f"{w}x{h}", "xc:none",
        "-stroke", "#c9d1dc", "-strokewidth", "2", "-draw", "stroke-linecap round",
        "-draw", f"line 5,4 {w - 6},{h - 5}", "-draw", f"line {w - 6},4 5,{h - 5}",
        *png_out(path))


def button_strip(path):
    """Four states side by side: normal, hover, pressed, disabled."""
    w, h = 100, 30
    states = [("#2b3443", EDGE), ("#34527a", ACCENT), ("#19b4ff", ACCENT), ("#1c212a", "#2a303b")]
    args = ["-size", f"{w * 4}x{h}", "xc:none"]
    for i, (fill, edge) in enumerate(states):
        x = i * w
        args += ["-fill", fill, "-stroke", edge, "-strokewidth", "1",
                 "-draw", f"roundrectangle {x + 1},1 {x + w - 2},{h - 2} 7,7"]
    convert(*args, *png_out(path))


def scroll_vertical(path, frame_w=10, h=120):
    """Three frames side by side: track, thumb under the pointer, thumb."""
    args = ["-size", f"{frame_w * 3}x{h}", "xc:none",
            "-fill", "#ffffff14", "-draw", f"roundrectangle 2,0 {frame_w - 3},{h - 1} 3,3",
            "-fill", ACCENT, "-draw", f"roundrectangle {frame_w + 2},0 {2 * frame_w - 3},{h - 1} 3,3",
            "-fill", "#6b778a", "-draw", f"roundrectangle {2 * frame_w + 2},0 {3 * frame_w - 3},{h - 1} 3,3"]
    convert(*args, *png_out(path))


def scroll_horizontal(path, frame_w=120, frame_h=10):
    """Three columns of four rows: row 0 the track, 1 the thumb, 2 the thumb under the
    pointer, 3 the dragged thumb."""
    colours = ["#ffffff14", "#6b778a", ACCENT, "#8fd8ff"]
    args = ["-size", f"{frame_w * 3}x{frame_h * 4}", "xc:none"]
    for row, colour in enumerate(colours):
        y = row * frame_h
        for col in range(3):
            x = col * frame_w
            args += ["-fill", colour,
                     "-draw", f"roundrectangle {x},{y + 2} {x + frame_w - 1},{y + frame_h - 3} 3,3"]
    convert(*args, *png_out(path))


# The toggles' states: normal, hover, pressed, disabled. Each state has a fill of its own,
# so that a state is told by more than its outline.
TOGGLE_FILLS = ["#1b212b", "#2a3a52", "#0f5f8a", "#16191f"]
TOGGLE_EDGES = [EDGE, ACCENT, ACCENT, "#2a303b"]
CHECKED_FILLS = [ACCENT, "#5fd0ff", "#0d8fd0", "#3a4a5a"]
MARK = "#0c0f15"


def check_strip(path, size=18):
    """Eight frames: unchecked normal, hover, pressed, disabled, then the same checked."""
    args = ["-size", f"{size * 8}x{size}", "xc:none", "-strokewidth", "1.5"]
    for i in range(8):
        x = i * size
        state, checked = i % 4, i >= 4
        fill = CHECKED_FILLS[state] if checked else TOGGLE_FILLS[state]
        args += ["-fill", fill, "-stroke", TOGGLE_EDGES[state],
                 "-draw", f"roundrectangle {x + 1},1 {x + size - 2},{size - 2} 4,4"]
        if checked:
            args += ["-fill", "none", "-stroke", MARK if state != 3 else "#8c97a8",
                     "-strokewidth", "2.5",
                     "-draw", f"polyline {x + 4},{size // 2} {x + 7},{size - 5} {x + size - 4},4",
                     "-strokewidth", "1.5"]
    convert(*args, *png_out(path))


def radio_strip(path, size=18):
    """Eight round frames in the check box's order; a checked one has a dot."""
    args = ["-size", f"{size * 8}x{size}", "xc:none", "-strokewidth", "1.5"]
    c = size / 2 - 0.5
    for i in range(8):
        x = i * size
        state, checked = i % 4, i >= 4
        args += ["-fill", TOGGLE_FILLS[state], "-stroke", TOGGLE_EDGES[state],
                 "-draw", f"circle {x + c},{c} {x + c},1"]
        if checked:
            args += ["-stroke", "none", "-fill", CHECKED_FILLS[state],
                     "-draw", f"circle {x + c},{c} {x + c},{c - 4.5}"]
    convert(*args, *png_out(path))


def switch_strip(path, on, w=44, h=22):
    """Four frames (normal, hover, pressed, disabled) of a pill with its knob at one end."""
    args = ["-size", f"{w * 4}x{h}", "xc:none", "-strokewidth", "1"]
    for state in range(4):
        x = state * w
        fill = CHECKED_FILLS[state] if on else TOGGLE_FILLS[state]
        knob_x = x + w - h // 2 - 1 if on else x + h // 2
        args += ["-fill", fill, "-stroke", TOGGLE_EDGES[state],
                 "-draw", f"roundrectangle {x + 1},1 {x + w - 2},{h - 2} {h // 2 - 1},{h // 2 - 1}",
                 "-stroke", "none", "-fill", "#e8eef6" if state != 3 else "#5d6778",
                 "-draw", f"circle {knob_x},{h // 2 - 0.5} {knob_x},4"]
    convert(*args, *png_out(path))


def page_strip(path, w=6, h=28):
    """The page list's marker, in the radio button's eight states: lit when checked."""
    fills = ["#00000000", "#3b4556", "#19b4ff80", "#00000000",
             ACCENT, "#5fd0ff", "#0d8fd0", "#3a4a5a"]
    args = ["-size", f"{w * 8}x{h}", "xc:none"]
    for i, fill in enumerate(fills):
        args += ["-fill", fill, "-draw", f"roundrectangle {i * w + 1},2 {i * w + w - 2},{h - 3} 2,2"]
    convert(*args, *png_out(path))


def gallery_background(path, w=800, h=560):
    """The gallery's window: a title band, the page column on the left, a status line."""
    convert(
        "-size", f"{w}x{h}", f"gradient:{PANEL_TOP}-{PANEL_BOTTOM}",
        "-fill", "#0000004d", "-draw", f"rectangle 0,0 {w - 1},43",
        "-fill", "#00000033", "-draw", f"rectangle 0,44 179,{h - 29}",
        "-fill", "#0000004d", "-draw", f"rectangle 0,{h - 28} {w - 1},{h - 1}",
        "-stroke", EDGE, "-strokewidth", "1", "-fill", "none",
        "-draw", f"rectangle 0,0 {w - 1},{h - 1}",
        "-draw", f"line 0,44 {w - 1},44", "-draw", f"line 180,44 180,{h - 29}",
        "-draw", f"line 0,{h - 28} {w - 1},{h - 28}",
        "-stroke", ACCENT, "-strokewidth", "2", "-draw", "line 16,40 56,40",
        *png_out(path))


def sample_picture(path, w=120, h=80):
    """A small landscape for the picture page's fit modes: sky, sun, hills, a frame."""
    convert(
        "-size", f"{w}x{h}", "gradient:#2b6cb0-#9fd3ff",
        "-fill", "#ffd34d", "-draw", f"circle {w * 3 // 4},{h // 3} {w * 3 // 4 + 10},{h // 3}",
        "-fill", "#2f855a", "-draw", f"ellipse {w // 3},{h} {w // 2},{h // 2} 180,360",
        "-fill", "#276749", "-draw", f"ellipse {w * 4 // 5},{h} {w // 2},{h // 3} 180,360",
        "-fill", "none", "-stroke", "#ffffff", "-strokewidth", "2",
        "-draw", f"rectangle 1,1 {w - 2},{h - 2}",
        *png_out(path))


def frame_sample(path, w=48, h=36, border=10):
    """Art for the nine-part fit modes: a dark band of the frame's border width with a yellow
    disc in each corner and a thin white line along each edge, around a blue centre. A
    nine-part frame keeps the discs round and the lines thin at any size; a stretch does
    not."""
    r = border // 2
    args = ["-size", f"{w}x{h}", "xc:#1a202c",
            "-fill", "#2b6cb0", "-draw", f"rectangle {border},{border} {w - border - 1},{h - border - 1}",
            "-fill", "none", "-stroke", "#ffffff", "-strokewidth", "1",
            "-draw", f"rectangle {r},{r} {w - r - 1},{h - r - 1}",
            "-stroke", "none", "-fill", "#ffd34d"]
    for cx, cy in ((r, r), (w - r - 1, r), (r, h - r - 1), (w - r - 1, h - r - 1)):
        args += ["-draw", f"circle {cx},{cy} {cx + 3},{cy}"]
    convert(*args, *png_out(path))


def close_strip(path, w=26, h=24):
    """The gallery's close button in four states: normal, hover, pressed, disabled."""
    fills = ["#00000000", "#c0392b", "#922b21", "#00000000"]
    strokes = ["#c9d1dc", "#ffffff", "#ffffff", "#5d6778"]
    args = ["-size", f"{w * 4}x{h}", "xc:none"]
    for i in range(4):
        x = i * w
        args += ["-stroke", "none", "-fill", fills[i],
                 "-draw", f"roundrectangle {x + 1},1 {x + w - 2},{h - 2} 4,4",
                 "-stroke", strokes[i], "-strokewidth", "2",
                 "-draw", f"line {x + 8},7 {x + w - 9},{h - 8}",
                 "-draw", f"line {x + w - 9},7 {x + 8},{h - 8}"]
    convert(*args, *png_out(path))


def shadow_frame(path, size=48, border=12):
    """A glowing frame for the drop shadow's image mode: a nine-part image whose borders
    (12 pixels) go around the window; its centre is clear, the window shows through it."""
    clear = size - 2 * border
    convert(
        "-size", f"{size}x{size}", "xc:none",
        "-fill", "none", "-stroke", "#19b4ffc0", "-strokewidth", "6",
        "-draw", f"roundrectangle 6,6 {size - 7},{size - 7} 10,10",
        "-channel", "RGBA", "-blur", "0x3", "+channel",
        "(", "-size", f"{clear}x{clear}", "xc:black", ")",
        "-geometry", f"+{border}+{border}", "-compose", "DstOut", "-composite",
        *png_out(path))


def gallery_art(folder):
    os.makedirs(folder, exist_ok=True)
    check_strip(os.path.join(folder, "img_check.png"))
    radio_strip(os.path.join(folder, "img_radio.png"))
    switch_strip(os.path.join(folder, "img_switch_on.png"), on=True)
    switch_strip(os.path.join(folder, "img_switch_off.png"), on=False)
    page_strip(os.path.join(folder, "img_page_strip.png"))
    gallery_background(os.path.join(folder, "img_gallery_bkg.png"))
    sample_picture(os.path.join(folder, "img_sample.png"))
    frame_sample(os.path.join(folder, "img_frame_sample.png"))
    close_strip(os.path.join(folder, "img_gallery_close.png"))
    button_strip(os.path.join(folder, "img_button.png"))
    shadow_frame(os.path.join(folder, "img_shadow_frame.png"))


def tray_icon(size):
    """A round gauge: a blue ring with a white needle on a dark face."""
    rows = []
    c = (size - 1) / 2.0
    outer = size / 2.0 - 0.5
    inner = outer * 0.62
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = x - c, y - c
            d = math.hypot(dx, dy)
            if d > outer:
                row.append((0, 0, 0, 0))
            elif d > inner:
                row.append((25, 180, 255, 255))
            else:
                t = (dx - dy) / math.sqrt(2)
                off = abs(dx + dy) / math.sqrt(2)
                if 0 <= t <= inner and off < max(1.0, size / 16.0):
                    row.append((255, 255, 255, 255))
                else:
                    row.append((24, 28, 36, 255))
        rows.append(row)
    return rows


def main():
    skins, resources = sys.argv[1], sys.argv[2]
    os.makedirs(skins, exist_ok=True)
    os.makedirs(resources, exist_ok=True)
    background(os.path.join(skins, "img_cpu_bkg5.png"), celsius=True)
    background(os.path.join(skins, "img_cpu_bkg6.png"), celsius=False)
    close_button(os.path.join(skins, "img_btn_close.png"))
    button_strip(os.path.join(skins, "img_button.png"))
    scroll_vertical(os.path.join(skins, "img_scroll_v.png"))
    scroll_horizontal(os.path.join(skins, "img_scroll_h.png"))
    write_ico(os.path.join(skins, "Corvane.ico"), [tray_icon(s) for s in (16, 32, 48)])
    # The library's own copies of the scroll bar images (resources 101 and 102).
    scroll_horizontal(os.path.join(resources, "scroll_h.png"))
    scroll_vertical(os.path.join(resources, "scroll_v.png"))
    companion_art(skins)
    for folder in [skins] + sys.argv[3:4]:
        picture_art(folder)  # the framed, sliding and animated pictures' art
    if len(sys.argv) > 3:
        gallery_art(sys.argv[3])
        menu_art(sys.argv[3])
        companion_art(sys.argv[3])
        colour_art(sys.argv[3])
        further_button_art(sys.argv[3])
        edit_art(sys.argv[3])
        value_art(sys.argv[3])
        list_art(sys.argv[3])
    button_art(skins, *sys.argv[3:4])  # both skin folders


if __name__ == "__main__":
    main()
