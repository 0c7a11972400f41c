#!/usr/bin/env python3
"""Writes the diagnostic chart files the Chart Print page sends, as printer-ready jobs.

Each chart of the description file (charts.txt) becomes two files, one for A4 and one for Letter paper: a
PostScript page wrapped in PJL (the Universal Exit Language sequence, "@PJL ENTER LANGUAGE=POSTSCRIPT", the
page, the exit sequence again), so the printer takes it as one job. Colours are given in CMYK, since the
charts test the printer's four toner planes one by one.

    make_charts.py DESCRIPTION OUTPUT_FOLDER
"""

import os
import sys

UEL = b"\x1b%-12345X"

PAPERS = {
    "A4": {"width": 595, "height": 842, "label": "A4 (210 x 297 mm)", "unit": "mm"},
    "LT": {"width": 612, "height": 792, "label": "Letter (8.5 x 11 in)", "unit": "in"},
}

# The four toner planes, in the order the printer lays them down.
PLANES = [
    ("Y", "Yellow", (0, 0, 1, 0)),
    ("M", "Magenta", (0, 1, 0, 0)),
    ("C", "Cyan", (1, 0, 0, 0)),
    ("K", "Black", (0, 0, 0, 1)),
]
BLACK = (0, 0, 0, 1)
MARGIN = 36


def ps_text(text):
    return "(" + text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)") + ")"


def num(value):
    text = f"{value:.2f}".rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def colour(cmyk, tint=1.0):
    return " ".join(num(part * tint) for part in cmyk) + " setcmykcolor"


class Page:
    """Collects the drawing operators of one page."""

    def __init__(self, paper):
        self.width = paper["width"]
        self.height = paper["height"]
        self.ops = []

    def add(self, line):
        self.ops.append(line)

    def fill(self, x, y, w, h, cmyk, tint=1.0):
        self.add(f"{colour(cmyk, tint)} {num(x)} {num(y)} {num(w)} {num(h)} rectfill")

    def frame(self, x, y, w, h, cmyk, line=0.5):
        self.add(f"{colour(cmyk)} {num(line)} setlinewidth {num(x)} {num(y)} {num(w)} {num(h)} rectstroke")

    def line(self, x0, y0, x1, y1, cmyk, width=0.5):
        self.add(f"{colour(cmyk)} {num(width)} setlinewidth newpath {num(x0)} {num(y0)} moveto "
                 f"{num(x1)} {num(y1)} lineto stroke")

    def text(self, x, y, text, size=9, bold=False, cmyk=BLACK, align="left"):
        font = "/Helvetica-Bold" if bold else "/Helvetica"
        place = {"left": "", "center": "dup stringwidth pop 2 div neg 0 rmoveto ",
                 "right": "dup stringwidth pop neg 0 rmoveto "}[align]
        self.add(f"{colour(cmyk)} {font} findfont {num(size)} scalefont setfont "
                 f"{num(x)} {num(y)} moveto {ps_text(text)} {place}show")

    def stripes(self, x, y, w, h, pitch, width, cmyk, vertical):
        """Evenly spaced lines filling a box, drawn by a loop so the file stays small."""
        if vertical:
            self.add(f"{colour(cmyk)} {num(x)} {num(pitch)} {num(x + w - width)} "
                     f"{{ {num(y)} {num(width)} {num(h)} rectfill }} for")
        else:
            self.add(f"{colour(cmyk)} {num(y)} {num(pitch)} {num(y + h - width)} "
                     f"{{ {num(x)} exch {num(w)} {num(width)} rectfill }} for")


def header(page, title, paper, note):
    top = page.height - MARGIN
    page.text(MARGIN, top - 16, title, 16, bold=True)
    page.text(page.width - MARGIN, top - 16, "P7315ex", 11, bold=True, align="right")
    page.text(MARGIN, top - 30, f"{paper['label']}   {note}", 8)
    page.line(MARGIN, top - 36, page.width - MARGIN, top - 36, BLACK, 0.75)
    page.text(page.width / 2, MARGIN - 14, "Tavo Tool Box diagnostic chart", 6, align="center")
    # The drawing area below the heading.
    return MARGIN, MARGIN, page.width - 2 * MARGIN, top - 46 - MARGIN


def draw_pitch(page, paper, title):
    x, y, w, h = header(page, title, paper, "Fine lines per colour plane: 0.5 pt wide, 3 pt apart.")
    gap = 12
    band = (h - 3 * gap) / 4
    for index, (letter, name, cmyk) in enumerate(PLANES):
        top = y + h - index * (band + gap)
        page.text(x, top - 10, f"{letter}  {name}", 9, bold=True)
        area_y = top - band
        area_h = band - 16
        half = (w - 8) / 2
        page.stripes(x, area_y, half, area_h, 3, 0.5, cmyk, vertical=False)
        page.stripes(x + half + 8, area_y, half, area_h, 3, 0.5, cmyk, vertical=True)


def draw_ghost(page, paper, title):
    x, y, w, h = header(page, title, paper,
                        "Solid blocks, then light areas: an echo of a block below it is a ghost.")
    gap = 10
    column = (w - 3 * gap) / 4
    blocks_h = 110
    for index, (letter, name, cmyk) in enumerate(PLANES):
        cx = x + index * (column + gap)
        top = y + h
        page.text(cx, top - 10, f"{letter}  {name}", 9, bold=True)
        # Solid blocks: a bar across the column, then squares of two sizes with gaps between them.
        page.fill(cx, top - 34, column, 18, cmyk)
        square = (column - 2 * 6) / 3
        for s in range(3):
            page.fill(cx + s * (square + 6), top - 40 - square, square, square, cmyk)
        small = (column - 4 * 4) / 5
        for s in range(0, 5, 2):
            page.fill(cx + s * (small + 4), top - blocks_h, small, small, cmyk)
        # The light area where the blocks' ghosts fall, one drum turn and more later.
        light_top = top - blocks_h - 22
        page.fill(cx, y, column, light_top - y, cmyk, 0.2)
        page.text(cx + column / 2, light_top + 4, "20 %", 7, align="center")


def draw_4colors(page, paper, title):
    x, y, w, h = header(page, title, paper, "Solid and tinted patches of each toner and of their overlays.")
    tints = [1.0, 0.8, 0.6, 0.4, 0.2, 0.1]
    rows = [(f"{letter}  {name}", cmyk) for letter, name, cmyk in PLANES]
    rows += [("R  (M+Y)", (0, 1, 1, 0)), ("G  (C+Y)", (1, 0, 1, 0)), ("B  (C+M)", (1, 1, 0, 0)),
             ("CMY", (1, 1, 1, 0))]
    label_w = 62
    gap = 6
    patch_w = (w - label_w - (len(tints) - 1) * gap) / len(tints)
    patch_h = min(patch_w, (h - 20 - (len(rows) - 1) * gap) / len(rows))
    top = y + h - 14
    for column, tint in enumerate(tints):
        page.text(x + label_w + column * (patch_w + gap) + patch_w / 2, top + 2, f"{int(tint * 100)} %", 8,
                  align="center")
    for row, (label, cmyk) in enumerate(rows):
        py = top - (row + 1) * patch_h - row * gap
        page.text(x, py + patch_h / 2 - 3, label, 9, bold=True)
        for column, tint in enumerate(tints):
            page.fill(x + label_w + column * (patch_w + gap), py, patch_w, patch_h, cmyk, tint)


def draw_banding(page, paper, title):
    x, y, w, h = header(page, title, paper, "Large even halftone areas (50 %): bands across them show banding.")
    gap = 14
    band = (h - 3 * gap) / 4
    for index, (letter, name, cmyk) in enumerate(PLANES):
        top = y + h - index * (band + gap)
        page.text(x, top - 9, f"{letter}  {name}  50 %", 8, bold=True)
        page.fill(x, top - band, w, band - 13, cmyk, 0.5)


def draw_mq(page, paper, title):
    x, y, w, h = header(page, title, paper, "Text at several sizes, gradients and fine lines.")
    top = y + h
    cursor = top
    sample = "Sphinx of black quartz, judge my vow. 0123456789"
    for size in (5, 6, 8, 10, 12):
        cursor -= size + 5
        page.text(x, cursor, f"{size} pt  {sample}", size)
    for size in (16, 24):
        cursor -= size + 6
        page.text(x, cursor, f"{size} pt  Aa Bb Gg 0123", size)
    cursor -= 20
    for letter, name, cmyk in PLANES[:3]:
        page.text(x + {"Y": 0, "M": 1, "C": 2}[letter] * w / 3, cursor, f"{name} text 10 pt", 10, cmyk=cmyk)
    # Gradients: 64 steps from white to solid, one ramp per plane and one of all three colours.
    ramps = [(letter, cmyk) for letter, _, cmyk in PLANES] + [("CMY", (1, 1, 1, 0))]
    steps = 64
    ramp_h = 20
    cursor -= 16
    for label, cmyk in ramps:
        cursor -= ramp_h + 6
        page.text(x, cursor + 6, label, 8, bold=True)
        step_w = (w - 28) / steps
        page.add(f"0 1 {steps - 1} {{ /s exch def "
                 + " ".join(f"{num(part)} s {steps - 1} div mul" for part in cmyk)
                 + f" setcmykcolor {num(x + 28)} s {num(step_w)} mul add {num(cursor)} "
                 f"{num(step_w + 0.05)} {ramp_h} rectfill }} for")
    # Fine lines: widths from 0.1 pt to 2 pt, across and along the paper, and a star of hairlines.
    cursor -= 22
    page.text(x, cursor, "Lines 0.1, 0.25, 0.5, 1, 2 pt", 8, bold=True)
    block_top = cursor - 8
    block_h = block_top - y
    widths = [0.1, 0.25, 0.5, 1, 2]
    across_w = w * 0.36
    for index, width in enumerate(widths):
        ly = block_top - (index + 1) * block_h / (len(widths) + 1)
        page.line(x, ly, x + across_w, ly, BLACK, width)
        lx = x + across_w + 16 + index * 14
        page.line(lx, y, lx, block_top, BLACK, width)
    radius = min(block_h, w - across_w - 100) / 2 - 4
    cx = x + w - radius - 4
    cy = y + block_h / 2
    page.add(f"{colour(BLACK)} 0.25 setlinewidth 0 5 355 {{ newpath {num(cx)} {num(cy)} moveto "
             f"dup cos {num(radius)} mul {num(cx)} add exch sin {num(radius)} mul {num(cy)} add lineto stroke }} for")


def ruler(page, unit, along, edge):
    """Ticks from the paper's edge inward, numbered in whole units from the corner."""
    step, number_every, mid_every = (72 / 25.4, 10, 5) if unit == "mm" else (7.2, 10, 5)
    length = page.width if along == "x" else page.height
    count = int(length / step)
    for index in range(count + 1):
        position = index * step
        tick = 10 if index % number_every == 0 else (6 if index % mid_every == 0 else 3)
        if along == "x":
            y0 = page.height if edge == "far" else 0
            y1 = y0 - tick if edge == "far" else tick
            page.line(position, y0, position, y1, BLACK, 0.3)
        else:
            x0 = page.width if edge == "far" else 0
            x1 = x0 - tick if edge == "far" else tick
            page.line(x0, position, x1, position, BLACK, 0.3)
        if index % number_every == 0 and 0 < index and position < length - 8:
            value = index // number_every * (10 if unit == "mm" else 1)
            label = str(value)
            if along == "x":
                ty = page.height - 18 if edge == "far" else 12
                page.text(position, ty, label, 5, align="center")
            else:
                tx = page.width - 12 if edge == "far" else 12
                page.text(tx, position - 2, label, 5, align="right" if edge == "far" else "left")


# Registration marks are laid down by all four toners at once: any misregistration shows as a coloured fringe.
REGISTRATION = (1, 1, 1, 1)


def registration_cross(page, cx, cy, size=18):
    page.line(cx - size, cy, cx + size, cy, REGISTRATION, 0.4)
    page.line(cx, cy - size, cx, cy + size, REGISTRATION, 0.4)
    page.add(f"{colour(REGISTRATION)} 0.4 setlinewidth newpath {num(cx)} {num(cy)} {num(size * 0.6)} 0 360 arc "
             "stroke")


def draw_alignment(page, paper, title):
    unit = paper["unit"]
    note = "Rulers in mm from each edge" if unit == "mm" else "Rulers in 1/10 inch from each edge"
    header(page, title, paper, note + "; crosses in all four colours.")
    for along in ("x", "y"):
        for edge in ("near", "far"):
            ruler(page, unit, along, edge)
    inset = 5 * 72 / 25.4
    page.frame(inset, inset, page.width - 2 * inset, page.height - 2 * inset, BLACK, 0.3)
    corner = 70
    spots = [(corner, corner), (page.width - corner, corner), (corner, page.height - corner - 40),
             (page.width - corner, page.height - corner - 40), (page.width / 2, page.height / 2)]
    for cx, cy in spots:
        registration_cross(page, cx, cy)
    page.line(page.width / 2, 40, page.width / 2, page.height / 2 - 30, BLACK, 0.3)
    page.line(page.width / 2, page.height / 2 + 30, page.width / 2, page.height - 80, BLACK, 0.3)
    page.line(40, page.height / 2, page.width / 2 - 30, page.height / 2, BLACK, 0.3)
    page.line(page.width / 2 + 30, page.height / 2, page.width - 40, page.height / 2, BLACK, 0.3)


DRAWINGS = {
    "pitch": draw_pitch,
    "ghost": draw_ghost,
    "4colors": draw_4colors,
    "banding": draw_banding,
    "mq": draw_mq,
    "alignment": draw_alignment,
}


def postscript(drawing, paper, title):
    page = Page(paper)
    DRAWINGS[drawing](page, paper, title)
    w, h = paper["width"], paper["height"]
    lines = [
        "%!PS-Adobe-3.0",
        f"%%Title: {title}",
        "%%Creator: Tavo Tool Box chart generator",
        "%%Pages: 1",
        f"%%BoundingBox: 0 0 {w} {h}",
        "%%EndComments",
        "%%BeginSetup",
        f"<< /PageSize [{w} {h}] >> setpagedevice",
        "%%EndSetup",
        "%%Page: 1 1",
        "gsave",
        *page.ops,
        "grestore",
        "showpage",
        "%%Trailer",
        "%%EOF",
    ]
    return ("\n".join(lines) + "\n").encode("ascii")


def job(drawing, size, title):
    paper = PAPERS[size]
    pjl = (f"@PJL COMMENT {title} ({size})\r\n"
           "@PJL ENTER LANGUAGE=POSTSCRIPT\r\n").encode("ascii")
    return UEL + pjl + postscript(drawing, paper, title) + UEL


def read_description(path):
    charts = []
    with open(path, encoding="utf-8") as description:
        for number, line in enumerate(description, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split(None, 3)
            if len(parts) != 4 or parts[0] not in DRAWINGS:
                raise SystemExit(f"{path}:{number}: expected: drawing A4-file Letter-file title")
            charts.append(parts)
    return charts


def main(argv):
    if len(argv) != 3:
        raise SystemExit("usage: make_charts.py DESCRIPTION OUTPUT_FOLDER")
    os.makedirs(argv[2], exist_ok=True)
    for drawing, a4_file, letter_file, title in read_description(argv[1]):
        for size, name in (("A4", a4_file), ("LT", letter_file)):
            target = os.path.join(argv[2], name)
            with open(target + ".tmp", "wb") as out:
                out.write(job(drawing, size, title))
            os.replace(target + ".tmp", target)


if __name__ == "__main__":
    main(sys.argv)
