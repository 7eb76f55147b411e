#!/usr/bin/env bash
# Builds the benchmarks optimised (no sanitizers) and runs them. Extra arguments go to Google Benchmark.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
build="${QUARN_BENCH_BUILD:-build/bench}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARN_TESTS=OFF -DQUARN_BENCH=ON
cmake --build "$build" -j "$(nproc)" --target quarn_bench
exec "$build/bench/quarn_bench" "$@"
