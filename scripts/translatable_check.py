#!/usr/bin/env python3
"""Fails when lupdate does not find a text in a translation context it is shown in.

Usage: scripts/translatable_check.py LUPDATE SOURCE_DIR CONTEXTS TEXTS
    CONTEXTS and TEXTS are lists separated by "|".

Runs LUPDATE over SOURCE_DIR into a scratch .ts file and prints
    <context>: "<text>" not found
for each pair lupdate did not extract, then their count, and exits 1; with every pair found it prints one
summary line and exits 0. Texts translated at run time from a variable context are invisible to lupdate:
this is what the check is for.
"""

import os
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def extract(lupdate, sources, tool):
    """The (context, text) pairs lupdate finds under sources, in their order; None when it fails."""
    with tempfile.TemporaryDirectory() as scratch:
        ts = os.path.join(scratch, "check.ts")
        run = subprocess.run([lupdate, "-silent", "-no-obsolete", sources, "-ts", ts], capture_output=True, text=True)
        if run.returncode != 0 or not os.path.exists(ts):
            print("%s: lupdate failed: %s" % (tool, run.stderr.strip()))
            return None
        pairs = []
        for context in ET.parse(ts).getroot().iter("context"):
            name = context.findtext("name")
            for message in context.iter("message"):
                pairs.append((name, message.findtext("source")))
        return pairs


def main(argv):
    if len(argv) != 5:
        print(__doc__.strip().splitlines()[2])
        return 2
    lupdate, sources, contexts, texts = argv[1], argv[2], argv[3].split("|"), argv[4].split("|")
    pairs = extract(lupdate, sources, "translatable_check")
    if pairs is None:
        return 1
    found = set(pairs)
    missing = [(c, t) for c in contexts for t in texts if (c, t) not in found]
    for context, text in missing:
        print('%s: "%s" not found' % (context, text))
    if missing:
        print("translatable_check: %d text(s) not found" % len(missing))
        return 1
    print("translatable_check: %d text(s) found in %d context(s)" % (len(texts), len(contexts)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
