#!/usr/bin/env bash
# Builds the game for the browser into build/web/ (index.html, quarn.js, quarn.wasm, quarn.data
# with the resources and fonts, the manifest, its icons and the service worker). Installs what
# it needs with apt-get as root (otherwise prints the command); running it again only rebuilds
# what changed. With --dist it also makes the release: build/web-dist/quarn-blocks-web-VERSION.zip,
# the files named by their content's hash, with the headers to serve them with (HEADERS.md,
# _headers, nginx.conf; scripts/web-dist.py).
# Usage: scripts/web.sh [--dist] [--serve [PORT]]   --serve: then serves build/web on 127.0.0.1
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
serve=0 port=8080 dist=0
while [ $# -gt 0 ]; do
  case "$1" in
    --dist) dist=1 ;;
    --serve) serve=1; if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then port="$2"; shift; fi ;;
    *) echo "web.sh: unknown argument '$1' (usage: scripts/web.sh [--dist] [--serve [PORT]])" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/deps.sh web
# Debian's Emscripten finds its JavaScript modules (acorn) here.
export NODE_PATH=/usr/share/nodejs
objects="${QUARN_WEB_OBJECTS:-build/web-objects}"
site="$root/build/web"
werror=OFF
[ -n "${CI:-}" ] && werror=ON

# The page carries the fonts cut down to the letters and signs a game text can hold (Latin,
# punctuation, arrows, shapes and symbols): a sixth of their size, the same outlines.
fonts="$objects/fonts"
mkdir -p "$fonts"
for face in DejaVuSans DejaVuSans-Bold; do
  source="/usr/share/fonts/truetype/dejavu/$face.ttf"
  if [ ! -s "$fonts/$face.ttf" ] || [ "$source" -nt "$fonts/$face.ttf" ] || [ "$0" -nt "$fonts/$face.ttf" ]; then
    pyftsubset "$source" --output-file="$fonts/$face.ttf" --no-hinting --layout-features='*' \
      --unicodes='U+0020-007E,U+00A0-017F,U+2010-205E,U+20AC,U+2122,U+2190-21FF,U+2212,U+25A0-25FF,U+2600-27BF,U+FFFD'
  fi
done

emcmake cmake -S . -B "$objects" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARN_TESTS=OFF -DQUARN_BENCH=OFF \
  -DQUARN_WERROR="$werror" -DQUARN_WEB_SITE="$site" -DQUARN_FONT_SOURCE="$(cd "$fonts" && pwd)" > "$objects.configure.log" 2>&1 ||
  { cat "$objects.configure.log"; exit 1; }
jobs="${QUARN_WEB_JOBS:-$(( $(nproc) < 3 ? $(nproc) : 3 ))}"
cmake --build "$objects" -j "$jobs"

# The page around the module.
mkdir -p "$site"
cp web/index.html web/sw.js web/manifest.webmanifest "$site/"
# The icons are the game's own art, painted by the module itself under node.
node "$objects/quarn-icons.js" "$site/icons"
# The service worker caches this exact build: its name changes with the files.
version="$(cat "$site"/quarn.js "$site"/quarn.wasm "$site"/quarn.data "$site"/index.html "$site"/manifest.webmanifest | sha256sum | cut -c1-16)"
sed -i "s/@BUILD@/$version/" "$site/sw.js"
echo "Built the browser game in build/web/ ($(du -sh "$site" | cut -f1), build $version)"
if [ "$dist" = 1 ]; then
  # The version this build was made with, as the game itself says it.
  release="$(sed -n 's/.*kAppVersion = "\([0-9.]*\)";/\1/p' "$objects/generated/game/foundation/AppVersion.h")"
  python3 scripts/web-dist.py "$site" "$root/build/web-dist" "$release"
fi

if [ "$serve" = 1 ]; then
  echo "Serving on http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
fi
