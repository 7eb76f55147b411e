#!/usr/bin/env bash
# Makes docs/patterns.png (the play screen with Patterns on: a saved board holding all eight
# piece colours, some with stars) and docs/patterns-vision.png (that board under normal vision
# and simulated protanopia, deuteranopia and tritanopia: the Machado, Oliveira and Fernandes
# 2009 matrices at full severity, applied in linear RGB). Needs a built game and ImageMagick.
# Usage: scripts/patterns-pictures.sh [BUILD_DIR] (default build/test)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/test}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

board="$(python3 - <<'PY'
import json
grid = []
for y in range(1, 10):
    for x in range(10):
        if x == (y * 3) % 10:
            continue  # a gap in every row, so nothing is about to clear
        grid.append({"coordX": x, "coordY": y, "type": (x + y) % 8 + 1, "containStar": (x * 7 + y * 3) % 17 == 0})
print(json.dumps({"grid": grid}, separators=(",", ":")))
PY
)"
printf 'until-playing\nwait 1\npatterns on\nscreenshot %s/on.png\n' "$work" > "$work/script.txt"
ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy "$build/quarn" --headless --seed 3 --data-dir "$work/data" \
  --pref prefs_shown_tutorial:int=1 --pref "prefs_board_saved_data:text=$board" --script "$work/script.txt" \
  > "$work/log" 2>&1 || { cat "$work/log"; exit 1; }

/usr/bin/convert "$work/on.png" -crop 540x730+0+170 +repage -resize 80% -strip docs/patterns.png
/usr/bin/convert "$work/on.png" -crop 500x500+20+180 +repage "$work/normal.png"
simulate() {
  /usr/bin/convert "$work/normal.png" -colorspace RGB -color-matrix "$2" -colorspace sRGB "$work/$1.png"
}
simulate protanopia "0.152286 1.052583 -0.204868 0.114503 0.786281 0.099216 -0.003882 -0.048116 1.051998"
simulate deuteranopia "0.367322 0.860646 -0.227968 0.280085 0.672501 0.047413 -0.011820 0.042940 0.968881"
simulate tritanopia "1.255528 -0.076749 -0.178779 -0.078411 0.930809 0.147602 0.004733 0.691367 0.303900"
/usr/bin/montage -label normal "$work/normal.png" -label protanopia "$work/protanopia.png" \
  -label deuteranopia "$work/deuteranopia.png" -label tritanopia "$work/tritanopia.png" \
  -tile 4x1 -geometry 220x220+5+5 -background '#252a80' -fill white -pointsize 15 "$work/vision.png"
/usr/bin/convert "$work/vision.png" -colors 255 -strip PNG8:docs/patterns-vision.png
echo "wrote docs/patterns.png and docs/patterns-vision.png"
