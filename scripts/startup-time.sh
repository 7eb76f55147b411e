#!/usr/bin/env bash
# Start-up to the first frame: starts the game RUNS times and reads the time of its first frame
# from its log ("First frame N ms after start"), headless and in a real window under Xvfb, on a
# fresh data directory each time ("first launch": everything painted) and on one that keeps the
# art a previous run painted ("art kept": every launch after the first). Prints the median of
# each, with the time seen from outside (from before the process starts to the log line).
#   QUARN_BIN      the game (default build/release/quarn)
#   RUNS           runs per case (default 5)
#   STARTUP_CPUS   a CPU list to pin the game to (taskset), e.g. 2-5; empty: not pinned
#   STARTUP_SIZES  window sizes (default "540x960 1080x1920 360x640")
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${QUARN_BIN:-build/release/quarn}"
[ -x "$bin" ] || { echo "startup-time: no game at $bin (build it first: cmake --build build/release)" >&2; exit 1; }
export QUARN_BIN="$bin" RUNS="${RUNS:-5}" STARTUP_CPUS="${STARTUP_CPUS:-}" STARTUP_SIZES="${STARTUP_SIZES:-540x960 1080x1920 360x640}"

display=""
if command -v Xvfb >/dev/null; then
    for n in $(seq 90 140); do
        if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
    done
fi
xvfb=""
if [ -n "$display" ]; then
    Xvfb "$display" -screen 0 2200x2200x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null' EXIT
    sleep 1
fi
export STARTUP_DISPLAY="$display"

python3 - <<'PY'
import os, re, shutil, statistics, subprocess, tempfile, time

binary = os.environ["QUARN_BIN"]
runs = int(os.environ["RUNS"])
pin = ["taskset", "-c", os.environ["STARTUP_CPUS"]] if os.environ["STARTUP_CPUS"] else []
display = os.environ["STARTUP_DISPLAY"]
line = re.compile(rb"First frame (\d+) ms after start")

def once(args, env, kept=None):
    data = tempfile.mkdtemp()
    if kept:
        shutil.copytree(kept, os.path.join(data, "art-cache"))
    try:
        start = time.monotonic()
        p = subprocess.Popen(pin + [binary, "--data-dir", data, "--seed", "7"] + args, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, env=env)
        inside = outside = None
        for raw in p.stderr:
            m = line.search(raw)
            if m:
                outside = (time.monotonic() - start) * 1000
                inside = int(m.group(1))
                break
        if "--headless" not in args:
            p.terminate()
        p.stderr.read()
        p.wait(timeout=60)
        return inside, outside
    finally:
        shutil.rmtree(data, ignore_errors=True)

def case(name, args, env, kept=None):
    got = [once(args, env, kept) for _ in range(runs)]
    got = [g for g in got if g[0] is not None]
    if not got:
        print(f"{name:36s} no first-frame line in the log")
        return
    print(f"{name:36s} first frame {statistics.median(g[0] for g in got):6.0f} ms after start"
          f" (from outside {statistics.median(g[1] for g in got):6.0f} ms), median of {len(got)}")

env = dict(os.environ, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
# The art one run keeps, for the "art kept" cases.
keeper = tempfile.mkdtemp()
subprocess.run([binary, "--headless", "--frames", "3", "--data-dir", keeper], env=env, stdout=subprocess.DEVNULL,
               stderr=subprocess.DEVNULL, check=False)
kept = os.path.join(keeper, "art-cache")
sizes = os.environ["STARTUP_SIZES"].split()
for size in sizes:
    case(f"headless {size} first launch", ["--headless", "--frames", "3", "--size", size], env)
for size in sizes:
    case(f"headless {size} art kept", ["--headless", "--frames", "3", "--size", size], env, kept)
if display:
    wenv = dict(env, DISPLAY=display)
    for size in sizes:
        case(f"window {size} first launch", ["--size", size], wenv)
    for size in sizes:
        case(f"window {size} art kept", ["--size", size], wenv, kept)
else:
    print("window: skipped (no Xvfb)")
shutil.rmtree(keeper, ignore_errors=True)
PY
