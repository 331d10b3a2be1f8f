#!/usr/bin/env python3
"""Checks that every shared library a program links has a third-party notice.

Usage: notices_check.py PROGRAM [PROGRAM ...] -- PACKAGE [PACKAGE ...]

The libraries are each program's own dependencies (the ELF NEEDED entries), resolved where the loader
finds them (ldd). A library counts as noticed when its Debian source package is the source package of one
of the PACKAGEs whose copyright files the About page shows (the runtime and development packages of one
library share their source). A library no package owns is reported too.
"""
import subprocess
import sys


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def needed(program):
    names = []
    for line in run("readelf", "-d", program).splitlines():
        if "(NEEDED)" in line and "[" in line:
            names.append(line.split("[", 1)[1].split("]", 1)[0])
    return names


def resolved(program):
    paths = {}
    for line in run("ldd", program).splitlines():
        parts = line.split()
        if "=>" in parts and len(parts) >= 3:
            paths[parts[0]] = parts[2]
        elif parts and parts[0].startswith("/"):
            paths[parts[0].rsplit("/", 1)[-1]] = parts[0]
    return paths


def owner(path):
    import os
    for candidate in (path, os.path.realpath(path)):
        for variant in (candidate, candidate.replace("/usr/lib/", "/lib/", 1),
                        candidate.replace("/lib/", "/usr/lib/", 1)):
            result = subprocess.run(["dpkg", "-S", variant], capture_output=True, text=True)
            if result.returncode == 0 and result.stdout:
                return result.stdout.split(":", 1)[0].split(",")[0].strip()
    return None


def source(package):
    name = run("dpkg-query", "-W", "-f=${source:Package}", package).strip()
    return name or package


def main():
    if "--" not in sys.argv:
        sys.exit(__doc__)
    split = sys.argv.index("--")
    programs, packages = sys.argv[1:split], sys.argv[split + 1:]
    if not programs or not packages:
        sys.exit(__doc__)
    noticed = {source(p) for p in packages}
    missing = []
    for program in programs:
        paths = resolved(program)
        for name in needed(program):
            path = paths.get(name)
            package = owner(path) if path else None
            if not package:
                missing.append(f"{program}: {name} ({path or 'not found'}) belongs to no package")
            elif source(package) not in noticed:
                missing.append(f"{program}: {name} from {package} (source {source(package)}) has no notice")
    for line in missing:
        print(line)
    if missing:
        sys.exit(1)
    print(f"notices_check: every library of {len(programs)} program(s) has a notice")


if __name__ == "__main__":
    main()
