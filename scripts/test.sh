#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELM_BUILD_TESTS=ON >/dev/null
cmake --build build -j"$(nproc)"
if [ -f fuzz/CMakeLists.txt ]; then
  # The fuzz targets are built (with clang) so that they keep compiling; they run by hand.
  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTELM_BUILD_TESTS=OFF \
    -DVANTELM_BUILD_FUZZERS=ON >/dev/null
  cmake --build build-fuzz -j"$(nproc)" --target archive_fuzzer record_fuzzer
fi
cd build && ctest --output-on-failure -j"$(nproc)"
