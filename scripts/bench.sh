#!/usr/bin/env bash
# Builds the benchmarks, the game and the simulator optimised (no sanitizers) and runs the
# benchmarks; extra arguments go to Google Benchmark. Without arguments it then measures
# start-up to the first frame (scripts/startup-time.sh) and what a still screen costs
# (scripts/idle-cpu.sh) too.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
build="${QUARN_BENCH_BUILD:-build/bench}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARN_TESTS=OFF -DQUARN_BENCH=ON
cmake --build "$build" -j "$(nproc)" --target quarn_bench quarn quarn-sim
"$build/bench/quarn_bench" "$@"
[ $# -eq 0 ] || exit 0
echo
echo "Load average: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
QUARN_BIN="$build/quarn" bash scripts/startup-time.sh
QUARN_BIN="$build/quarn" bash scripts/idle-cpu.sh
