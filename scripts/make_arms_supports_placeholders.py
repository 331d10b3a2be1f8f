#!/usr/bin/env python3
"""Writes the retainer picture of the retainer supports page as a generated placeholder.

It is not the maker's picture: an outline of a retainer with the word
"placeholder", as SVG under the .png names the form loads. Run from the repository root; the output is
deterministic, so rerunning changes nothing.
"""
from make_dialog_placeholders import label, svg, write_pictures, write_qrc

OUT = "src/Resources/Icons/framework"
QRC = "src/Resources/mainwindow_arms_supports.qrc"


def pictures():
    retainer = ('  <path d="M10 50 C10 14 54 14 54 50" fill="none" stroke="#d0d0d0" stroke-width="4"/>\n'
                '  <path d="M20 46 C22 28 42 28 44 46" fill="none" stroke="#8fc1ff" stroke-width="3"/>\n'
                + label("placeholder"))
    return {"Retainer": svg(90, retainer)}


def main():
    entries = write_pictures(OUT, pictures(),
                             lambda name: f'        <file alias="Icons/{name}.png">Icons/framework/{name}.svg</file>')
    write_qrc(QRC,
              ["<!-- The retainer picture of the main window form's retainer supports page: a generated",
               "     placeholder (scripts/make_arms_supports_placeholders.py), not the maker's picture. SVG under",
               "     the .png name the form loads; Qt's image reader recognises it by its content. The arms page's",
               "     expander picture K2710D.png is the one schemes.qrc serves. -->"],
              ['    <qresource prefix="/icons/Resources">', *entries, "    </qresource>"])

if __name__ == "__main__":
    main()
