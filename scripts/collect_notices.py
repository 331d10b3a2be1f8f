#!/usr/bin/env python3
"""Collects the third-party notices shown by About's "Third Party Licenses" at build time.

Usage: collect_notices.py OUTPUT.html NAME=PACKAGE [NAME=PACKAGE ...]

Each notice is the installed package's own copyright file (/usr/share/doc/PACKAGE/copyright), copied
verbatim under the library's name; nothing of the legal text is written here. A missing copyright file
fails the build: a program whose notices cannot be shipped must not be built as if they were.
"""
import html
import os
import sys

DOC_ROOT = "/usr/share/doc"


def notice(name, package):
    path = os.path.join(DOC_ROOT, package, "copyright")
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError as e:
        sys.exit(f"collect_notices: no copyright file for {name} ({path}): {e.strerror}")
    return (f"<h3>{html.escape(name)}</h3>\n"
            f"<p>From the copyright file of the package {html.escape(package)}.</p>\n"
            f"<pre>{html.escape(text)}</pre>\n")


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    pairs = []
    for argument in sys.argv[2:]:
        name, sep, package = argument.partition("=")
        if not sep or not name or not package:
            sys.exit(f"collect_notices: expected NAME=PACKAGE, got {argument!r}")
        pairs.append((name, package))
    body = "".join(notice(name, package) for name, package in pairs)
    page = ("<html><body>\n"
            "<!-- Generated at build time by scripts/collect_notices.py from the installed packages'"
            " copyright files. -->\n"
            "<h2>Third party licenses</h2>\n"
            "<p>This program uses the libraries below. Each notice is the copyright file of the package"
            " the build took the library from.</p>\n"
            f"{body}</body></html>\n")
    output = sys.argv[1]
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    # Written beside and renamed, so an interrupted build never leaves half a page.
    with open(output + ".tmp", "w", encoding="utf-8") as f:
        f.write(page)
    os.replace(output + ".tmp", output)


if __name__ == "__main__":
    main()
