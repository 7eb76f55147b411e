#!/usr/bin/env bash
# Extracts every player text of the game (the Tr, TrN, TrC and TrNoop calls under game/) into
# resources/locale/quarn.pot and merges it into each language's catalogue there, so a
# translator sees the new texts (untranslated) and the changed ones (fuzzy).
# With --check it writes nothing and fails when the template is not what the sources give (a
# new text is not in it yet) or when a catalogue misses a text, holds a fuzzy or untranslated
# one, does not pass msgfmt --check (formats, headers, plural forms) or loses a {placeholder}.
# Usage: scripts/update-po.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
locale=resources/locale
pot="$locale/quarn.pot"
check=0
[ "${1:-}" = --check ] && check=1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Locations name the file only: a line moved elsewhere in a file changes nothing here.
git ls-files -- 'game/*.cpp' 'game/*.h' | LC_ALL=C sort > "$work/sources"
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=Tr --keyword=TrN:1,2 --keyword=TrC:1c,2 \
  --keyword=TrNoop --add-comments=TRANSLATORS: --add-location=file --package-name="Quarn Blocks" \
  --msgid-bugs-address="packaging@quarnblocks.org" --files-from="$work/sources" --output="$work/quarn.pot"
# The creation date changes on every run; the template is current when the rest is the same.
undated() { grep -v '^"POT-Creation-Date:' "$1"; }

if [ "$check" = 0 ]; then
  if [ -f "$pot" ] && diff -q <(undated "$pot") <(undated "$work/quarn.pot") > /dev/null; then
    echo "$pot is current"
  else
    cp "$work/quarn.pot" "$pot"
    echo "wrote $pot"
  fi
  for po in $(LC_ALL=C ls "$locale"/*.po 2>/dev/null); do
    msgmerge --quiet --update --backup=none --add-location=file "$po" "$pot"
    msgattrib --no-obsolete --add-location=file --output-file="$po" "$po"
    echo "$po: $(msgfmt --check --statistics --output-file=/dev/null "$po" 2>&1)"
  done
  exit 0
fi

failed=0
if ! diff -u <(undated "$pot") <(undated "$work/quarn.pot") > "$work/pot.diff"; then
  echo "error: $pot is not current with the sources: run scripts/update-po.sh" >&2
  head -n 40 "$work/pot.diff" >&2
  failed=1
fi
for po in $(LC_ALL=C ls "$locale"/*.po 2>/dev/null); do
  if ! stats="$(msgfmt --check --statistics --output-file=/dev/null "$po" 2>&1)"; then
    echo "error: $po: $stats" >&2
    failed=1
  elif echo "$stats" | grep -qE 'untranslated|fuzzy'; then
    echo "error: $po is not complete: $stats" >&2
    failed=1
  fi
  # Every text of the template has its entry (msgcmp also fails on one left out altogether).
  if ! msgcmp "$po" "$pot" 2> "$work/cmp"; then
    echo "error: $po lacks texts of the template:" >&2
    head -n 20 "$work/cmp" >&2
    failed=1
  fi
done
# Each translation keeps the {placeholders} the game fills in.
python3 scripts/check-placeholders.py "$locale"/*.po || failed=1
[ "$failed" = 0 ] && echo "catalogues: the template is current and every catalogue is complete"
exit "$failed"
