#!/usr/bin/env python3
"""Writes the material pictures of the local changes page as generated placeholders (SVG under the names
the form and the command load): a plus and a minus in a circle, marked "placeholder", and their pressed
forms in a filled circle. They are not the maker's pictures.

Run from the repository root; the output is deterministic, so rerunning changes nothing.
"""
import os

OUT = "src/Resources/svg/formtads"
SIGNS = {"Add": "M20 32 H44 M32 20 V44", "Sub": "M20 32 H44"}


def picture(path, pressed=False):
    fill = "#3a7bd5" if pressed else "none"
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 64 64">\n'
            "  <!-- Generated placeholder, not the maker's picture. -->\n"
            f'  <circle cx="32" cy="32" r="26" fill="{fill}" stroke="#d0d0d0" stroke-width="4"/>\n'
            f'  <path d="{path}" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>\n'
            '  <text x="32" y="62" font-size="7" fill="#bbbbbb" text-anchor="middle">placeholder</text>\n'
            "</svg>\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, path in SIGNS.items():
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(picture(path))
        with open(os.path.join(OUT, name + "_pressed.svg"), "w", encoding="utf-8") as f:
            f.write(picture(path, pressed=True))


if __name__ == "__main__":
    main()
