#!/usr/bin/env bash
# Lists every function of the tree (programs, libraries, tests, benchmarks,
# fuzzers) longer than 80 lines, with clang-tidy's readability-function-size
# check (Debian's clang-tidy); fails when there is one. Run by hand:
#
#   scripts/check-function-size.sh [LINES]
#
# It configures build-size/ (clang, every target, no build) for the compile
# commands. A TEST body is a function that gtest's macros spell, which clang
# counts as system code: hence --system-headers with every header, and only
# the lines of the tree's own files are kept.
set -euo pipefail
cd "$(dirname "$0")/.."
lines=${1:-80}
CC=clang CXX=clang++ cmake -S . -B build-size -DVANTELM_BUILD_TESTS=ON -DVANTELM_BUILD_BENCHMARKS=ON \
  -DVANTELM_BUILD_FUZZERS=ON -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
tree=$PWD
found=$(find "$tree" \( -path "$tree/build*" -o -path "$tree/.git" \) -prune -o -name '*.cpp' -print0 |
  xargs -0 -P "$(nproc)" -n 4 clang-tidy -p build-size --quiet --system-headers --header-filter='.*' \
    -checks='-*,readability-function-size' \
    -config="{CheckOptions: [{key: readability-function-size.LineThreshold, value: $lines}]}" 2>/dev/null |
  grep "^$tree/[a-z].*: \(warning\|note\|error\):" | sed "s|^$tree/||" | sort -u -t: -k1,1 -k2,2n -k5r || true)
if [ -n "$found" ]; then
  echo "$found"
  exit 1
fi
echo "no function over $lines lines"
