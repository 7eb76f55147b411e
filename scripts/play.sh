#!/usr/bin/env bash
# Builds an optimised game and starts it. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh build
build="${QUARN_PLAY_BUILD:-build/release}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARN_TESTS=OFF -DQUARN_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
exec "$build/quarn" "$@"
