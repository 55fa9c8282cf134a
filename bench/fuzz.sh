#!/usr/bin/env bash
# Builds the archive fuzz target (clang, sanitizers) in its own build folder
# and runs it for the given number of seconds, one process, starting from
# small valid archives of every kind that the target itself generates.
#
#   bench/fuzz.sh [SECONDS] [extra libFuzzer flags...]
#
# The corpus grows in BUILD/corpus and is reused by later runs; crashes,
# leaks, timeouts and oversized allocations land in BUILD/findings/.
# BUILD is build-fuzz-bench unless VANTELM_FUZZ_BUILD names another folder.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
build=${VANTELM_FUZZ_BUILD:-build-fuzz-bench}

CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELM_BUILD_TESTS=OFF \
  -DVANTELM_BUILD_FUZZERS=ON >/dev/null
cmake --build "$build" -j2 --target archive_fuzzer

# Each input is written to three files: on a memory file system that costs
# little, on a disk it dominates.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

fuzzer=$build/fuzz/archive_fuzzer
rm -rf "$build/seeds"
"$fuzzer" --make-seeds "$build/seeds"
mkdir -p "$build/corpus" "$build/findings"

# -rss_limit_mb / -malloc_limit_mb: a damaged size must not make the library
# allocate much. -timeout: one input of a few kilobytes that takes seconds hangs.
"$fuzzer" "$build/corpus" "$build/seeds" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=512 -malloc_limit_mb=512 -max_len=8192 \
  -artifact_prefix="$build/findings/" -print_final_stats=1 "$@" 2>&1 | tee "$build/last-run.log"
grep -h '^stat::number_of_executed_units' "$build/last-run.log" || true
