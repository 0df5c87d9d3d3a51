#!/usr/bin/env python3
"""Prints which folder includes which (folder -> folder: number of includes) and reports
every cycle among folders. Exits with 1 when there is a cycle.

    ./scripts/include-graph.py            # the graph and its cycles
    ./scripts/include-graph.py --files    # also every include that crosses folders
"""
import pathlib
import re
import sys

top = pathlib.Path(__file__).resolve().parent.parent
program_folders = ("platform", "core", "mainwindow", "rosters", "conditions", "seatchange",
                   "results", "info")
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path):
    return str(pathlib.PurePosixPath(path).parent)


edges = {}  # (from, to) -> [(file, included)]
sources = [p for name in program_folders for p in sorted((top / name).rglob("*"))
           if p.suffix in (".cpp", ".h")]
for source in sources:
    relative = source.relative_to(top).as_posix()
    for included in include.findall(source.read_text(encoding="utf-8")):
        if not (top / included).is_file():
            continue
        here, there = folder_of(relative), folder_of(included)
        if here != there:
            edges.setdefault((here, there), []).append((relative, included))

for (here, there), uses in sorted(edges.items()):
    print(f"{here} -> {there}: {len(uses)}")
    if "--files" in sys.argv:
        for relative, included in uses:
            print(f"    {relative} -> {included}")

# Cycles: strongly connected components of more than one folder (Tarjan).
graph = {}
for here, there in edges:
    graph.setdefault(here, set()).add(there)
    graph.setdefault(there, set())
index, low, stack, on_stack, components = {}, {}, [], set(), []


def visit(node):
    index[node] = low[node] = len(index)
    stack.append(node)
    on_stack.add(node)
    for after in sorted(graph[node]):
        if after not in index:
            visit(after)
            low[node] = min(low[node], low[after])
        elif after in on_stack:
            low[node] = min(low[node], index[after])
    if low[node] == index[node]:
        component = []
        while True:
            member = stack.pop()
            on_stack.discard(member)
            component.append(member)
            if member == node:
                break
        if len(component) > 1:
            components.append(sorted(component))


for node in sorted(graph):
    if node not in index:
        visit(node)

if components:
    for component in components:
        inside = [f"{a} -> {b}" for (a, b) in sorted(edges) if a in component and b in component]
        print("cycle among " + ", ".join(component) + ": " + "; ".join(inside))
    sys.exit(1)
print("no cycle")
