"""The framed, sliding and animated pictures' art.

picture_art(folder) draws into a skin folder:
  img_photo.png         160 x 100, a small landscape (a photo for CPhotoFrame)
  img_photo_frame.png   three 48 x 48 frames side by side, normal, hover, pressed: a
                        rounded 12-pixel border with a clear centre (the photo's overlay)
  img_banner.png        300 x 60, a banner for CSliderPicture
  spinner/spinner.gif   48 x 48, 12 frames, delay 10 (1/10 s): a ring of 12 spokes, the lit
                        one going round
"""
import math
import os

from imagefiles import convert, png_out

FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
ACCENT = "#19b4ff"
PLATE = "#eef2f7"

FRAME = 48
BORDER = 12
SPINNER_FRAMES = 12


def photo(path, w=160, h=100):
    """Sky, sun, two hills and a lake: plainly a picture at any of the fitting modes."""
    convert("-size", f"{w}x{h}", "gradient:#7ec8f2-#e8f4fb",
            "-fill", "#ffd84a", "-draw", "circle 122,26 122,12",
            "-fill", "#3e8e4f", "-draw", f"polygon 0,{h} 0,58 46,38 96,66 96,{h}",
            "-fill", "#2f6f3d", "-draw", f"polygon 50,{h} 110,50 {w},70 {w},{h}",
            "-fill", "#3b7fc4", "-draw", f"ellipse 58,{h - 8} 40,9 0,360",
            *png_out(path))


def photo_frame(path):
    """Normal, hover, pressed: the same rounded border in three colours; the 24 x 24 centre
    is clear, so the photo shows through."""
    colours = ["#3b4556", ACCENT, "#0b6fa8"]
    args = ["-size", f"{FRAME * 3}x{FRAME}", "xc:none"]
    for i, colour in enumerate(colours):
        x = i * FRAME
        args += ["-fill", colour, "-stroke", "none",
                 "-draw", f"rectangle {x},0 {x + FRAME - 1},{FRAME - 1}",
                 "-fill", "#ffffff40",
                 "-draw", f"roundrectangle {x + 3},3 {x + FRAME - 4},{FRAME - 4} 8,8"]
    args += ["-compose", "DstOut"]
    for i in range(3):
        x = i * FRAME + BORDER
        args += ["(", "-size", f"{FRAME - 2 * BORDER}x{FRAME - 2 * BORDER}", "xc:black", ")",
                 "-geometry", f"+{x}+{BORDER}", "-composite"]
    convert(*args, *png_out(path))


def banner(path, w=300, h=60):
    convert("-size", f"{w}x{h}", f"gradient:{ACCENT}-#0c3a5c",
            "-fill", "#ffffff30", "-draw", f"polygon 0,0 {w // 2},0 {w // 3},{h} 0,{h}",
            "-font", FONT_BOLD, "-pointsize", "24", "-fill", "white",
            "-gravity", "center", "-annotate", "+0+0", "Vela pictures",
            *png_out(path))


def spinner(path):
    """Opaque frames: GIF transparency is one palette entry, which some decoders show."""
    c = (FRAME - 1) / 2.0
    args = ["-delay", "10", "-dispose", "Background", "-loop", "0"]
    for k in range(SPINNER_FRAMES):
        frame = ["(", "-size", f"{FRAME}x{FRAME}", f"xc:{PLATE}", "-strokewidth", "4",
                 "-stroke", "#c3cbd6"]
        for i in range(SPINNER_FRAMES):
            a = 2 * math.pi * i / SPINNER_FRAMES - math.pi / 2
            x0, y0 = c + 10 * math.cos(a), c + 10 * math.sin(a)
            x1, y1 = c + 19 * math.cos(a), c + 19 * math.sin(a)
            if i == k:
                colour = ACCENT
            elif i == (k - 1) % SPINNER_FRAMES:
                colour = "#6fcaff"
            elif i == (k - 2) % SPINNER_FRAMES:
                colour = "#a8ddfb"
            else:
                colour = "#c3cbd6"
            frame += ["-stroke", colour,
                      "-draw", f"line {x0:.1f},{y0:.1f} {x1:.1f},{y1:.1f}"]
        frame += [")"]
        args += frame
    convert(*args, "+repage", "GIF:" + path)


def picture_art(folder):
    os.makedirs(os.path.join(folder, "spinner"), exist_ok=True)
    photo(os.path.join(folder, "img_photo.png"))
    photo_frame(os.path.join(folder, "img_photo_frame.png"))
    banner(os.path.join(folder, "img_banner.png"))
    spinner(os.path.join(folder, "spinner", "spinner.gif"))
