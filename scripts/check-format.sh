#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from its .clang-format style.
# Reads the folder, not git, so that an unpacked source archive is checked too.
set -euo pipefail
cd "$(dirname "$0")/.."
find . \( -path './build*' -o -path './.git' \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
  xargs -0 clang-format --dry-run --Werror
