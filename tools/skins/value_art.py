"""The value controls' art for the control gallery: the progress bar's two images and the
busy bar's two-frame strip.

value_art(folder) draws into a skin folder:
  img_progress_bg.png   60 x 16, the empty bar: a dark rounded track whose rounded ends fit
                        in the 12-pixel ends the bar keeps unstretched
  img_progress_fg.png   60 x 16, the filled bar in the accent colour, the same shape
  img_busy_strip.png    2 frames of 20 x 14 side by side: the empty track and the lit part,
                        their corners inside the 2-pixel border of the nine-part frame
"""
from imagefiles import convert, png_out

ACCENT_TOP = "#5fd0ff"
ACCENT_BOTTOM = "#1589c9"
TRACK = "#151a22"
TRACK_EDGE = "#3b4556"
BUSY = "#19b4ff"

BAR_W, BAR_H = 60, 16
FRAME_W, FRAME_H = 20, 14


def progress_background(path):
    convert("-size", f"{BAR_W}x{BAR_H}", "xc:none",
            "-fill", TRACK, "-stroke", TRACK_EDGE, "-strokewidth", "1",
            "-draw", f"roundrectangle 0.5,0.5 {BAR_W - 0.5},{BAR_H - 0.5} 7,7",
            *png_out(path))


def progress_foreground(path):
    # The gradient keeps the rounded shape through an alpha mask.
    convert("-size", f"{BAR_W}x{BAR_H}", f"gradient:{ACCENT_TOP}-{ACCENT_BOTTOM}",
            "-alpha", "set",
            "(", "-size", f"{BAR_W}x{BAR_H}", "xc:none", "-fill", "white",
            "-draw", f"roundrectangle 0.5,0.5 {BAR_W - 0.5},{BAR_H - 0.5} 7,7", ")",
            "-compose", "DstIn", "-composite",
            *png_out(path))


def busy_strip(path):
    w, h = FRAME_W, FRAME_H
    convert("-size", f"{2 * w}x{h}", "xc:none",
            "-fill", TRACK, "-stroke", TRACK_EDGE, "-strokewidth", "1",
            "-draw", f"roundrectangle 0.5,0.5 {w - 0.5},{h - 0.5} 2,2",
            "-fill", BUSY, "-stroke", BUSY,
            "-draw", f"roundrectangle {w + 0.5},0.5 {2 * w - 0.5},{h - 0.5} 2,2",
            *png_out(path))


def value_art(folder):
    progress_background(f"{folder}/img_progress_bg.png")
    progress_foreground(f"{folder}/img_progress_fg.png")
    busy_strip(f"{folder}/img_busy_strip.png")
