#!/usr/bin/env bash
# Checks the links of README.md and docs/, the folder graph of the includes and the C++
# formatting, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test.
# Any sanitizer report fails the run. Then builds the browser game and plays it in Chromium
# (scripts/web-test.sh); QUARN_SKIP_WEB=1 leaves that out. Last it builds the Debian package and
# checks it unpacked (scripts/package.sh --test); QUARN_SKIP_PACKAGE=1 leaves that out.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
python3 scripts/check-doc-links.py  # every relative link and #anchor in README.md and docs/*.md
python3 scripts/check-includes.py  # every #include under game/ and engine/ points down the folder graph
bash scripts/check-format.sh  # every C++ file as .clang-format writes it
build="${QUARN_TEST_BUILD:-build/test}"
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARN_SANITIZE=ON -DQUARN_WERROR="$werror"
jobs="$(nproc)"
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
[ -n "${QUARN_SKIP_WEB:-}" ] || bash scripts/web-test.sh
[ -n "${QUARN_SKIP_PACKAGE:-}" ] || bash scripts/package.sh --test
