#!/usr/bin/env python3
"""Fails on an #include "..." that runs from a lower layer to a higher one.

Usage: scripts/layer_check.py [ROOT]     (ROOT defaults to the repository root)

Reads every .h/.cpp under ROOT/src and ROOT/tests (not ROOT/tests/data, which holds fixtures) and prints
    file:line: <layer> includes <target> (<layer>)
for each upward include, then their count, and exits 1; a clean tree gives one summary line and exit 0.

A file's layer is that of its folder under src/ (LAYERS below). A test under tests/<folder>/ takes the
layer of src/<folder>. The shared fixtures in tests/support/ have no layer of their own: each gets the
layers of everything it includes, through other support headers too, and a test including one is checked
against all of them, the message naming the chain that reaches the highest.

An include resolves by its module path ("3DView/glwidget.h": its first component names the folder). Any
other name is looked up beside the including file and, for tests, in tests/support/ (both are on the
compiler's include path); a name found in neither is generated (catalogue_tables.h, ui_*.h) or a system
header and is skipped.
"""

import os
import re
import sys

# Bottom-up in the library order of the build (src/CMakeLists.txt): layer, its folders, what it may include.
LAYERS = [
    # The OpenMP defaults compiled into the application and the benchmarks, even those of the kernel alone.
    ("openmp_defaults", ["openmp_defaults.cpp"], []),
    ("MeshKernel", ["MeshKernel"], []),
    ("catalogue", ["catalogue"], ["MeshKernel"]),
    ("settings", ["settings"], []),
    ("scene", ["3DObjects", "3DView", "3DTools"], ["MeshKernel", "catalogue", "settings"]),
    ("documents", ["documents"], ["MeshKernel", "catalogue", "settings", "scene"]),
    ("builders", ["builders"], ["MeshKernel", "catalogue", "settings", "scene", "documents"]),
    ("ordering", ["ordering"], ["MeshKernel", "catalogue", "settings", "scene", "documents"]),
    # tests/roads drive the whole window: their layer is the application's.
    ("app", ["app", "forms", "Commands", "dialogs", "Resources", "main.cpp", "roads"],
     ["MeshKernel", "catalogue", "settings", "scene", "documents", "builders", "ordering"]),
]

FOLDER_LAYER = {folder: name for name, folders, _ in LAYERS for folder in folders}
ALLOWED = {name: set(below) | {name} for name, _, below in LAYERS}
RANK = {name: i for i, (name, _, _) in enumerate(LAYERS)}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SUPPORT = "tests/support"


def layer_of(relpath):
    """The layer of a file given relative to the root, None for a support fixture or an unknown folder."""
    parts = relpath.split("/")
    if parts[0] == "tests":
        if len(parts) > 2 and parts[1] == "support":
            return None
        parts = parts[1:]
    elif parts[0] != "src":
        return None
    else:
        parts = parts[1:]
    return FOLDER_LAYER.get(parts[0]) if parts else None


def sources(root):
    """Every C++ file under src/ and tests/ (but tests/data), relative to root, sorted."""
    found = []
    for top in ("src", "tests"):
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            rel = os.path.relpath(folder, root).replace(os.sep, "/")
            if rel == "tests/data":
                subfolders[:] = []
                continue
            subfolders.sort()
            found += [f"{rel}/{f}" for f in sorted(files) if f.endswith(SOURCE_SUFFIXES)]
    return found


def includes(root, relpath):
    """(line number, included name) of each quoted include of a file."""
    with open(os.path.join(root, relpath), encoding="utf-8", errors="replace") as f:
        return [(n, m.group(1)) for n, line in enumerate(f, 1) if (m := INCLUDE.match(line))]


def resolve(root, relpath, name):
    """('layer', layer) for a module path or a file of a layer found beside the includer, ('support',
    path) for a support header, None for a generated or system header."""
    if os.path.basename(name).startswith("ui_"):
        return None
    first = name.split("/")[0]
    if first in FOLDER_LAYER:
        return ("layer", FOLDER_LAYER[first])
    places = [os.path.dirname(relpath)]
    if relpath.startswith("tests/"):
        places.append(SUPPORT)
    for place in places:
        candidate = os.path.normpath(os.path.join(place, name)).replace(os.sep, "/")
        if not os.path.isfile(os.path.join(root, candidate)):
            continue
        if candidate.startswith(SUPPORT + "/"):
            return ("support", candidate)
        layer = layer_of(candidate)
        return ("layer", layer) if layer else None
    return None


class Checker:
    def __init__(self, root):
        self.root = root
        # Support header -> {layer: chain of included names that reaches it}.
        self.reach = {}

    def targets(self, path):
        """(line, included name, kind, value) of each include of ours, as resolve() gives them."""
        for line, name in includes(self.root, path):
            target = resolve(self.root, path, name)
            if target is not None:
                yield (line, name) + target

    def support_reach(self, path):
        """The layers a support header pulls in, each with the first include chain that reaches it."""
        if path in self.reach:
            return self.reach[path]
        reach = self.reach[path] = {}
        for _, name, kind, value in self.targets(path):
            if kind == "layer":
                reach.setdefault(value, [name])
                continue
            # A header met again on its own chain adds what it has gathered so far.
            for sub, chain in list(self.support_reach(value).items()):
                reach.setdefault(sub, [name] + chain)
        return reach

    def check(self, path):
        """The findings of one file."""
        layer = layer_of(path)
        if layer is None:
            if not path.startswith(SUPPORT + "/"):
                return [f"{path}:1: the folder is in no layer (add it to LAYERS in scripts/layer_check.py)"]
            return []
        findings = []
        for line, name, kind, value in self.targets(path):
            if kind == "layer":
                if value not in ALLOWED[layer]:
                    findings.append(f"{path}:{line}: {layer} includes {name} ({value})")
                continue
            reach = self.support_reach(value)
            upward = [l for l in reach if l not in ALLOWED[layer]]
            if upward:
                chain = " -> ".join(reach[max(upward, key=RANK.get)])
                effective = effective_layer(reach)
                findings.append(f"{path}:{line}: {layer} includes {name} ({effective}) via {chain}")
        return findings


def effective_layer(reach):
    """The lowest layer that may include every layer reached."""
    for name, _, _ in LAYERS:
        if all(l in ALLOWED[name] for l in reach):
            return name
    return LAYERS[-1][0]


def main(argv):
    if len(argv) > 2 or (len(argv) == 2 and argv[1].startswith("-")):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    root = os.path.abspath(argv[1] if len(argv) == 2 else os.path.join(os.path.dirname(__file__), ".."))
    if not os.path.isdir(os.path.join(root, "src")):
        print(f"layer_check: {root} has no src folder", file=sys.stderr)
        return 2
    checker = Checker(root)
    files = sources(root)
    findings = [f for path in files for f in checker.check(path)]
    for finding in findings:
        print(finding)
    if findings:
        print(f"layer_check: {len(findings)} upward include(s) in {len(files)} files")
        return 1
    print(f"layer_check: {len(files)} files, every include runs downward")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
