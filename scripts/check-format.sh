#!/usr/bin/env bash
# Fails naming every C++ file that differs from what .clang-format makes of it.
# --fix formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.hpp' '*.inl' 2>/dev/null || find apps bench engine game tests \( -name '*.cpp' -o -name '*.h' \))
if [ "${1:-}" = --fix ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 40 clang-format -i
  exit 0
fi
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" > /dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  printf '%s: not formatted (scripts/check-format.sh --fix)\n' "${bad[@]}" >&2
  exit 1
fi
