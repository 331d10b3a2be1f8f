#!/usr/bin/env python3
"""Fails when a text the user is shown carries a known misspelling.

Usage: scripts/shown_texts_check.py LUPDATE SOURCE_DIR

Runs LUPDATE over SOURCE_DIR (sources and forms) into a scratch .ts file and prints
    <context>: "<text>" has "<misspelling>" (<correction>)
for each translatable text that matches one of the misspellings below, then their count, and exits 1;
with none found it prints one summary line and exits 0. Only shown texts are read: object names, settings
keys and file fields are not translatable and keep their spelling.
"""

import re
import sys

from translatable_check import extract

MISSPELLINGS = [
    (re.compile(r"\bthe the\b", re.IGNORECASE), "the"),
    (re.compile(r"tickness", re.IGNORECASE), "thickness"),
    (re.compile(r"\bbefore\s+try to\b"), "before trying to"),
    (re.compile(r"wait\.\.(?!\.)"), "wait..."),
    # A plural given the singular's possessive: "Bands's thickness" reads "Band thickness".
    (re.compile(r"\b(band|extension|arm|support|ring)s's\b", re.IGNORECASE), "the noun alone"),
]


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2])
        return 2
    texts = extract(argv[1], argv[2], "shown_texts_check")
    if texts is None:
        return 1
    found = 0
    for context, text in texts:
        text = text or ""
        for pattern, correction in MISSPELLINGS:
            match = pattern.search(text)
            if match:
                print('%s: "%s" has "%s" (%s)' % (context, text, match.group(0), correction))
                found += 1
    if found:
        print("shown_texts_check: %d misspelling(s) in %d text(s)" % (found, len(texts)))
        return 1
    print("shown_texts_check: no misspelling in %d text(s)" % len(texts))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
