#!/usr/bin/env bash
# Builds the browser game (scripts/web.sh) and plays it in Debian's Chromium: tests/web/play.mjs
# with puppeteer-core from the npm registry (installed from the lockfile into tests/web; it never
# downloads a browser of its own). Prints the page's transfer size and first-frame time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh
export PUPPETEER_SKIP_DOWNLOAD=1
if [ ! -d tests/web/node_modules/puppeteer-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
node tests/web/play.mjs build/web build/web-test
