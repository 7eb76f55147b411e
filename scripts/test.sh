#!/usr/bin/env bash
# Checks the links of README.md and docs/, the folder graph of the includes, the C++
# formatting and the language catalogues, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test.
# Any sanitizer report fails the run. Then builds the browser game and plays it in Chromium
# (scripts/web-test.sh); QUARN_SKIP_WEB=1 leaves that out. Last it builds the Debian package and
# checks it unpacked (scripts/package.sh --test); QUARN_SKIP_PACKAGE=1 leaves that out. With CI
# set, warnings are errors in every build, so what ships (the page and the package) builds with
# -Werror too.
# Each phase ends with a line "== <phase>: N s, CPU M s": its wall time, and the user and system
# time of the commands it ran (what it costs even on a busy machine).
set -euo pipefail
cd "$(dirname "$0")/.."
times_file="$(mktemp)"
trap 'rm -f "$times_file"' EXIT
phase_start=$SECONDS
phase_cpu=0
phase() {
  # `times` in this shell (not a subshell): its second line is the finished commands' user and
  # system time, as "1m2.345s 0m6.789s".
  times > "$times_file"
  local cpu
  cpu=$(tail -n 1 "$times_file" | awk '{ n = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); n += p[1] * 60 + p[2] } printf "%d", n }')
  echo "== $1: $((SECONDS - phase_start)) s, CPU $((cpu - phase_cpu)) s"
  phase_start=$SECONDS
  phase_cpu=$cpu
}
bash scripts/deps.sh test
python3 scripts/check-doc-links.py  # every relative link and #anchor in README.md and docs/*.md
python3 scripts/check-includes.py  # every #include under game/ and engine/ points down the folder graph
bash scripts/check-format.sh  # every C++ file as .clang-format writes it
bash scripts/update-po.sh --check  # the text template is current and every catalogue complete
phase "packages and checks"
build="${QUARN_TEST_BUILD:-build/test}"
werror=OFF
[ -n "${CI:-}" ] && werror=ON
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARN_SANITIZE=ON -DQUARN_WERROR="$werror"
jobs="$(nproc)"
cmake --build "$build" -j "$jobs"
phase "sanitizer build"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300
phase "tests"
if [ -z "${QUARN_SKIP_WEB:-}" ]; then
  bash scripts/web-test.sh
  phase "browser build and test"
fi
if [ -z "${QUARN_SKIP_PACKAGE:-}" ]; then
  bash scripts/package.sh --test
  phase "package build and test"
fi
