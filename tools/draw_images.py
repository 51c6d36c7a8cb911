#!/usr/bin/env python3
"""Draws the reference host's images: every image that the module and the
skins name, as flat icons of the size they are drawn at.

Shapes are drawn with Pillow on a mask 8 times finer than the image and
scaled down for smooth edges.

    draw_images.py OUTPUT_FOLDER     draw all images into the folder
    draw_images.py --list            print the names, one a line
"""
import math
import os
import sys

from PIL import Image, ImageDraw

SCALE = 8
BLUE = (43, 124, 211)
GREY = (150, 158, 168)
LIGHT_GREY = (200, 206, 214)


# ---- Drawing ---------------------------------------------------------------
# A shape is a function that draws itself with ink on a mask of SCALE.

class Icon:
    def __init__(self, width, height):
        self.image = Image.new("RGBA", (width, height))

    def fill(self, shape, colour, alpha=1.0):
        """Paints the shape in colour (r, g, b), or the picture that
        vertical() makes, with the given opacity."""
        size = self.image.size
        mask = Image.new("L", (size[0] * SCALE, size[1] * SCALE))
        shape(ImageDraw.Draw(mask), 255)
        mask = mask.resize(size, Image.BOX).point(lambda v: round(v * alpha))
        layer = colour(size) if callable(colour) else Image.new("RGB", size, colour)
        layer.putalpha(mask)
        self.image.alpha_composite(layer)


def box(x0, y0, x1, y1):
    return [x0 * SCALE, y0 * SCALE, x1 * SCALE - 1, y1 * SCALE - 1]


def rect(x0, y0, x1, y1):
    return lambda draw, ink: draw.rectangle(box(x0, y0, x1, y1), fill=ink)


def rounded(x0, y0, x1, y1, r):
    return lambda draw, ink: draw.rounded_rectangle(box(x0, y0, x1, y1), r * SCALE, fill=ink)


def circle(cx, cy, r):
    return lambda draw, ink: draw.ellipse(box(cx - r, cy - r, cx + r, cy + r), fill=ink)


def capsule(ax, ay, bx, by, r):
    def shape(draw, ink):
        draw.line([ax * SCALE, ay * SCALE, bx * SCALE, by * SCALE], fill=ink,
                  width=round(2 * r * SCALE))
        circle(ax, ay, r)(draw, ink)
        circle(bx, by, r)(draw, ink)
    return shape


def polygon(points):
    return lambda draw, ink: draw.polygon([(x * SCALE, y * SCALE) for x, y in points], fill=ink)


def union(*shapes):
    def shape(draw, ink):
        for part in shapes:
            part(draw, ink)
    return shape


def minus(shape, hole):
    def drawn(draw, ink):
        shape(draw, ink)
        hole(draw, 0)
    return drawn


def ring(cx, cy, outer, inner):
    return minus(circle(cx, cy, outer), circle(cx, cy, inner))


def vertical(top_colour, bottom_colour, y0, y1):
    def picture(size):
        image = Image.new("RGB", size)
        for y in range(size[1]):
            t = max(0.0, min(1.0, (y + 0.5 - y0) / max(1e-6, y1 - y0)))
            row = tuple(round(a + (b - a) * t) for a, b in zip(top_colour, bottom_colour))
            image.paste(row, (0, y, size[0], y + 1))
        return image
    return picture


# Stroke glyphs on a 4 x 6 grid (x right, y down), drawn as round strokes.
GLYPHS = {
    "0": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "1": [[(1, 1), (2.5, 0), (2.5, 6)]],
    "2": [[(0, 1), (1, 0), (3, 0), (4, 1), (4, 2), (0, 6), (4, 6)]],
    "3": [[(0.3, 0.6), (1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1.5, 3)],
          [(3, 3), (4, 4), (4, 5), (3, 6), (1, 6), (0.3, 5.4)]],
    "4": [[(0, 0), (0, 3.5), (4, 3.5)], [(3, 0), (3, 6)]],
    "5": [[(4, 0), (0.5, 0), (0.2, 2.8), (3, 2.6), (4, 3.6), (4, 5), (3, 6), (1, 6), (0, 5.4)]],
    "6": [[(3.5, 0), (1.5, 0), (0, 2), (0, 5), (1, 6), (3, 6), (4, 5), (4, 4), (3, 3), (1, 3),
           (0, 4)]],
    "7": [[(0, 0), (4, 0), (1.5, 6)]],
    "8": [[(1, 0), (3, 0), (4, 1), (4, 2), (3, 3), (1, 3), (0, 4), (0, 5), (1, 6), (3, 6), (4, 5),
           (4, 4), (3, 3), (1, 3), (0, 2), (0, 1), (1, 0)]],
    "9": [[(4, 2), (3, 3), (1, 3), (0, 2), (0, 1), (1, 0), (3, 0), (4, 1), (4, 4), (2.5, 6),
           (0.5, 6)]],
    "+": [[(0, 3), (4, 3)], [(2, 1), (2, 5)]],
    "O": [[(1, 0), (3, 0), (4, 1), (4, 5), (3, 6), (1, 6), (0, 5), (0, 1), (1, 0)]],
    "V": [[(0, 0), (2, 6), (4, 0)]],
    "I": [[(2, 0), (2, 6)]],
    "P": [[(0, 6), (0, 0), (4, 0), (4, 3), (0, 3)]],
    "H": [[(0, 0), (0, 6)], [(4, 0), (4, 6)], [(0, 3), (4, 3)]],
    "F": [[(4, 0), (0, 0), (0, 6)], [(0, 3), (3, 3)]],
    "-": [[(1, 3.5), (3, 3.5)]],
    "i": [[(2, 2.5), (2, 6)], [(2, 0.6), (2, 0.6)]],
}


def text(string, left, top, height, stroke, gap=None):
    """The strokes of `string`, each glyph height tall."""
    unit = height / 6.0
    advance = 4 * unit + (gap if gap is not None else 2 * unit)
    shapes = []
    x = left
    for char in string:
        for line in GLYPHS[char]:
            points = [(x + px * unit, top + py * unit) for px, py in line]
            points += points[-1:] * (len(points) == 1)
            for (ax, ay), (bx, by) in zip(points, points[1:]):
                shapes.append(capsule(ax, ay, bx, by, stroke / 2))
        x += advance
    return union(*shapes)


def text_width(string, height, gap=None):
    unit = height / 6.0
    advance = 4 * unit + (gap if gap is not None else 2 * unit)
    return advance * len(string) - (advance - 4 * unit)


# ---- The images ------------------------------------------------------------

def flat(width, height, colour, alpha):
    image = Icon(width, height)
    image.fill(rect(0, 0, width, height), colour, alpha)
    return image


def header_background():
    image = Icon(8, 30)
    image.fill(rect(0, 0, 8, 29), vertical((252, 253, 254), (238, 241, 245), 0, 29))
    image.fill(rect(0, 29, 8, 30), (218, 223, 230))
    return image


def header_separator():
    image = Icon(1, 30)
    image.fill(rect(0, 7, 1, 23), (214, 220, 228))
    return image


def check_box(state, size=12):
    """"normal", "hot" (a blue frame) or "selected", drawn on a 12-unit grid."""
    image = Icon(size, size)
    k = size / 12
    if state == "selected":
        image.fill(rounded(0, 0, size, size, 2 * k), BLUE)
        image.fill(union(capsule(3 * k, 6.2 * k, 5.2 * k, 8.4 * k, 0.8 * k),
                         capsule(5.2 * k, 8.4 * k, 9.2 * k, 3.6 * k, 0.8 * k)), (255, 255, 255))
    else:
        image.fill(rounded(0, 0, size, size, 2 * k), BLUE if state == "hot" else (178, 186, 196))
        image.fill(rounded(1, 1, size - 1, size - 1, 1.4 * k), (255, 255, 255))
    return image


QUALITY_COLOURS = {1: (214, 150, 20), 2: (232, 96, 60), 3: BLUE, 4: (76, 170, 90)}


def quality_badge(index):
    """1 lossless .. 4 fluent as signal bars (more bars, better sound); 5 the MV."""
    image = Icon(16, 16)
    colour = QUALITY_COLOURS.get(index, (142, 84, 200))
    image.fill(rounded(0, 0, 16, 16, 3), colour)
    white = (255, 255, 255)
    if index == 5:
        image.fill(polygon([(5.5, 4), (12, 8), (5.5, 12)]), white)
        return image
    bars = 5 - index
    for bar in range(4):
        x0 = 3 + bar * 2.6
        top = 11.5 - (bar + 1) * 1.9
        image.fill(rect(x0, top, x0 + 1.8, 12.5), white, 1.0 if bar < bars else 0.35)
    return image


def aac_badge():
    image = Icon(16, 16)
    image.fill(rounded(0, 0, 16, 16, 3), (32, 160, 150))
    wave = []
    for i in range(12):
        x = 2.5 + i
        wave.append((x, 8 - 3 * math.sin(i / 11 * 2 * math.pi)))
    image.fill(union(*[capsule(ax, ay, bx, by, 0.9) for (ax, ay), (bx, by) in zip(wave, wave[1:])]),
               (255, 255, 255))
    return image


def phone_button_icon(enabled):
    """The size of the phone button, with the phone left of its centred text."""
    image = Icon(136, 32)
    colour = BLUE if enabled else (184, 190, 198)
    body = rounded(18, 8, 28, 25, 2)
    image.fill(minus(body, rect(19.5, 10.5, 26.5, 20.5)), colour)
    image.fill(circle(23, 22.7, 0.9), (255, 255, 255) if enabled else (240, 242, 245))
    return image


def vip_logo():
    image = Icon(28, 20)
    image.fill(rounded(1, 3, 27, 17, 3), vertical((250, 200, 80), (224, 150, 20), 3, 17))
    width = text_width("VIP", 8, gap=2)
    image.fill(text("VIP", (28 - width) / 2, 6, 8, 1.6, gap=2), (255, 255, 255))
    return image


def vivo_tag():
    image = Icon(100, 20)
    image.fill(rounded(0.5, 2.5, 99.5, 17.5, 7.5), (234, 243, 253))
    note = union(circle(14, 13, 2.4), capsule(16, 13, 16, 5.5, 0.7), capsule(16, 5.5, 20, 7, 0.7))
    image.fill(note, BLUE)
    image.fill(text("HiFi", 28, 6, 8, 1.5, gap=2.5), BLUE)
    image.fill(text("VIVO", 66, 6, 8, 1.5, gap=2.5), (120, 132, 146))
    return image


def folder_icon(selected):
    image = Icon(13, 12)
    colour = BLUE if selected else GREY
    image.fill(union(rounded(0.5, 2, 6, 5, 1), rounded(0.5, 3.5, 12.5, 11, 1.2)), colour)
    image.fill(rect(1.5, 5, 11.5, 6), (255, 255, 255), 0.5)
    return image


def fixed_folder_mark(selected):
    """Laid over the folder of a group that cannot be removed: a small lock."""
    image = Icon(13, 12)
    colour = (230, 120, 40) if selected else (120, 128, 138)
    image.fill(rounded(7, 7.5, 12.5, 12, 1), colour)
    image.fill(minus(capsule(9.75, 7.2, 9.75, 6.5, 2.2), capsule(9.75, 7.2, 9.75, 6.5, 1.2)),
               colour)
    return image


def artist_icon(selected):
    image = Icon(13, 12)
    colour = BLUE if selected else GREY
    image.fill(circle(6.5, 3.6, 2.9), colour)
    image.fill(rounded(1.5, 7.2, 11.5, 12, 3), colour)
    return image


def radio(state):
    image = Icon(16, 16)
    ring_colour = {"normal": (170, 178, 188), "hot": BLUE, "selected": BLUE,
                   "disabled": (214, 218, 224)}[state]
    image.fill(circle(8, 8, 7), (255, 255, 255) if state != "disabled" else (244, 245, 247))
    image.fill(ring(8, 8, 7, 5.8), ring_colour)
    if state == "selected":
        image.fill(circle(8, 8, 3.4), BLUE)
    return image


def nav_item(state):
    """The background of a navigation entry; the selected one has a blue bar."""
    image = Icon(144, 32)
    image.fill(rounded(0, 0, 144, 32, 4), (227, 238, 251) if state == "selected" else (234, 239, 246))
    if state == "selected":
        image.fill(rounded(0, 7, 3, 25, 1.5), BLUE)
    return image


def channel_tab(state):
    """A channel of the blue title bar: lighter, and underlined when selected."""
    image = Icon(72, 32)
    image.fill(rounded(0, 0, 72, 32, 4), (255, 255, 255), 0.22 if state == "selected" else 0.12)
    if state == "selected":
        image.fill(rounded(24, 27, 48, 29, 1), (255, 255, 255))
    return image


def toggle_tab(state):
    """One of the side-by-side view toggles of the local music title bar."""
    image = Icon(60, 28)
    fill = {"normal": (255, 255, 255), "hot": (242, 247, 253), "selected": (227, 238, 251)}[state]
    frame = BLUE if state == "selected" else LIGHT_GREY
    image.fill(rounded(0, 0, 60, 28, 4), frame)
    image.fill(rounded(1, 1, 59, 27, 3), fill)
    return image


def count_badge(count):
    image = Icon(22, 22)
    image.fill(circle(11, 11, 9), (232, 72, 60))
    label = "9+" if count >= 10 else str(count)
    height = 7 if count >= 10 else 9
    width = text_width(label, height, gap=1.4)
    image.fill(text(label, (22 - width) / 2, (22 - height) / 2, height, 1.5, gap=1.4),
               (255, 255, 255))
    return image


def row_button(kind, lit):
    if kind == "delete":
        image = Icon(11, 11)
        colour = (232, 72, 60) if lit else GREY
        image.fill(union(capsule(2, 2, 9, 9, 1.0), capsule(9, 2, 2, 9, 1.0)), colour)
        return image
    image = Icon(11, 14)
    colour = BLUE if lit else GREY
    if kind == "start":
        image.fill(polygon([(2, 1.5), (10, 7), (2, 12.5)]), colour)
    else:
        image.fill(union(rounded(1.5, 1.5, 4.5, 12.5, 0.8), rounded(6.5, 1.5, 9.5, 12.5, 0.8)),
                   colour)
    return image


def catalogue():
    images = {
        "process_uidownload_bk.png": lambda: flat(16, 16, (176, 192, 212), 0.12),
        "process_uidownload_progress.png": lambda: flat(16, 16, BLUE, 0.16),
        "img_uidown_headerbk.png": header_background,
        "list_netsong_head_1.png": lambda: flat(8, 30, BLUE, 0.0),
        "list_netsong_head_2.png": lambda: flat(8, 30, BLUE, 0.07),
        "list_netsong_head_3.png": lambda: flat(8, 30, BLUE, 0.15),
        "list_netsong_headsep.png": header_separator,
        "list_check_normal.png": lambda: check_box("normal"),
        "list_check_selected.png": lambda: check_box("selected"),
        "icon_uidownload_aac.png": aac_badge,
        "icon_download_phone.png": lambda: phone_button_icon(True),
        "icon_download_phone_disable.png": lambda: phone_button_icon(False),
        "vip_logo.png": vip_logo,
        "download_vivo.png": vivo_tag,
    }
    for index in range(1, 6):
        images[f"icon_uidownload_songquality_{index}.png"] = lambda i=index: quality_badge(i)
    for lit in (1, 2):
        selected = lit == 2
        images[f"icon_uidownload_bydir_{lit}.png"] = lambda s=selected: folder_icon(s)
        images[f"icon_uidownbydir_{lit}.png"] = lambda s=selected: fixed_folder_mark(s)
        images[f"icon_uidownbyartist_{lit}.png"] = lambda s=selected: artist_icon(s)
        for kind in ("start", "pause", "delete"):
            images[f"icon_uidownload_{kind}_{lit}.png"] = lambda k=kind, s=selected: row_button(k, s)
    for number, state in enumerate(("normal", "hot", "selected", "disabled"), start=1):
        images[f"Download_Radio_{number}.png"] = lambda s=state: radio(s)
    for state in ("normal", "hot", "selected"):
        images[f"checkbox_{state}.png"] = lambda s=state: check_box(s, 14)
        images[f"toggle_tab_{state}.png"] = lambda s=state: toggle_tab(s)
    for state in ("hot", "selected"):
        images[f"nav_item_{state}.png"] = lambda s=state: nav_item(s)
        images[f"channel_tab_{state}.png"] = lambda s=state: channel_tab(s)
    for count in range(1, 11):
        images[f"icon_tool_AddToolBtn_{count}.png"] = lambda c=count: count_badge(c)
    return images


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    images = catalogue()
    if argv[1] == "--list":
        print("\n".join(sorted(images)))
        return 0
    os.makedirs(argv[1], exist_ok=True)
    for name, draw in images.items():
        draw().image.save(os.path.join(argv[1], name))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
