"""The skinned menu's art for the control gallery: its background (a rounded panel that
stretches as a nine-part frame, corners 8 pixels), three 4-frame item icons, the 7-frame
check mark of checkable items (the tick in frames 2, checked, and 6, checked and hovered)
and the separator line.

Item frames follow the menu item's states: 0 normal, 1 hover, 2 pressed (checked for a
checkable item), 3 disabled; a checkable item adds 4 and 5 (unused) and 6.
"""
import os

from imagefiles import convert, png_out

MENU_BK = "img_menu_bk.png"
ICONS = ("img_menu_open.png", "img_menu_gauge.png", "img_menu_info.png")
CHECK = "img_menu_check.png"
SEPARATOR = "img_menu_separator.png"

ICON = 24              # one frame is ICON x ICON
PANEL = "#1b212b"
PANEL_EDGE = "#3b4556"
GLYPH = ["#8fd8ff", "#ffffff", "#ffffff", "#5d6778"]  # per state 0 to 3
TICK = "#19b4ff"
TICK_HOVER = "#ffffff"


def background(path, size=48):
    convert("-size", f"{size}x{size}", "xc:none", "-fill", PANEL, "-stroke", PANEL_EDGE,
            "-strokewidth", "1",
            "-draw", f"roundrectangle 0.5,0.5 {size - 1.5},{size - 1.5} 7,7",
            *png_out(path))


def _glyph(kind, x, colour):
    """One icon drawn into the frame starting at x."""
    s = ICON
    if kind == 0:  # an open folder
        return ["-fill", "none", "-stroke", colour, "-strokewidth", "2",
                "-draw", f"polyline {x + 3},{s - 5} {x + 3},6 {x + 9},6 {x + 11},8 "
                         f"{x + s - 4},8 {x + s - 4},{s - 5} {x + 3},{s - 5}"]
    if kind == 1:  # a gauge
        c = s / 2
        return ["-fill", "none", "-stroke", colour, "-strokewidth", "2",
                "-draw", f"arc {x + 3},4 {x + s - 3},{s + 2} 180,360",
                "-draw", f"line {x + c},{s - 7} {x + c + 6},{8}"]
    # information: a ring with an i
    c = s / 2
    return ["-fill", "none", "-stroke", colour, "-strokewidth", "2",
            "-draw", f"circle {x + c},{c} {x + c},3",
            "-fill", colour, "-stroke", "none",
            "-draw", f"rectangle {x + c - 1},{c - 2} {x + c + 1},{c + 6}",
            "-draw", f"rectangle {x + c - 1},{c - 6} {x + c + 1},{c - 4}"]


def icon_strip(path, kind):
    args = ["-size", f"{ICON * 4}x{ICON}", "xc:none"]
    for i in range(4):
        args += _glyph(kind, i * ICON, GLYPH[i])
    convert(*args, *png_out(path))


def check_strip(path):
    s = ICON
    args = ["-size", f"{s * 7}x{s}", "xc:none"]
    for i in range(7):
        x = i * s
        # a faint box in every frame, so an unchecked item still shows it can be checked
        args += ["-fill", "none", "-stroke", "#5d6778" if i != 3 else "#3b4556",
                 "-strokewidth", "1.5",
                 "-draw", f"roundrectangle {x + 4},4 {x + s - 5},{s - 5} 3,3"]
        if i in (2, 6):
            args += ["-stroke", TICK if i == 2 else TICK_HOVER, "-strokewidth", "2.5",
                     "-draw", f"polyline {x + 7},{s // 2} {x + 10},{s - 8} {x + s - 7},7"]
    convert(*args, *png_out(path))


def separator(path, w=16, h=2):
    convert("-size", f"{w}x{h}", "xc:none", "-fill", PANEL_EDGE,
            "-draw", f"rectangle 0,0 {w - 1},0", "-fill", "#0c0f15",
            "-draw", f"rectangle 0,1 {w - 1},1", *png_out(path))


def menu_art(folder):
    os.makedirs(folder, exist_ok=True)
    background(os.path.join(folder, MENU_BK))
    for kind, name in enumerate(ICONS):
        icon_strip(os.path.join(folder, name), kind)
    check_strip(os.path.join(folder, CHECK))
    separator(os.path.join(folder, SEPARATOR))
