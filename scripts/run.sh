#!/usr/bin/env bash
# Installs what is missing, builds, and runs the comparer: for now a short
# demonstration that makes two sample archives, lists and compares them.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target deltascan vantelm
exec build/deltascan/deltascan "$@"
