#!/usr/bin/env python3
"""Writes the printer picture's SVG drawings (svg/<id>.svg) and prints the artwork table rows.

The base drawing (10200) is the room around the printer; the printer and its second tray (10001, 10002) come
from the status window's own artwork. Every other drawing is a highlight laid over the printer at the place
the picture's tables give: an opened cover, a tray, a cartridge, a drum, an arrow or a mark.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
HL = "#ff7a00"       # highlight orange
HL_FILL = "#ffb066"
INK = "#3d4a57"
TONER = {"Y": "#f2d21b", "M": "#d6287d", "C": "#14a3d9", "K": "#222222"}
ORDER = ["K", "C", "M", "Y"]  # ids run Black, Cyan, Magenta, Yellow from the lowest

drawings = {}


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{body}</svg>\n')


def add(ident, w, h, what, body):
    drawings[ident] = (w, h, what, svg(w, h, body))


def panel(w, h, fill=HL_FILL, extra=""):
    return (f'  <rect x="1" y="1" width="{w-2}" height="{h-2}" rx="3" fill="{fill}" fill-opacity="0.85" '
            f'stroke="{HL}" stroke-width="2"/>\n{extra}')


def arrow(w, h, direction):
    # A bold arrow telling which way to move the part.
    pts = {
        "down": f"{w/2},{h-1} 1,{h/2} {w*0.3},{h/2} {w*0.3},1 {w*0.7},1 {w*0.7},{h/2} {w-1},{h/2}",
        "left": f"1,{h/2} {w/2},1 {w/2},{h*0.3} {w-1},{h*0.3} {w-1},{h*0.7} {w/2},{h*0.7} {w/2},{h-1}",
        "right": f"{w-1},{h/2} {w/2},1 {w/2},{h*0.3} 1,{h*0.3} 1,{h*0.7} {w/2},{h*0.7} {w/2},{h-1}",
        "up": f"{w/2},1 1,{h/2} {w*0.3},{h/2} {w*0.3},{h-1} {w*0.7},{h-1} {w*0.7},{h/2} {w-1},{h/2}",
    }[direction]
    return f'  <polygon points="{pts}" fill="{HL}" stroke="#a34700" stroke-width="1"/>\n'


def mark(kind):
    if kind == "error":
        return ('  <circle cx="10" cy="10" r="9" fill="#d8232a" stroke="#7a0d12"/>\n'
                '  <path d="M6 6 L14 14 M14 6 L6 14" stroke="#fff" stroke-width="2.6" stroke-linecap="round"/>\n')
    if kind == "warning":
        return ('  <path d="M10 1 L19 18 L1 18 Z" fill="#ffcc00" stroke="#8a6d00" stroke-linejoin="round"/>\n'
                '  <rect x="9" y="6" width="2.4" height="7" fill="#222"/><rect x="9" y="14.5" width="2.4" height="2.2" fill="#222"/>\n')
    return ('  <circle cx="10" cy="10" r="9" fill="#2f6fd6" stroke="#173a73"/>\n'
            '  <rect x="8.8" y="8" width="2.4" height="7" fill="#fff"/><rect x="8.8" y="4.5" width="2.4" height="2.2" fill="#fff"/>\n')


def cartridge(w, h, colour, label=True):
    body = (f'  <rect x="1" y="2" width="{w-2}" height="{h-4}" rx="3" fill="{colour}" stroke="{INK}" stroke-width="1.2"/>\n'
            f'  <rect x="{w-9}" y="4" width="6" height="{h-8}" rx="1" fill="#e9eef2" fill-opacity="0.8"/>\n')
    return body


def drum(w, h, colour):
    return (f'  <rect x="1" y="1" width="{w-2}" height="{h-2}" rx="{h/2-1}" fill="#3aa35b" stroke="{INK}" stroke-width="1.2"/>\n'
            f'  <rect x="4" y="{h/2-2}" width="{w-8}" height="4" rx="2" fill="{colour}"/>\n')


def paper(w, h, crumpled=False):
    if crumpled:
        return (f'  <path d="M2 {h-3} L6 4 L12 9 L17 2 L22 8 L{w-2} 3 L{w-4} {h-2} L16 {h-6} L9 {h-1} Z" '
                f'fill="#ffffff" stroke="{HL}" stroke-width="1.6" stroke-linejoin="round"/>\n')
    return (f'  <rect x="3" y="1" width="{w-6}" height="{h-4}" fill="#ffffff" stroke="{INK}"/>\n'
            f'  <rect x="1" y="3" width="{w-6}" height="{h-4}" fill="#ffffff" stroke="{INK}"/>\n'
            f'  <path d="M5 8 H{w-10} M5 12 H{w-14}" stroke="#9aa6b2"/>\n')


# The room the printer stands in.
add(10200, 225, 160, "Printer picture",
    '  <rect width="225" height="160" fill="#ffffff"/>\n'
    '  <ellipse cx="112" cy="140" rx="96" ry="10" fill="#e4e8ec"/>\n')

# The printer, front view: output tray, operator panel, front door with the four toner cartridges, the drum
# window, the multi-purpose feeder, tray 1, and the second tray unit under it. Drawn in the printer's own coordinates
# (placed at (30, 30) and (30, 102)).
body = (
    '  <rect x="1" y="6" width="163" height="68" rx="5" fill="#e9eef2" stroke="#6b7a8c" stroke-width="1.5"/>\n'
    '  <rect x="14" y="1" width="96" height="9" rx="2" fill="#cfd7df" stroke="#6b7a8c"/>\n'
    '  <rect x="22" y="3" width="80" height="3" fill="#ffffff" stroke="#9aa6b2" stroke-width="0.6"/>\n'
    '  <rect x="110" y="10" width="46" height="13" rx="2" fill="#3d4a57"/>\n'
    '  <rect x="113" y="13" width="24" height="7" fill="#7fd7e6"/>\n'
    '  <circle cx="145" cy="16.5" r="2" fill="#2ee06b"/><circle cx="151" cy="16.5" r="2" fill="#f2a31b"/>\n'
    '  <rect x="45" y="22" width="50" height="22" rx="2" fill="#dde3e9" stroke="#6b7a8c"/>\n'
    + ''.join(f'  <rect x="{49 + 11 * i}" y="26" width="9" height="14" rx="1.5" fill="{TONER[c]}" stroke="{INK}" stroke-width="0.6"/>\n'
              for i, c in enumerate(["Y", "M", "C", "K"]))
    # The drum window behind the right cover: one drum lies where the drum highlights (10513..10516) go.
    + '  <rect x="99" y="28" width="52" height="18" rx="2" fill="#dde3e9" stroke="#6b7a8c"/>\n'
    '  <rect x="100.5" y="33" width="42" height="12" rx="6" fill="#4a5561"/>\n'
    '  <rect x="101.5" y="34.5" width="39" height="9" rx="4.5" fill="#9aa6b2" stroke="#6b7a8c" stroke-width="0.6"/>\n'
    '  <rect x="105" y="36.5" width="32" height="2" rx="1" fill="#c9d1d9"/>\n'
    '  <path d="M145.5 32 V42 M148 32 V42" stroke="#9aa6b2"/>\n'
    '  <rect x="55" y="46" width="48" height="14" rx="2" fill="#d3dbe2" stroke="#6b7a8c"/>\n'
    '  <rect x="70" y="51" width="18" height="3" rx="1.5" fill="#8a97a6"/>\n'
    '  <rect x="10" y="62" width="145" height="11" rx="2" fill="#f7f9fa" stroke="#8a97a6"/>\n'
    '  <rect x="70" y="66" width="26" height="3" rx="1.5" fill="#8a97a6"/>\n'
    '  <rect x="5" y="20" width="4" height="30" rx="1" fill="#cfd7df" stroke="#8a97a6" stroke-width="0.6"/>\n'
)
add(10001, 165, 75, "Printer", body)
add(10002, 165, 30, "Tray 2",
    '  <rect x="4" y="0" width="157" height="28" rx="4" fill="#e9eef2" stroke="#6b7a8c" stroke-width="1.5"/>\n'
    '  <rect x="10" y="8" width="145" height="16" rx="2" fill="#f7f9fa" stroke="#8a97a6"/>\n'
    '  <rect x="70" y="14" width="26" height="3" rx="1.5" fill="#8a97a6"/>\n')

# Covers and trays, opened or highlighted.
add(10221, 50, 22, "Front cover", panel(50, 22, extra=f'  <rect x="8" y="8" width="34" height="4" rx="2" fill="{HL}"/>\n'))
add(10222, 40, 25, "Right cover", panel(40, 25))
add(10223, 24, 34, "Rear cover", panel(24, 34))
add(10224, 50, 16, "MPF", panel(50, 16, extra=f'  <rect x="6" y="6" width="38" height="3" fill="#ffffff"/>\n'))
add(10226, 40, 25, "Covers", panel(40, 25, extra=f'  <path d="M6 18 L20 6 L34 18" stroke="{HL}" stroke-width="2" fill="none"/>\n'))
add(10227, 90, 10, "Tray 1", panel(90, 10))
add(10228, 90, 14, "Tray 2", panel(90, 14))

# Marks.
add(10201, 20, 20, "Replace", mark("error"))
add(10203, 20, 20, "Attention", mark("warning"))
add(10202, 20, 20, "No paper", mark("error"))
add(10260, 30, 24, "Paper jam", paper(30, 24, crumpled=True))
add(10301, 20, 20, "Printer error", mark("error"))
add(10302, 20, 20, "Printer status", mark("info"))

# Arrows: open a cover, push a tray in.
add(10204, 24, 20, "Open", arrow(24, 20, "down"))
add(10205, 20, 20, "Open", arrow(20, 20, "right"))
add(10209, 24, 20, "Open", arrow(24, 20, "down"))
add(10206, 24, 16, "Push the tray in", arrow(24, 16, "up"))

# Paper.
add(10251, 30, 18, "Paper", paper(30, 18))
add(10252, 30, 18, "Paper", paper(30, 18))
add(10254, 30, 18, "Paper", paper(30, 18))
add(10256, 30, 24, "Paper jam", paper(30, 24, crumpled=True))

# Parts shown beside the printer.
add(10241, 46, 16, "Toner cartridges", ''.join(
    cartridge(46, 16, "#8a97a6")))
add(10242, 46, 20, "Fuser", panel(46, 20, fill="#d3dbe2", extra='  <circle cx="12" cy="10" r="6" fill="#8a97a6"/><circle cx="32" cy="10" r="6" fill="#8a97a6"/>\n'))
add(10243, 48, 16, "Drums", drum(48, 16, "#8a97a6"))
add(10244, 46, 30, "Supplies", cartridge(46, 14, "#8a97a6") + '  <g transform="translate(0,14)">' + drum(46, 16, "#8a97a6") + '</g>\n')
add(10412, 48, 20, "Waste toner box", panel(48, 20, fill="#c9ced4", extra='  <rect x="6" y="6" width="36" height="8" rx="2" fill="#5b6672"/>\n'))

for i, c in enumerate(ORDER):
    name = {"K": "Black", "C": "Cyan", "M": "Magenta", "Y": "Yellow"}[c]
    add(10501 + i, 50, 22, f"{name} toner door",
        panel(50, 22, extra=f'  <rect x="6" y="5" width="38" height="12" rx="3" fill="{TONER[c]}" stroke="{INK}"/>\n'))
    add(10505 + i, 46, 16, f"{name} toner cartridge", cartridge(46, 16, TONER[c]))
    add(10509 + i, 48, 16, f"{name} drum", drum(48, 16, TONER[c]))
    add(10513 + i, 40, 10, f"{name} drum place",
        f'  <rect x="1" y="1" width="38" height="8" rx="4" fill="{TONER[c]}" stroke="{HL}" stroke-width="2"/>\n')

if __name__ == "__main__":
    for ident, (w, h, what, text) in sorted(drawings.items()):
        with open(os.path.join(HERE, "svg", f"{ident}.svg"), "w") as f:
            f.write(text)
        print(f'    {{{ident}, {w}, {h}, "{what}"}},')
