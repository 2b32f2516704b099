#!/usr/bin/env python3
"""The include graph of tools/: no circle, and each folder below those it may not include.

A unit is a header and its source taken as one (tools/dump/Dump.h and
tools/dump/Dump.cpp); a unit depends on another when one of its files
includes one of the other's by its path from the project's root. The graph
of these dependencies must have no cycle, direct or around a circle: each
set of units that reach each other is printed with one circle through
them, and the exit status is 1.

Besides, a folder includes nothing of the folders that FORBIDDEN names for
it: the dump's code nothing of the programs above it, neither it nor
feldinfo nor the kit anything of the plug-in's (feldinfo loads the plug-in
and asks it through the host's interface alone).

    IncludeGraph.py ROOT FOLDER   the graph of ROOT/FOLDER (tools)
    IncludeGraph.py --self-test   the check against small trees made here
"""

import pathlib
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SUFFIXES = (".h", ".cpp")
PLUGIN = ("plugin/", "feldinfo/", "tables/", "data/")
FORBIDDEN = {
    "tools/cli/": PLUGIN + ("tools/dump/", "tools/feldinfo_cli/", "tools/feldpflege_cli/"),
    "tools/dump/": PLUGIN + ("tools/feldinfo_cli/", "tools/feldpflege_cli/"),
    "tools/feldinfo_cli/": PLUGIN + ("tools/feldpflege_cli/",),
}


def unit_of(path):
    """The unit of a file by its path from the root: the path without its suffix."""
    return path.rsplit(".", 1)[0]


def includes(root, folder):
    """[(file, the path it includes)] of every file under `folder`, paths from the root."""
    found = []
    base = pathlib.Path(root)
    for file in sorted((base / folder).rglob("*")):
        if file.suffix not in SUFFIXES or not file.is_file():
            continue
        name = file.relative_to(base).as_posix()
        for included in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
            found.append((name, included))
        if not found or found[-1][0] != name:
            found.append((name, None))
    return found


def forbidden_includes(root, folder):
    """["FILE includes PATH", ...] for each include that FORBIDDEN refuses."""
    found = []
    for name, included in includes(root, folder):
        for source, refused in FORBIDDEN.items():
            if included and name.startswith(source) and included.startswith(refused):
                found.append("%s includes %s" % (name, included))
    return found


def include_graph(root, folder):
    """{unit: set of units of `folder` that it includes}."""
    graph = {}
    for name, included in includes(root, folder):
        unit = unit_of(name)
        edges = graph.setdefault(unit, set())
        if included:
            if included.startswith(folder + "/") and included.endswith(SUFFIXES):
                other = unit_of(included)
                if other != unit:
                    edges.add(other)
    return graph


def cycles(graph):
    """The strongly connected components of more than one unit, each as
    (its units sorted, a circle through some of them) (Tarjan's algorithm)."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for succ in sorted(graph.get(node, ())):
            if succ not in index:
                visit(succ)
                low[node] = min(low[node], low[succ])
            elif succ in on_stack:
                low[node] = min(low[node], index[succ])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                component.sort()
                found.append((component, circle(graph, component)))

    sys.setrecursionlimit(max(1000, 4 * len(graph) + 100))
    for start in sorted(graph):
        if start not in index:
            visit(start)
    return found


def circle(graph, component):
    """A path through the component from its first unit back to it."""
    members = set(component)
    start = component[0]
    # Breadth-first from start back to start, within the component.
    previous = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for succ in sorted(graph.get(node, ())):
            if succ not in members:
                continue
            if succ == start:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if succ not in previous:
                previous[succ] = node
                queue.append(succ)
    return component + [start]


def check(root, folder):
    graph = include_graph(root, folder)
    found = cycles(graph)
    for members, units in found:
        print("include cycle among %s; for one: %s" % (", ".join(members), " -> ".join(units)))
    refused = forbidden_includes(root, folder)
    for line in refused:
        print("not below: " + line)
    return 1 if found or refused else 0


def self_test():
    """A circle of three units is found, an include of a unit's own header
    is no cycle, and a tree without a circle passes."""
    with tempfile.TemporaryDirectory() as scratch:
        tree = pathlib.Path(scratch)
        files = {
            "tools/a/A.h": '#include "tools/b/B.h"\n',
            "tools/a/A.cpp": '#include "tools/a/A.h"\n',
            "tools/b/B.h": "",
            "tools/b/B.cpp": '#include "tools/b/B.h"\n#  include "tools/c/C.h"\n',
            "tools/c/C.h": "#include <vector>\n",
            "tools/c/C.cpp": '#include "tools/c/C.h"\n#include "host/X.h"\n',
        }
        for name, text in files.items():
            (tree / name).parent.mkdir(parents=True, exist_ok=True)
            (tree / name).write_text(text)
        if cycles(include_graph(tree, "tools")):
            print("self-test: a tree without a circle was taken for one")
            return 1
        (tree / "tools/c/C.cpp").write_text('#include "tools/c/C.h"\n#include "tools/a/A.h"\n')
        found = cycles(include_graph(tree, "tools"))
        units = ["tools/a/A", "tools/b/B", "tools/c/C"]
        expected = [(units, units + ["tools/a/A"])]
        if found != expected:
            print("self-test: found %r, expected %r" % (found, expected))
            return 1
        (tree / "tools/dump").mkdir()
        (tree / "tools/dump/D.cpp").write_text('#include "tools/feldinfo_cli/F.h"\n#include "data/L.h"\n')
        refused = forbidden_includes(tree, "tools")
        expected = ["tools/dump/D.cpp includes tools/feldinfo_cli/F.h", "tools/dump/D.cpp includes data/L.h"]
        if refused != expected:
            print("self-test: refused %r, expected %r" % (refused, expected))
            return 1
    return 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--self-test"]:
        sys.exit(self_test())
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(check(sys.argv[1], sys.argv[2]))
