#!/usr/bin/env bash
# What a still screen costs: runs the game in a real window under Xvfb (software rendering, as
# on any machine without a GPU), lets it reach an untouched board, then samples the process's
# CPU time and memory over a few seconds. Prints "Idle CPU: X % of a core" and the memory.
#   QUARN_BIN      the game (default build/release/quarn)
#   IDLE_SETTLE    seconds to wait for the board (default 8)
#   IDLE_SECONDS   seconds sampled (default 5)
#   IDLE_CPU       a CPU list to pin the game to (taskset), e.g. 3; empty: not pinned
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${QUARN_BIN:-build/release/quarn}"
settle="${IDLE_SETTLE:-8}"
seconds="${IDLE_SECONDS:-5}"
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
    "${pin[@]}" "$bin" --data-dir "$data" --seed 7 --pref prefs_shown_tutorial:int=1 >"$log" 2>&1 &
game=$!
sleep "$settle"
kill -0 "$game" 2>/dev/null || { echo "idle-cpu: the game stopped:" >&2; cat "$log" >&2; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz="$(getconf CLK_TCK)"
before="$(ticks)"
start="$(date +%s.%N)"
sleep "$seconds"
after="$(ticks)"
end="$(date +%s.%N)"
rss_kb="$(awk '/VmRSS/ {print $2}' "/proc/$game/status")"
renderer="$(grep -o '[a-z0-9]* renderer' "$log" | head -1 || true)"
awk -v a="$after" -v b="$before" -v hz="$hz" -v s="$start" -v e="$end" -v rss="$rss_kb" -v r="$renderer" 'BEGIN {
    printf "Idle CPU: %.1f %% of a core over %.1f s, memory %.0f MB (%s)\n", (a - b) / hz / (e - s) * 100, e - s, rss / 1024, r
}'
