#!/usr/bin/env python3
"""Writes the settings dialogs' pictures as generated placeholders (SVG under the names the dialogs load).

They are not the maker's pictures: each is a plain symbol with the word "placeholder". Run from the
repository root; the output is deterministic, so rerunning changes nothing.
"""
import os

OUT = "src/Resources/Icons/dialogs"
STATES = {"": "#d0d0d0", "_hover": "#ffffff", "_pressed": "#8fc1ff", "_disabled": "#707070"}


def svg(size, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 64 64">\n'
            "  <!-- Generated placeholder, not the maker's picture. -->\n"
            f"{body}\n</svg>\n")


def label(text, y=60):
    return f'  <text x="32" y="{y}" font-size="7" fill="#bbbbbb" text-anchor="middle">{text}</text>'


def pictures():
    out = {}
    # The check boxes and the combo arrow come with the global style sheet's pictures.
    for kind, path in (("next", "M22 14 L44 32 L22 50 Z"), ("prev", "M42 14 L20 32 L42 50 Z")):
        for suffix, colour in STATES.items():
            out[f"{kind}{suffix}"] = svg(16, f'  <path d="{path}" fill="{colour}"/>')
    mouse = ('  <rect x="18" y="6" width="28" height="46" rx="14" fill="none" stroke="#d0d0d0" stroke-width="3"/>\n'
             '  <line x1="18" y1="24" x2="46" y2="24" stroke="#d0d0d0" stroke-width="3"/>\n')
    out["2ButtonsMouse"] = svg(64, mouse + '  <line x1="32" y1="6" x2="32" y2="24" stroke="#d0d0d0" stroke-width="3"/>\n'
                               + label("2 buttons"))
    out["3ButtonsMouse"] = svg(64, mouse + '  <rect x="29" y="10" width="6" height="10" rx="3" fill="#d0d0d0"/>\n'
                               + label("3 buttons"))
    puck = '  <ellipse cx="32" cy="36" rx="24" ry="10" fill="none" stroke="{c}" stroke-width="3"/>\n' \
           '  <rect x="20" y="14" width="24" height="20" rx="8" fill="{c}"/>\n'
    out["SpaceMouse_normal"] = svg(64, puck.format(c="#d0d0d0") + label("3-D mouse"))
    out["SpaceMouse_pressed"] = svg(64, puck.format(c="#8fc1ff") + label("3-D mouse"))
    for axis in ("TX", "TY", "TZ", "RX", "RY", "RZ"):
        turn = axis.startswith("R")
        mark = ('  <path d="M14 32 A18 18 0 1 1 32 50" fill="none" stroke="#d0d0d0" stroke-width="4"/>' if turn else
                '  <path d="M10 32 L54 32 M44 22 L54 32 L44 42" fill="none" stroke="#d0d0d0" stroke-width="4"/>')
        out[axis] = svg(30, mark + "\n" + f'  <text x="32" y="20" font-size="14" fill="#ffffff" text-anchor="middle">{axis}</text>')
    # The product pictures (K1846, K4902D and its sides) are the workflow schemes' ones: schemes.qrc serves them.
    return out


def write_pictures(out, drawn, entry):
    """Writes each picture as out/<name>.svg; returns the qrc lines entry(name) makes, sorted by name."""
    os.makedirs(out, exist_ok=True)
    entries = []
    for name, text in sorted(drawn.items()):
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)
        entries.append(entry(name))
    return entries


def write_qrc(path, comment, resources):
    """Writes the resource file: its comment lines, then the qresource lines inside the RCC element."""
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(["<!DOCTYPE RCC>", *comment, '<RCC version="1.0">', *resources, "</RCC>", ""]))


def main():
    entries = write_pictures(OUT, pictures(),
                             lambda name: f'    <file alias="Resources/Icons/{name}.png">Icons/dialogs/{name}.svg</file>')
    undo = svg(24, '  <path d="M20 20 L8 32 L20 44 M8 32 H40 A14 14 0 0 1 40 60" fill="none" stroke="#d0d0d0" stroke-width="5"/>')
    with open(os.path.join(OUT, "Undo.svg"), "w", encoding="utf-8") as f:
        f.write(undo)
    write_qrc("src/Resources/dialogicons.qrc",
              ["<!-- The settings and product dialogs' pictures: generated placeholders (scripts/make_dialog_placeholders.py),",
               "     not the maker's pictures. SVG under the .png names the dialogs load; Qt's image reader recognises",
               "     them by their content. The product dialogs' own pictures are the workflow schemes' (schemes.qrc). -->"],
              ['<qresource prefix="/icons">', *entries, "</qresource>",
               '<qresource prefix="/svg">',
               '    <file alias="Resources/svg/Undo.svg">Icons/dialogs/Undo.svg</file>',
               "</qresource>"])

if __name__ == "__main__":
    main()
