#!/usr/bin/env python3
"""Checks the link graph CMake builds against the one ARCHITECTURE.md draws.

usage: check_layers.py SOURCE_DIR BUILD_DIR [--cmake CMAKE]

The graph is CMake's own: `cmake --graphviz` on the configured build tree, so a link written
anywhere (inside vz800_layer or in a target_link_libraries beside it) counts. The comparison is
of direct links: the layers and the Qt modules each vz800_<layer> target links must be exactly
those its line of the drawing names; other libraries (DCMTK, OpenGL, fbclient) are not drawn.
Besides, the drawing's lines are in an order where every arrow points down, and no layer but ui
and app reaches Qt Widgets, directly or through what it links. Exit 1 with one line per fault.
"""
import argparse
import pathlib
import re
import subprocess
import sys
import tempfile

# The layers that may reach Qt Widgets: the windows and the program that shows them.
WIDGET_LAYERS = {"ui", "app"}
WIDGETS = "Qt6::Widgets"


def qt_target(item):
    """"Qt Gui" as the drawing names it is the imported target Qt6::Gui."""
    return "Qt6::" + item[3:].strip() if item.startswith("Qt ") else None


def read_drawing(text):
    """The "name ──► a, b, Qt X   (remark)" lines of the first code block, in order. A line that
    starts with blanks continues the one above it."""
    block = text.split("```\n", 2)[1]
    drawn, order = {}, []
    for line in block.splitlines():
        m = re.match(r"(\w+)\s+──►\s+([^(]*)", line)
        if m:
            name = m.group(1)
            order.append(name)
            drawn[name] = set()
            items = m.group(2)
        elif order and line[:1].isspace() and line.strip():
            name = order[-1]
            items = line.split("(", 1)[0]
        else:
            continue
        drawn[name] |= {t.strip() for t in items.split(",") if t.strip()}
    return drawn, order


def read_graphviz(dot):
    """Every target's direct links, and which nodes a target depends on without linking them:
    executables (build tools such as moc) and the families whose precompiled headers a layer
    reuses (vz800_pch_*)."""
    shapes = dict(re.findall(r'"node\d+" \[ label = "([^"]+)", shape = (\w+) \];', dot))
    links = {}
    for source, target in re.findall(r"// (\S+) -> (\S+)$", dot, re.M):
        links.setdefault(source, set()).add(target)
    tools = {name for name, shape in shapes.items()
             if shape == "egg" or name.startswith("vz800_pch_")}
    return links, tools


def built_graph(build, cmake):
    with tempfile.TemporaryDirectory() as tmp:
        out = pathlib.Path(tmp) / "graph.dot"
        run = subprocess.run([cmake, f"--graphviz={out}", str(build)], capture_output=True,
                             text=True)
        if run.returncode != 0:
            sys.exit(f"cmake --graphviz failed on {build}:\n{run.stdout}{run.stderr}")
        return read_graphviz(out.read_text(encoding="utf-8"))


def reaches(links, start, goal):
    seen, todo = set(), [start]
    while todo:
        for nxt in links.get(todo.pop(), ()):
            if nxt == goal:
                return True
            if nxt not in seen:
                seen.add(nxt)
                todo.append(nxt)
    return False


def check(source, links, tools):
    faults = []
    drawn, order = read_drawing((source / "ARCHITECTURE.md").read_text(encoding="utf-8"))
    layers = sorted(p.parent.name for p in (source / "src").glob("*/CMakeLists.txt"))

    rank = {name: i for i, name in enumerate(order)}
    for name in order:
        for item in sorted(drawn[name]):
            if qt_target(item):
                continue
            if item not in rank:
                faults.append(f"ARCHITECTURE.md: {name} ──► {item}, which has no line of its own")
            elif rank[item] <= rank[name]:
                faults.append(f"ARCHITECTURE.md: {name} ──► {item} points up or sideways")

    for name in sorted(set(drawn) - set(layers)):
        faults.append(f"ARCHITECTURE.md draws {name}, which src/ does not have")
    for name in layers:
        target = f"vz800_{name}"
        if name not in drawn:
            faults.append(f"src/{name}: a layer ARCHITECTURE.md does not draw")
            continue
        if target not in links and target not in {t for ts in links.values() for t in ts}:
            faults.append(f"src/{name}: CMake builds no target {target}")
            continue
        want = {qt_target(i) or f"vz800_{i}": i for i in drawn[name]}
        have = {t for t in links.get(target, ()) if t.startswith(("vz800_", "Qt6::"))} - tools
        for t in sorted(have - set(want)):
            faults.append(f"{target} links {t}, which ARCHITECTURE.md does not draw")
        for t in sorted(set(want) - have):
            faults.append(f"ARCHITECTURE.md draws {name} ──► {want[t]}, which {target} does not"
                          f" link")
        if name not in WIDGET_LAYERS and reaches(links, target, WIDGETS):
            faults.append(f"{target} reaches {WIDGETS}; only {' and '.join(sorted(WIDGET_LAYERS))}"
                          " may")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("source", type=pathlib.Path, help="the source tree")
    parser.add_argument("build", type=pathlib.Path, help="a build tree configured from it")
    parser.add_argument("--cmake", default="cmake", help="the cmake that configured it")
    args = parser.parse_args()
    if not (args.build / "CMakeCache.txt").is_file():
        sys.exit(f"{args.build} is not a configured build tree")
    links, tools = built_graph(args.build, args.cmake)
    faults = check(args.source, links, tools)
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
