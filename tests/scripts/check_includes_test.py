#!/usr/bin/env python3
"""The folder-graph check (scripts/check-includes.py) on trees built in a scratch folder: a tree
that keeps the graph passes; an include that reaches up, a room with no row, a listed crossing
that is gone and a graph whose rooms may include each other are each refused, by name."""
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent.parent
SCRIPT = REPO / "scripts" / "check-includes.py"

# Two rooms over the engine: high/ may include low/, never the other way.
GRAPH = """\
engine/:    engine/
game/low/:  engine/
game/high/: engine/ game/low/
"""
FILES = {
    "engine/core/Math.h": "#pragma once\n",
    "game/low/Low.h": '#pragma once\n#include "engine/core/Math.h"\n',
    "game/high/High.h": '#pragma once\n#include "game/low/Low.h"\n',
}


def write_tree(root, graph, files):
    doc = root / "docs" / "architecture.md"
    doc.parent.mkdir(parents=True)
    doc.write_text("# Architecture\n\n```include-graph\n" + graph + "```\n", encoding="utf-8")
    for rel, text in files.items():
        path = root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


def run(root):
    done = subprocess.run([sys.executable, str(SCRIPT), "--root", str(root)], capture_output=True, text=True,
                          timeout=60)
    return done.returncode, done.stderr


# name, graph, files added to (or replacing) FILES, what stderr must hold (none: the tree passes)
CASES = [
    ("KeptGraphPasses", GRAPH, {}, []),
    ("IncludeReachingUpIsRefused", GRAPH,
     {"game/low/Low.cpp": '#include "game/low/Low.h"\n\n#include "game/high/High.h"\n'},
     ['game/low/Low.cpp:3: #include "game/high/High.h" reaches up from game/low/']),
    ("ListedCrossingPasses", GRAPH + "cross game/low/Low.cpp -> game/high/High.h\n",
     {"game/low/Low.cpp": '#include "game/high/High.h"\n'}, []),
    ("ListedCrossingThatIsGoneIsRefused", GRAPH + "cross game/low/Low.cpp -> game/high/High.h\n", {},
     ["known crossing game/low/Low.cpp -> game/high/High.h is gone"]),
    ("FolderWithNoRowIsRefused", GRAPH, {"game/other/Other.h": "#pragma once\n"},
     ["game/other/Other.h: its folder has no row in the include graph"]),
    ("TwoRoomsAllowingEachOtherAreRefused", GRAPH.replace("game/low/:  engine/", "game/low/:  engine/ game/high/"), {},
     ["the include graph has a cycle: game/high/ -> game/low/ -> game/high/"]),
    ("CycleThroughThreeRoomsIsRefused",
     GRAPH.replace("game/low/:  engine/", "game/low/:  engine/ game/top/") + "game/top/:  engine/ game/high/\n",
     {}, ["the include graph has a cycle: game/high/ -> game/low/ -> game/top/ -> game/high/"]),
]


class CheckIncludes(unittest.TestCase):
    def test_fixture_trees(self):
        for name, graph, extra, wanted in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                write_tree(Path(tmp), graph, {**FILES, **extra})
                code, err = run(tmp)
                if not wanted:
                    self.assertEqual((code, err), (0, ""))
                    continue
                self.assertEqual(code, 1, err)
                for line in wanted:
                    self.assertIn(line, err)

    def test_backwards_include_planted_in_a_copy_of_this_tree_is_refused(self):
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            for top in ("docs", "game", "engine"):
                shutil.copytree(REPO / top, root / top)
            self.assertEqual(run(root), (0, ""))
            leaf = root / "game" / "rules" / "BitBoard.h"
            leaf.write_text(leaf.read_text(encoding="utf-8") + '#include "game/board/Board.h"\n', encoding="utf-8")
            line = len(leaf.read_text(encoding="utf-8").splitlines())
            code, err = run(root)
            self.assertEqual(code, 1)
            self.assertIn(f'game/rules/BitBoard.h:{line}: #include "game/board/Board.h" reaches up from game/rules/',
                          err)


if __name__ == "__main__":
    unittest.main()
