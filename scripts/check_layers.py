#!/usr/bin/env python3
"""Fails when a source file includes a header from a layer it may not see.

Usage: check_layers.py ROOT [--expect FILE]

With --expect, the faults found must be exactly the lines of FILE (the checker's own
test runs it over a small tree of wrong includes).

Each folder of the game is a layer; a layer sees the layers listed for it and, through
them, everything they see. The same edges are the link dependencies in CMakeLists.txt:
a change here is a change there. Tests, benchmarks and fuzz targets may reach any
layer and are not checked. docs/architecture.md explains the picture.
"""
import os
import re
import sys

# folder -> the layers it may include directly (their own allowances come along).
LAYERS = {
    "platform/engine": [],
    "platform/store": ["platform/engine"],
    "platform/headless": ["platform/engine"],
    "platform/services": ["platform/engine"],
    "platform/sdl": ["platform/engine"],
    "data": ["platform/engine"],
    "profile": ["data"],
    "presentation": ["profile"],
    # The program front end (app/Program) opens the store on disk; the game sees it only
    # through the world's services.
    "app": ["presentation", "platform/store", "platform/headless", "platform/services"],
    # Scene layers: over the application layer, never each other.
    "grill": ["app"],
    "lobby": ["app"],
    "temple": ["app"],
    # The assembly joins everything, the window backend included.
    "game": ["grill", "lobby", "temple", "platform/sdl"],
    "tools/soak": ["grill", "lobby", "temple", "game"],
    "tools/tablegen": ["data"],
    "tools/lockeys": ["presentation"],
    "tools/soundgen": [],
    "tools/icongen": ["platform/sdl"],
}

# Outside libraries that only one place may name: SDL in its backend, SQLite in the
# store, nettle in the cipher helpers, libdbus in the desktop services.
SYSTEM = [
    (re.compile(r"^SDL"), {"platform/sdl"}),
    (re.compile(r"^sqlite3"), {"platform/store"}),
    (re.compile(r"^nettle/"), {"data", "profile"}),
    (re.compile(r"^dbus/"), {"platform/services"}),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def visible(layer, seen=None):
    """Every layer `layer` may include, itself first."""
    seen = set() if seen is None else seen
    if layer in seen:
        return seen
    seen.add(layer)
    for below in LAYERS.get(layer, []):
        visible(below, seen)
    return seen


def layer_of(path):
    """The longest layer folder that holds `path` (relative, with '/'), or None."""
    best = None
    for layer in LAYERS:
        if path.startswith(layer + "/") and (best is None or len(layer) > len(best)):
            best = layer
    return best


def check(root):
    faults = []
    for layer in LAYERS:
        base = os.path.join(root, layer)
        if not os.path.isdir(base):
            continue
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if not name.endswith((".cpp", ".h", ".hpp", ".cc")):
                    continue
                full = os.path.join(dirpath, name)
                rel = os.path.relpath(full, root).replace(os.sep, "/")
                if layer_of(rel) != layer:
                    continue  # a deeper layer folder checks it
                allowed = visible(layer)
                with open(full, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        quote, header = m.groups()
                        if quote == '"':
                            target = layer_of(header)
                            if target is None and "/" in header:
                                target = header.split("/", 1)[0]
                                if target not in LAYERS and target != "platform":
                                    continue  # a generated header (BuildConfig.h) or a local one
                            if target is not None and target not in allowed:
                                faults.append(f"{rel}:{number}: {layer} may not include {header} ({target})")
                        else:
                            for pattern, owners in SYSTEM:
                                if pattern.match(header) and layer not in owners:
                                    faults.append(f"{rel}:{number}: {layer} may not include <{header}>")
    return faults


def main(argv):
    if len(argv) == 4 and argv[2] == "--expect":
        with open(argv[3], encoding="utf-8") as f:
            expected = sorted(line.strip() for line in f if line.strip())
        found = sorted(check(argv[1]))
        for line in sorted(set(expected) - set(found)):
            print("not reported: " + line)
        for line in sorted(set(found) - set(expected)):
            print("reported wrongly: " + line)
        return 0 if found == expected else 1
    if len(argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    faults = check(argv[1])
    for f in faults:
        print(f)
    if faults:
        print(f"{len(faults)} include(s) against the layers")
        return 1
    print("layers: every include goes down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
