#!/usr/bin/env bash
# Installs what is missing, checks the style, builds everything with warnings as
# errors and runs the whole test suite; then builds it again under AddressSanitizer
# and UndefinedBehaviorSanitizer and runs it there, where any report fails.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-format.sh
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELM_BUILD_TESTS=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build -j"$jobs"
if [ -f fuzz/CMakeLists.txt ]; then
  # The fuzz targets are built (with clang) so that they keep compiling; they run by hand.
  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELM_BUILD_TESTS=OFF \
    -DVANTELM_BUILD_FUZZERS=ON -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
  cmake --build build-fuzz -j"$jobs" --target archive_fuzzer record_fuzzer
fi
(cd build && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELM_BUILD_TESTS=ON -DVANTELM_SANITIZE=ON \
  -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
# The racing tests preload a library of their own into the programs they start.
export ASAN_OPTIONS="verify_asan_link_order=0:detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0"
(cd build-sanitize && ctest --output-on-failure -j"$jobs")
