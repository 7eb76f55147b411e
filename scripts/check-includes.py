#!/usr/bin/env python3
"""Holds the folder graph: every `#include "..."` under game/ and engine/ must point down.

The graph and the known crossings live in docs/architecture.md, in the fenced block marked
`include-graph`, so the page and the check cannot drift apart. Exits 1 naming each include
that breaks it (file, line, include), each listed crossing that no longer exists, and each
cycle in the graph itself (rooms that may include each other, directly or through others: then
"down" means nothing). `--root DIR` checks another tree (the script's own tests use one).
"""
import argparse
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCES = (".h", ".hpp", ".cpp", ".c", ".inl")


def read_graph(doc):
    text = doc.read_text(encoding="utf-8")
    block = re.search(r"^```include-graph\n(.*?)^```", text, re.S | re.M)
    if not block:
        sys.exit(f"{doc}: no ```include-graph block")
    rooms, crossings = {}, set()
    for n, raw in enumerate(block.group(1).splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        if line.startswith("cross "):
            parts = line.split()
            if len(parts) != 4 or parts[2] != "->":
                sys.exit(f"{doc}: include-graph line {n}: want 'cross FILE -> INCLUDE'")
            crossings.add((parts[1], parts[3]))
            continue
        room, sep, allowed = line.partition(":")
        if not sep:
            sys.exit(f"{doc}: include-graph line {n}: want 'ROOM: ALLOWED ...'")
        rooms[room.strip()] = allowed.split()
    return rooms, crossings


def room_of(path, rooms):
    # The longest room prefix wins, so game/rules/ is not taken for game/.
    best = None
    for room in rooms:
        if path.startswith(room) and (best is None or len(room) > len(best)):
            best = room
    return best


def reaches(prefix, room):
    # An allowed prefix reaches a room when one folder holds the other (engine/core/ is in engine/).
    return room.startswith(prefix) or prefix.startswith(room)


def find_cycles(rooms):
    """Each cycle of rooms that may include each other, as a list from a room back to itself."""
    edges = {a: sorted(b for b in rooms if b != a and any(reaches(p, b) for p in allowed))
             for a, allowed in rooms.items()}
    cycles, done, path = [], set(), []

    def walk(room):
        if room in path:
            cycle = path[path.index(room):] + [room]
            if not any(set(cycle) == set(c) for c in cycles):
                cycles.append(cycle)
            return
        if room in done:
            return
        path.append(room)
        for nxt in edges[room]:
            walk(nxt)
        path.pop()
        done.add(room)

    for room in sorted(rooms):
        walk(room)
    return cycles


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", type=Path, default=ROOT, help="the tree to check (default: this one)")
    root = parser.parse_args(argv).root.resolve()
    rooms, crossings = read_graph(root / "docs" / "architecture.md")
    errors, seen = [], set()
    for cycle in find_cycles(rooms):
        errors.append("the include graph has a cycle: " + " -> ".join(cycle))
    for top in ("game", "engine"):
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            rel = path.relative_to(root).as_posix()
            room = room_of(rel, rooms)
            if room is None:
                errors.append(f"{rel}: its folder has no row in the include graph")
                continue
            allowed = [room] + rooms[room]
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for n, line in enumerate(lines, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                inc = m.group(1)
                if not inc.startswith(("game/", "engine/")):
                    continue
                if any(inc.startswith(a) for a in allowed):
                    continue
                if (rel, inc) in crossings:
                    seen.add((rel, inc))
                    continue
                errors.append(f'{rel}:{n}: #include "{inc}" reaches up from {room}')
    for rel, inc in sorted(crossings - seen):
        errors.append(f"known crossing {rel} -> {inc} is gone: take it off the list")
    for e in errors:
        print(e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main())
