#!/usr/bin/env python3
"""Prints which folder includes which (folder -> folder: number of includes), reports every
cycle among the program's folders and every include from platform/ or core/ into a folder
above them, and exits with 1 when there is either. The subfolders of core/ are one folder
here (one library); how they include each other is printed after, and a cycle among them
fails too.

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
show_files = "--files" in sys.argv


def includes():
    """(file, included file) for every include of a file of the program."""
    for name in program_folders:
        for source in sorted((top / name).rglob("*")):
            if source.suffix not in (".cpp", ".h"):
                continue
            relative = source.relative_to(top).as_posix()
            for included in include.findall(source.read_text(encoding="utf-8")):
                if (top / included).is_file():
                    yield relative, included


def graph(pairs, node_of):
    """(from, to) -> [(file, included)] for the includes that cross nodes."""
    edges = {}
    for relative, included in pairs:
        here, there = node_of(relative), node_of(included)
        if here is not None and there is not None and here != there:
            edges.setdefault((here, there), []).append((relative, included))
    return edges


def show(edges, indent=""):
    for (here, there), uses in sorted(edges.items()):
        print(f"{indent}{here} -> {there}: {len(uses)}")
        if show_files:
            for relative, included in uses:
                print(f"{indent}    {relative} -> {included}")


def cycles(edges):
    """The strongly connected components of more than one node (Tarjan), as text."""
    after = {}
    for here, there in edges:
        after.setdefault(here, set()).add(there)
        after.setdefault(there, set())
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for next_node in sorted(after[node]):
            if next_node not in index:
                visit(next_node)
                low[node] = min(low[node], low[next_node])
            elif next_node in on_stack:
                low[node] = min(low[node], index[next_node])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                inside = [f"{a} -> {b}" for (a, b) in sorted(edges)
                          if a in component and b in component]
                found.append(", ".join(sorted(component)) + ": " + "; ".join(inside))

    for node in sorted(after):
        if node not in index:
            visit(node)
    return found


def top_folder(path):
    return path.split("/")[0]


def core_folder(path):
    folder = str(pathlib.PurePosixPath(path).parent)
    return folder if top_folder(folder) == "core" else None


pairs = list(includes())
folders = graph(pairs, top_folder)
show(folders)
# The layers at the bottom: platform/ includes only itself, the core only itself and platform/.
layer = {"platform": 0, "core": 1}
upward = [(a, b) for (a, b) in sorted(folders) if layer.get(b, 2) > layer.get(a, 2)]
for here, there in upward:
    print(f"upward include: {here} -> {there}")
folder_cycles = cycles(folders)
for cycle in folder_cycles:
    print(f"cycle among {cycle}")

core_edges = graph(pairs, core_folder)
print("inside core/:")
show(core_edges, "  ")
core_cycles = cycles(core_edges)
for cycle in core_cycles:
    print(f"  cycle among {cycle}")

if folder_cycles or upward or core_cycles:
    sys.exit(1)
print("no cycle")
