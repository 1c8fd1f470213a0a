"""The edit box's art for the control gallery: the frame strip (four frames that stretch as
nine-part frames with a 4-pixel border: normal, hover, editing, disabled) and the search
icon strip (four frames: normal, hover, pressed, disabled).

The frame's inside is the native edit's background (the edit box's default 0x222527, a GDI
colour: red 0x27, green 0x25, blue 0x22), so the edit window blends into it while typing.
"""
import os

from imagefiles import convert, png_out

EDIT = "img_edit.png"
SEARCH = "img_edit_search.png"

FRAME = 24        # one frame is FRAME x FRAME
FILL = "#272522"  # the native edit's background
EDGES = ["#3b4556", "#5d6778", "#19b4ff", "#2a2f38"]  # per state 0 to 3
DISABLED_FILL = "#1e1f22"
ICON = 16
GLYPH = ["#8c97a8", "#c9d1dc", "#19b4ff", "#3b4556"]


def frame_strip(path):
    args = ["-size", f"{FRAME * 4}x{FRAME}", "xc:none", "-strokewidth", "1"]
    for i, edge in enumerate(EDGES):
        x = i * FRAME
        fill = DISABLED_FILL if i == 3 else FILL
        args += ["-fill", fill, "-stroke", edge,
                 "-draw", f"roundrectangle {x + 0.5},0.5 {x + FRAME - 1.5},{FRAME - 1.5} 3,3"]
    convert(*args, *png_out(path))


def search_strip(path):
    """A magnifying glass: a ring and a handle to the lower right."""
    args = ["-size", f"{ICON * 4}x{ICON}", "xc:none", "-fill", "none", "-strokewidth", "2"]
    for i, colour in enumerate(GLYPH):
        x = i * ICON
        args += ["-stroke", colour,
                 "-draw", f"circle {x + 6.5},6.5 {x + 6.5},2",
                 "-draw", f"line {x + 10},10 {x + 14},14"]
    convert(*args, *png_out(path))


def edit_art(folder):
    frame_strip(os.path.join(folder, EDIT))
    search_strip(os.path.join(folder, SEARCH))
