#!/usr/bin/env python3
"""Writes the pictures of the arms, supports and retainer supports pages as generated placeholders.

They are not the maker's pictures: an outline of the expander and of a retainer, each with the word
"placeholder", as SVG under the .png names the form loads. Run from the repository root; the output is
deterministic, so rerunning changes nothing.
"""
from make_dialog_placeholders import label, svg, write_pictures

OUT = "src/Resources/Icons/framework"
QRC = "src/Resources/mainwindow_arms_supports.qrc"


def pictures():
    expander = ('  <rect x="22" y="18" width="20" height="28" rx="3" fill="none" stroke="#d0d0d0" stroke-width="3"/>\n'
                '  <circle cx="32" cy="32" r="4" fill="#d0d0d0"/>\n'
                '  <path d="M22 22 L8 10 M42 22 L56 10 M22 42 L8 54 M42 42 L56 54" stroke="#d0d0d0" '
                'stroke-width="3" fill="none"/>\n' + label("placeholder"))
    retainer = ('  <path d="M10 50 C10 14 54 14 54 50" fill="none" stroke="#d0d0d0" stroke-width="4"/>\n'
                '  <path d="M20 46 C22 28 42 28 44 46" fill="none" stroke="#8fc1ff" stroke-width="3"/>\n'
                + label("placeholder"))
    return {"K2710D": svg(90, expander), "Retainer": svg(90, retainer)}


def main():
    entries = write_pictures(OUT, pictures(),
                             lambda name: f'        <file alias="Icons/{name}.png">Icons/framework/{name}.svg</file>')
    qrc = ["<!DOCTYPE RCC>",
           "<!-- Pictures of the main window form's arms, supports and retainer supports pages: generated",
           "     placeholders (scripts/make_arms_supports_placeholders.py), not the maker's pictures. SVG under",
           "     the .png names the form loads; Qt's image reader recognises them by their content. K2710D.png",
           "     is the same picture other pages show: where another file lists it too, keep one entry. -->",
           '<RCC version="1.0">',
           '    <qresource prefix="/icons/Resources">', *entries, "    </qresource>", "</RCC>", ""]
    with open(QRC, "w", encoding="utf-8") as f:
        f.write("\n".join(qrc))


if __name__ == "__main__":
    main()
