#!/usr/bin/env python3
"""Fails when a translation does not keep its English text's {placeholders}.

The game fills "{n}", "{date}" and the like into the translated text (Quarn::Format), so a
translation that drops, misspells or adds one would show a raw brace or lose the number; msgfmt
does not know this format. Usage: check-placeholders.py CATALOGUE.po...
"""
import re
import sys

PLACEHOLDER = re.compile(r"\{[a-z]+\}")
UNQUOTE = {"\\n": "\n", '\\"': '"', "\\t": "\t", "\\\\": "\\"}


def unquote(text):
    return re.sub(r'\\[n"t\\]', lambda m: UNQUOTE[m.group(0)], text)


def entries(path):
    """Each entry of a catalogue as a dict from keyword (msgid, msgstr[0], ...) to its text."""
    entry, key = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("#~"):
                continue
            m = re.match(r'^(msgctxt|msgid|msgid_plural|msgstr(?:\[\d+\])?) "(.*)"$', line)
            if m:
                if m.group(1) in ("msgctxt", "msgid") and "msgstr" in "".join(entry):
                    yield entry
                    entry = {}
                key = m.group(1)
                entry[key] = unquote(m.group(2))
            elif line.startswith('"') and key:
                entry[key] += unquote(line[1:-1])
    if entry:
        yield entry


def main(paths):
    failed = False
    for path in paths:
        for entry in entries(path):
            english = entry.get("msgid", "")
            if not english:
                continue  # the header
            wanted = sorted(PLACEHOLDER.findall(english))
            for key, text in entry.items():
                if not key.startswith("msgstr") or not text:
                    continue
                found = sorted(PLACEHOLDER.findall(text))
                if found != wanted or text.count("{") != text.count("}"):
                    print(f"error: {path}: {english!r}: {key} has {found}, the English {wanted}", file=sys.stderr)
                    failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
