#!/usr/bin/env python3
"""Writes the main window's own pictures that no other resource file serves as generated placeholders.

They are not the maker's pictures: the "use this tooth for the analysis" button in its two states (a tick
in a ring, the pressed one filled) and the rotation-centre action's cross-hair, each with the word
"placeholder", as SVG under the names the window loads. Run from the repository root; the output is
deterministic, so rerunning changes nothing.
"""
from make_dialog_placeholders import label, svg, write_pictures, write_qrc

OUT = "src/Resources/Icons/mainwindow"
QRC = "src/Resources/mainwindow_icons.qrc"
ICONS = {"accepted1_normal", "accept_pressed"}


def pictures():
    tick = '  <path d="M18 33 L28 43 L46 22" fill="none" stroke="{c}" stroke-width="5"/>\n'
    ring = '  <circle cx="32" cy="32" r="22" fill="{f}" stroke="#d0d0d0" stroke-width="3"/>\n'
    centre = ('  <circle cx="32" cy="32" r="16" fill="none" stroke="#d0d0d0" stroke-width="3"/>\n'
              '  <path d="M32 6 V22 M32 42 V58 M6 32 H22 M42 32 H58" stroke="#d0d0d0" stroke-width="3"/>\n'
              '  <circle cx="32" cy="32" r="4" fill="#8fc1ff"/>\n')
    return {
        "accepted1_normal": svg(32, ring.format(f="none") + tick.format(c="#d0d0d0") + label("placeholder")),
        "accept_pressed": svg(32, ring.format(f="#8fc1ff") + tick.format(c="#ffffff") + label("placeholder")),
        "RotationCenter": svg(32, centre + label("placeholder")),
    }


def entry(name):
    if name in ICONS:
        return f'        <file alias="icons/Resources/Icons/{name}.png">Icons/mainwindow/{name}.svg</file>'
    return f'        <file alias="svg/Resources/svg/{name}.svg">Icons/mainwindow/{name}.svg</file>'


def main():
    entries = write_pictures(OUT, pictures(), entry)
    write_qrc(QRC,
              ["<!-- The main window's tooth-use button and rotation-centre action pictures: generated placeholders",
               "     (scripts/make_mainwindow_placeholders.py), not the maker's pictures. SVG under the names the",
               "     window loads; Qt's image reader recognises them by their content. -->"],
              ['    <qresource prefix="/">', *entries, "    </qresource>"])

if __name__ == "__main__":
    main()
