#!/usr/bin/env bash
# What a still screen costs: runs the game in a real window under Xvfb (software rendering, as
# on any machine without a GPU), lets it reach an untouched board, then samples the process's
# CPU time and memory over a few seconds, twice: while the board's decorations still move (the
# chest breathing, within the game's idle time) and once they rest (no touch for 10 s). Prints
# "Idle CPU while the decorations move: X %" and "Idle CPU: X % of a core" with the memory.
# The game starts as a returning player who has answered the consent screen and seen the
# tutorial, so what is sampled is the board in play, not a screen in front of it.
#   QUARN_BIN      the game (default build/release/quarn)
#   IDLE_MOVING_AT seconds after the board is up for the first sample (default 1)
#   IDLE_SETTLE    seconds after the board is up for the resting sample (default 13: the decorations
#                  rest after 10 s without a touch, at the end of their round)
#   IDLE_SECONDS   seconds sampled each time (default 4)
#   IDLE_CPU       a CPU list to pin the game to (taskset), e.g. 3; empty: not pinned
#   IDLE_SHOT      a PNG file: the window as it was when the first sample began (ImageMagick's import)
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${QUARN_BIN:-build/release/quarn}"
moving_at="${IDLE_MOVING_AT:-1}"
settle="${IDLE_SETTLE:-13}"
seconds="${IDLE_SECONDS:-4}"
[ -x "$bin" ] || { echo "idle-cpu: no game at $bin (build it first: cmake --build build/release)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "idle-cpu: needs Xvfb (apt-get install -y xvfb)" >&2; exit 1; }

display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "idle-cpu: no free X display" >&2; exit 1; }
data="$(mktemp -d)"
log="$data/run.log"
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
    kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$data"
}
trap cleanup EXIT
sleep 1

pin=()
[ -n "${IDLE_CPU:-}" ] && pin=(taskset -c "$IDLE_CPU")
DISPLAY="$display" ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
    "${pin[@]}" "$bin" --data-dir "$data" --seed 7 --pref prefs_shown_tutorial:int=1 --pref prefs_ads_consent:int=1 \
    >"$log" 2>&1 &
game=$!
ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz="$(getconf CLK_TCK)"
# Prints the share of a core the game used over the next $seconds seconds, then the seconds.
sample() {
    local before after start end
    before="$(ticks)"
    start="$(date +%s.%N)"
    sleep "$seconds"
    after="$(ticks)"
    end="$(date +%s.%N)"
    awk -v a="$after" -v b="$before" -v hz="$hz" -v s="$start" -v e="$end" \
        'BEGIN { printf "%.1f %.1f\n", (a - b) / hz / (e - s) * 100, e - s }'
}
alive() { kill -0 "$game" 2>/dev/null || { echo "idle-cpu: the game stopped:" >&2; cat "$log" >&2; exit 1; }; }

# The board is up once the match is revealed: a fresh data folder logs its first loading's end.
for _ in $(seq 300); do
    grep -q "first_loading_complete" "$log" && break
    alive
    sleep 0.1
done
grep -q "first_loading_complete" "$log" || { echo "idle-cpu: the board never came up:" >&2; cat "$log" >&2; exit 1; }
sleep "$moving_at"
alive
[ -n "${IDLE_SHOT:-}" ] && DISPLAY="$display" import -window root "$IDLE_SHOT"
read -r moving moving_span < <(sample)
rest=$(awk -v s="$settle" -v m="$moving_at" -v d="$seconds" 'BEGIN { r = s - m - d; print (r > 0 ? r : 0) }')
sleep "$rest"
alive
read -r resting resting_span < <(sample)
rss_kb="$(awk '/VmRSS/ {print $2}' "/proc/$game/status")"
renderer="$(grep -o '[a-z0-9]* renderer' "$log" | head -1 || true)"
printf "Idle CPU while the decorations move: %s %% of a core over %s s (%s s after the board is up)\n" "$moving" "$moving_span" "$moving_at"
awk -v c="$resting" -v span="$resting_span" -v at="$settle" -v rss="$rss_kb" -v r="$renderer" 'BEGIN {
    printf "Idle CPU: %.1f %% of a core over %.1f s (%s s after the board is up, decorations resting), memory %.0f MB (%s)\n", c, span, at, rss / 1024, r
}'
