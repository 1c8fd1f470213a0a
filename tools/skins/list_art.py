"""The list box's and the combo box's art for the control gallery.

- img_combo.png: the combo box's field, 4 frames (normal, hover, pressed, disabled) of
  FIELD_W x FIELD_H, drawn by the field in nine parts with borders 6, 6, 32, 6: the arrow
  lies in the right 32 pixels of each frame.
- img_list.png: the list's strip, 4 frames of 24 x 24; frame 1 frames a row's in-place
  editor (nine parts, border 6) in the editor's own background, #F8F8F7.
- img_combo_popup.png: the drop-down's background, a rounded panel drawn as a nine-part
  frame with border 6.
- img_list_icon1.png .. img_list_icon4.png: four 20 x 20 item icons of one frame each.
"""
import os

from imagefiles import convert, png_out

COMBO = "img_combo.png"
LIST = "img_list.png"
POPUP = "img_combo_popup.png"
ICONS = tuple(f"img_list_icon{i}.png" for i in range(1, 5))

FIELD_W, FIELD_H = 96, 30
ARROW_W = 32
# Per state 0 to 3: the frame's edge and the arrow's colour.
EDGE = ["#3b4556", "#5d6778", "#19b4ff", "#2a2f38"]
ARROW = ["#c8d0dc", "#ffffff", "#ffffff", "#5d6778"]
FACE = "#636363"
EDITOR = "#F8F8F7"
ICON = 20


def combo_strip(path):
    args = ["-size", f"{FIELD_W * 4}x{FIELD_H}", "xc:none"]
    for i in range(4):
        x = i * FIELD_W
        right = x + FIELD_W - 1
        args += ["-fill", FACE, "-stroke", EDGE[i], "-strokewidth", "1",
                 "-draw", f"roundrectangle {x + 0.5},0.5 {right - 0.5},{FIELD_H - 1.5} 5,5",
                 # the arrow's column: a divider and a downward triangle
                 "-stroke", EDGE[i], "-draw",
                 f"line {right - ARROW_W + 1},5 {right - ARROW_W + 1},{FIELD_H - 6}",
                 "-stroke", "none", "-fill", ARROW[i], "-draw",
                 f"polygon {right - 21},12 {right - 9},12 {right - 15},19"]
    convert(*args, *png_out(path))


def list_strip(path, size=24):
    args = ["-size", f"{size * 4}x{size}", "xc:none"]
    for i in range(4):
        x = i * size
        if i == 1:  # the editor's frame
            args += ["-fill", EDITOR, "-stroke", "#19b4ff", "-strokewidth", "1.5",
                     "-draw", f"roundrectangle {x + 1},1 {x + size - 2},{size - 2} 4,4"]
        else:
            args += ["-fill", "none", "-stroke", EDGE[i], "-strokewidth", "1",
                     "-draw", f"roundrectangle {x + 0.5},0.5 {x + size - 1.5},{size - 1.5} 4,4"]
    convert(*args, *png_out(path))


def popup_background(path, size=24):
    convert("-size", f"{size}x{size}", "xc:none", "-fill", "#050505", "-stroke", "#515151",
            "-strokewidth", "1",
            "-draw", f"roundrectangle 0.5,0.5 {size - 1.5},{size - 1.5} 5,5",
            *png_out(path))


def icon(path, kind):
    s = ICON
    shapes = [
        ["-fill", "#19b4ff", "-draw", f"circle {s / 2},{s / 2} {s / 2},2"],
        ["-fill", "#3fcf6a", "-draw", f"roundrectangle 3,3 {s - 4},{s - 4} 3,3"],
        ["-fill", "#ffb020", "-draw", f"polygon {s / 2},2 {s - 3},{s - 3} 2,{s - 3}"],
        ["-fill", "#e0508a", "-draw", f"polygon {s / 2},1 {s - 2},{s / 2} {s / 2},{s - 2} 1,{s / 2}"],
    ]
    convert("-size", f"{s}x{s}", "xc:none", *shapes[kind], *png_out(path))


def list_art(folder):
    os.makedirs(folder, exist_ok=True)
    combo_strip(os.path.join(folder, COMBO))
    list_strip(os.path.join(folder, LIST))
    popup_background(os.path.join(folder, POPUP))
    for kind, name in enumerate(ICONS):
        icon(os.path.join(folder, name), kind)
