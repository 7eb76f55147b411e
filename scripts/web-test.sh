#!/usr/bin/env bash
# Builds the browser game and its release (scripts/web.sh --dist), unpacks the release's archive
# and plays it in Debian's Chromium, served with the release's own headers (its security policy
# and caching): tests/web/play.mjs with puppeteer-core from the npm registry (installed from the
# lockfile into tests/web; it never downloads a browser of its own). Prints the page's transfer
# size and first-frame time. Then checks that a release made from a changed build renames the
# files that changed, and only those.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --dist
export PUPPETEER_SKIP_DOWNLOAD=1
if [ ! -d tests/web/node_modules/puppeteer-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
work="$(mktemp -d /tmp/quarn-web-test.XXXXXX)"
trap 'rm -rf "$work"' EXIT
archive="$(ls build/web-dist/quarn-blocks-web-*.zip | head -1)"
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$archive" "$work"
release="$(basename "$archive" .zip)"
# The native quarn-sim (QUARN_SIM, else a native build's) prints the daily's first tray for the
# page's daily to match; without one that check is skipped.
sim="${QUARN_SIM:-}"
if [ -z "$sim" ]; then
  for candidate in build/test/quarn-sim build/release/quarn-sim build/*/quarn-sim; do
    if [ -x "$candidate" ]; then sim="$candidate"; break; fi
  done
fi
if [ -n "$sim" ] && [ -x "$sim" ]; then
  QUARN_SIM="$sim"
  export QUARN_SIM
else
  echo "web test: no native quarn-sim (build it, or set QUARN_SIM): the daily's tray is not compared with the native one"
fi
node tests/web/play.mjs "$work/$release" build/web-test

# A second release whose data changed: the data gets a new name, and so does the loader that
# names it; the module and the icons keep theirs.
cp -r build/web "$work/changed"
printf 'x' >> "$work/changed/quarn.data"
version="${release#quarn-blocks-web-}"
python3 scripts/web-dist.py "$work/changed" "$work/changed-dist" "$version" > /dev/null
export LC_ALL=C
names() { (cd "$1" && find . -type f -name '*.[0-9a-f]*.*' | sort); }
unhashed() { sed 's/\.[0-9a-f]\{16\}\././' | sort; }
before="$(names "$work/$release")"
after="$(names "$work/changed-dist/$release")"
differ="$(comm -3 <(echo "$before" | unhashed) <(echo "$after" | unhashed) | wc -l)"
[ "$differ" = 0 ] || { echo "web test: FAILED: the two releases hold different files"; exit 1; }
renamed="$(comm -13 <(echo "$before") <(echo "$after") | unhashed | tr '\n' ' ')"
[ "$renamed" = "./quarn.data ./quarn.js " ] || { echo "web test: FAILED: a changed data file renamed '$renamed', not the data and its loader"; exit 1; }
echo "web test: a release with changed data renames only the data and the loader that names it"
