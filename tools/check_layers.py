#!/usr/bin/env python3
"""Lists every include that points up a layer, and fails when there is one.

The layers of docs/ARCHITECTURE.md, lowest first: engine, cloud, device,
maps, game, scenes, app. Each may include its own headers and those of the
layers it is built on, and no others; cloud is built on engine/core alone.
tests/ and bench/ may include anything and are not read.

    python3 tools/check_layers.py [--root DIR]

An include is a project include when its path starts with a folder of the
project ("game/data/database.h", <game/...>, "tests/...") or, written
relative to the file ("../x.h"), names a file inside one; anything else is a
library's and is left alone. Each fault is printed as FILE:LINE with the include and what the
file's layer may include. Exit 0 when there is none, 1 when there are, 2
when the root holds none of the layers' folders. Python 3 standard library
only.
"""

import argparse
import os
import re
import sys

# What each layer may include: folders or sub-folders, matched as path
# prefixes. Keep in step with the layer table of docs/ARCHITECTURE.md.
ALLOWED = {
    "engine": ["engine"],
    "cloud": ["cloud", "engine/core"],
    "device": ["device", "engine"],
    "maps": ["maps", "device", "engine"],
    "game": ["game", "maps", "device", "cloud", "engine"],
    "scenes": ["scenes", "game", "maps", "device", "cloud", "engine"],
    "app": ["app", "scenes", "game", "maps", "device", "cloud", "engine"],
}

# Folders of the project that no layer may include.
OUTSIDE_LAYERS = ["tests", "bench"]

SOURCE_SUFFIXES = (".h", ".hpp", ".inc", ".cpp", ".cc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def layer_of(path):
    """The layer a root-relative path with forward slashes lies in, or None."""
    top = path.split("/", 1)[0]
    return top if top in ALLOWED else None


def within(path, folder):
    return path == folder or path.startswith(folder + "/")


def in_project(path):
    top = path.split("/", 1)[0]
    return top in ALLOWED or top in OUTSIDE_LAYERS


def project_path(root, source, quote, included):
    """The root-relative path an include names inside the project, or None."""
    included = included.strip()
    if in_project(included):
        return included
    if quote != '"':
        return None
    here = os.path.dirname(os.path.join(root, source))
    resolved = os.path.relpath(os.path.normpath(os.path.join(here, included)), root)
    resolved = resolved.replace(os.sep, "/")
    if in_project(resolved) and os.path.exists(os.path.join(root, resolved)):
        return resolved
    return None


def sources(root):
    for layer in ALLOWED:
        top = os.path.join(root, layer)
        for folder, _, files in os.walk(top):
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    full = os.path.join(folder, name)
                    yield os.path.relpath(full, root).replace(os.sep, "/")


def faults(root):
    for source in sources(root):
        layer = layer_of(source)
        allowed = ALLOWED[layer]
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                target = project_path(root, source, match.group(1), match.group(2))
                if target is None or any(within(target, a) for a in allowed):
                    continue
                yield (f'{source}:{number}: includes "{match.group(2).strip()}", but {layer} may '
                       f'include only {", ".join(allowed)}')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), ".."),
                        help="the repository's folder (default: the one this script is in)")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    if not any(os.path.isdir(os.path.join(root, layer)) for layer in ALLOWED):
        print(f"check_layers: {root} holds none of the folders {', '.join(ALLOWED)}",
              file=sys.stderr)
        return 2
    found = list(faults(root))
    for line in found:
        print(line)
    if found:
        print(f"check_layers: {len(found)} include(s) point up a layer; "
              "see the layers in docs/ARCHITECTURE.md", file=sys.stderr)
        return 1
    print(f"check_layers: no include points up a layer ({sum(1 for _ in sources(root))} files)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
