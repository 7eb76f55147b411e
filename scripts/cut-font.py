#!/usr/bin/env python3
"""Cuts one face of a font collection down to the letters the game can show in a language.

The letters are those of the catalogues' translations (every msgstr of the .po files given),
the shipped languages' own names (read from the source that lists them, so a language menu
draws in every language), less ASCII, which the game's own Latin face draws first. pyftsubset (fonttools) does the cut, keeping
the outlines; the face comes out as an OpenType file the engine's TrueType reader takes.

Usage: cut-font.py --source FILE.ttc --face N --output OUT.otf [--po FILE.po ...] [--names FILE]
"""
import argparse
import ast
import os
import re
import subprocess
import sys
import tempfile

NAME_ENTRY = re.compile(r'\{"([A-Za-z-]+)",\s*"([^"]+)"\}')


def po_translations(path):
    """The texts of every msgstr of a catalogue (its strings joined, escapes read)."""
    texts, current = [], None
    with open(path, encoding="utf-8") as po:
        for raw in po:
            line = raw.strip()
            if line.startswith("#") or not line:
                current = None
                continue
            if line.startswith("msgstr"):
                current = []
                texts.append(current)
                line = line[line.index('"'):] if '"' in line else '""'
            elif line.startswith("msg"):
                current = None
                continue
            if current is not None and line.startswith('"'):
                current.append(ast.literal_eval(line))
    return ["".join(parts) for parts in texts]


def language_names(path):
    with open(path, encoding="utf-8") as source:
        return [name for _, name in NAME_ENTRY.findall(source.read())]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--face", type=int, default=0)
    parser.add_argument("--output", required=True)
    parser.add_argument("--po", action="append", default=[])
    parser.add_argument("--names")
    parser.add_argument("--pyftsubset", default="pyftsubset")
    args = parser.parse_args()

    letters = {" "}
    for po in args.po:
        for text in po_translations(po):
            letters.update(text)
    if args.names:
        for name in language_names(args.names):
            letters.update(name)
    letters = sorted(c for c in letters if c == " " or (c.isprintable() and ord(c) > 0x7E))
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as text_file:
        text_file.write("".join(letters))
    try:
        os.makedirs(os.path.dirname(os.path.abspath(args.output)), exist_ok=True)
        subprocess.run([args.pyftsubset, args.source, f"--font-number={args.face}", f"--text-file={text_file.name}",
                        f"--output-file={args.output}", "--no-hinting", "--layout-features=*", "--notdef-outline",
                        "--name-IDs=*"], check=True)
    finally:
        os.unlink(text_file.name)
    return 0


if __name__ == "__main__":
    sys.exit(main())
