#!/usr/bin/env bash
# Builds the Debian package build/package/quarn-blocks_<version>_<arch>.deb with debhelper
# (debian/), from a copy of this tree (so dpkg-buildpackage's files never land beside it), in
# Release without the tests. With --test it then checks what it built: unpacked with dpkg -x into a
# temporary root with no source tree around, the game prints its version and commit and draws a
# headless frame from its installed resources, its window carries the desktop entry's class,
# and lintian (no error, no warning), desktop-file-validate and appstreamcli validate pass.
# Installs what it needs with apt-get as root (otherwise prints the command).
# Usage: scripts/package.sh [--test]
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
test=0
case "${1:-}" in
  "") ;;
  --test) test=1 ;;
  *) echo "package.sh: unknown argument '$1' (usage: scripts/package.sh [--test])" >&2; exit 2 ;;
esac
bash scripts/deps.sh package

# One version everywhere: the project's, and the newest entry of each list of releases.
version="$(sed -n 's/^project(Quarn VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)"
[ -n "$version" ] || { echo "package.sh: no version in CMakeLists.txt's project()" >&2; exit 1; }
for said in "debian/changelog:$(dpkg-parsechangelog -S Version)" \
            "packaging/quarn.metainfo.xml.in:$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' packaging/quarn.metainfo.xml.in | head -1)" \
            "CHANGELOG.md:$(sed -n 's/^## \[\([0-9][0-9.]*\)\].*/\1/p' CHANGELOG.md | head -1)"; do
  [ "${said#*:}" = "$version" ] || { echo "package.sh: ${said%%:*} says version '${said#*:}', CMakeLists.txt $version" >&2; exit 1; }
done
homepage="$(sed -n 's/^set(QUARN_HOMEPAGE "\(.*\)")$/\1/p' packaging/Project.cmake)"
grep -qx "Homepage: $homepage" debian/control || { echo "package.sh: debian/control's Homepage is not $homepage" >&2; exit 1; }

# The commit, as cmake/Version.cmake names it in a git tree (the copy below has no git).
commit="unknown"
if short="$(git rev-parse --short=12 HEAD 2>/dev/null)"; then
  commit="$short"
  [ -z "$(git status --porcelain --untracked-files=no)" ] || commit="$commit-dirty"
fi

work="$(mktemp -d /tmp/quarn-package.XXXXXX)"
trap 'rm -rf "$work"' EXIT
source="$work/quarn-blocks-$version"
mkdir -p "$source"
# The tree as it is now, committed or not, without what git ignores (build folders).
git ls-files -z --cached --others --exclude-standard |
  while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  tar --null -T - -cf - | tar -xf - -C "$source"
jobs="${QUARN_PACKAGE_JOBS:-$(nproc)}"
# The test's package is only unpacked and checked, never shipped: no debug information, which
# is most of the compile time and is stripped out of the package anyway (there is no -dbgsym).
[ "$test" = 1 ] && export DEB_CXXFLAGS_APPEND="-g0"
echo "Building the package quarn-blocks $version (commit $commit) with $jobs jobs"
start=$(date +%s)
werror=OFF
[ -n "${CI:-}" ] && werror=ON  # in CI, warnings are errors here as in every build
(cd "$source" && QUARN_COMMIT="$commit" QUARN_WERROR="$werror" DEB_BUILD_OPTIONS="nocheck noddebs parallel=$jobs" \
  dpkg-buildpackage -b -us -uc > "$work/build.log" 2>&1) || { tail -60 "$work/build.log"; exit 1; }
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
deb="quarn-blocks_${version}_${arch}.deb"
mkdir -p build/package
cp "$work/$deb" build/package/
echo "Built build/package/$deb ($(du -h "build/package/$deb" | cut -f1)) in $(( $(date +%s) - start )) s"
[ "$test" = 1 ] || exit 0

# --- what the package holds, away from the source tree ---
changes="$work/quarn-blocks_${version}_${arch}.changes"
rm -rf "$source"
installed="$work/root"
dpkg -x "build/package/$deb" "$installed"
cd "$work"
fail() { echo "package test: FAILED: $*" >&2; exit 1; }
said="$("$installed/usr/games/quarn" --version)"
[ "$said" = "quarn $version (commit $commit)" ] || fail "quarn --version says '$said', not 'quarn $version (commit $commit)'"
"$installed/usr/games/quarn" --headless --frames 1 --screenshot "$work/shot.png" --data-dir "$work/data" 2> "$work/run.log" ||
  { cat "$work/run.log"; fail "the unpacked game did not run"; }
grep -q "Resources from $installed/usr/share/quarn (installed beside the binary)" "$work/run.log" ||
  { cat "$work/run.log"; fail "the unpacked game did not take its resources from beside its binary"; }
[ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "no screenshot from the unpacked game"
app_id="$(sed -n 's/^set(QUARN_APP_ID "\(.*\)")$/\1/p' "$root/packaging/Project.cmake")"
entry="$installed/usr/share/applications/$app_id.desktop"
desktop-file-validate "$entry" || fail "desktop-file-validate"
appstreamcli validate --no-net "$installed/usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
for size in 16 48 256; do
  [ -s "$installed/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" ] || fail "no ${size}px icon"
done
lintian --fail-on error,warning "$changes" || fail "lintian"
# The window's class is the one the desktop entry names, so the desktop finds its icon and name.
if command -v Xvfb > /dev/null && command -v xdotool > /dev/null && command -v xprop > /dev/null; then
  wm_class="$(sed -n 's/^StartupWMClass=//p' "$entry")"
  # A free display of its own: Xvfb picks the number and writes it to the file.
  Xvfb -displayfd 3 -screen 0 720x1280x24 3> "$work/display" > /dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
  display=":$(head -1 "$work/display")"
  SDL_AUDIODRIVER=dummy DISPLAY="$display" "$installed/usr/games/quarn" --data-dir "$work/window" 2> "$work/window.log" &
  game=$!
  window=""
  for _ in $(seq 100); do
    window="$(DISPLAY="$display" xdotool search --name 'Quarn Blocks' 2> /dev/null | head -1)" && [ -n "$window" ] && break
    sleep 0.1
  done
  seen="$( [ -n "$window" ] && DISPLAY="$display" xprop -id "$window" WM_CLASS || true)"
  kill "$game" 2> /dev/null || true
  wait "$game" 2> /dev/null || true
  kill "$xvfb" 2> /dev/null || true
  [ "$seen" = "WM_CLASS(STRING) = \"$wm_class\", \"$wm_class\"" ] || { cat "$work/window.log"; fail "the window's class is '$seen', not $wm_class"; }
fi
echo "package test: passed ($deb: version, commit, installed resources, window class, lintian, desktop entry, metainfo)"
