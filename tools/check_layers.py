#!/usr/bin/env python3
"""Checks the layer graph of the CMake files against the one ARCHITECTURE.md draws.

Every layer may link only the layers its line in ARCHITECTURE.md names, the lines are in an order
where every arrow points down, and only ui links Qt Widgets. Exit 1 with one line per fault.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
faults = []

# The drawn graph: "name ──► a, b, c   (remark)" lines inside the first code block.
text = (root / "ARCHITECTURE.md").read_text(encoding="utf-8")
block = text.split("```\n", 2)[1]
drawn = {}
order = []
for line in block.splitlines():
    m = re.match(r"(\w+)\s+──►\s+([^(]*)", line)
    if not m:
        continue
    name = m.group(1)
    targets = [t.strip() for t in m.group(2).split(",") if t.strip()]
    drawn[name] = {t for t in targets if t != "Qt Core"}
    order.append(name)

rank = {name: i for i, name in enumerate(order)}
for name, targets in drawn.items():
    for t in targets:
        if t not in rank:
            faults.append(f"ARCHITECTURE.md: {name} links {t}, which has no line of its own")
        elif rank[t] <= rank[name]:
            faults.append(f"ARCHITECTURE.md: {name} ──► {t} points up or sideways")

# The built graph.
built = {}
widgets = set()
for cmake in sorted((root / "src").glob("*/CMakeLists.txt")):
    body = cmake.read_text(encoding="utf-8")
    m = re.search(r"vz800_layer\((\w+)(.*?)\)\s*$", body, re.S | re.M)
    if not m:
        continue
    name = m.group(1)
    libs = re.findall(r"\bvz800_(\w+)", m.group(2))
    built[name] = set(libs)
    if "Qt6::Widgets" in m.group(2):
        widgets.add(name)

for name, libs in sorted(built.items()):
    if name not in drawn:
        faults.append(f"src/{name}: a layer ARCHITECTURE.md does not draw")
        continue
    for lib in sorted(libs - drawn[name]):
        faults.append(f"src/{name}/CMakeLists.txt links vz800_{lib}, not drawn in ARCHITECTURE.md")
for name in sorted(set(drawn) - set(built)):
    faults.append(f"ARCHITECTURE.md draws {name}, which src/ does not have")
for name in sorted(widgets - {"ui"}):
    faults.append(f"src/{name} links Qt Widgets; only ui may")

for f in faults:
    print(f)
sys.exit(1 if faults else 0)
