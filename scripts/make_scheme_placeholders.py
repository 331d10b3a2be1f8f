#!/usr/bin/env python3
"""Writes the workflow tiles' pictures that no scheme picture serves, as generated placeholders.

The main window style sheet gives every workflow tile a picture by name; these six names have no picture
of their own ("weXa.png" differs from the scheme icon "wexa.png" in case, and resource paths are
case-sensitive). Each is a rounded tile with its caption and the word "placeholder", drawn like the
scheme pictures; they are not the maker's pictures. Run from the repository root; the output is
deterministic. The entries in src/Resources/schemes.qrc are kept by hand.
"""
import os

OUT = "src/Resources/Icons/schemes"
TILES = {
    "BracketTray": ("Bracket", "Tray", "rgb(110,110,150)"),
    "DigitalDistalizer": ("Digital", "Distalizer", "rgb(60,120,150)"),
    "FaceMask": ("Face", "Mask", "rgb(160,100,60)"),
    "IndirectBonding": ("Indirect", "Bonding", "rgb(120,90,140)"),
    "K2720D_VYN": ("ZEVO", "K2720", "rgb(0,100,172)"),
    "weXa": ("WEXA", "", "rgb(90,140,90)"),
}


def svg(first, second, colour):
    lines = [f'<text x="48" y="{30 if second else 36}" font-family="sans-serif" font-size="13" '
             f'font-weight="bold" fill="white" text-anchor="middle">{first}</text>']
    if second:
        lines.append('<text x="48" y="45" font-family="sans-serif" font-size="13" font-weight="bold" '
                     f'fill="white" text-anchor="middle">{second}</text>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="96" height="64" viewBox="0 0 96 64">\n'
            "<!-- Generated placeholder (scripts/make_scheme_placeholders.py), not the maker's picture. -->\n"
            f'<rect x="2" y="2" width="92" height="60" rx="10" fill="{colour}"/>'
            + "".join(lines)
            + '<text x="48" y="57" font-family="sans-serif" font-size="7" fill="white" '
              'text-anchor="middle">placeholder</text>\n</svg>\n')


def main():
    for name, (first, second, colour) in sorted(TILES.items()):
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(svg(first, second, colour))


if __name__ == "__main__":
    main()
