#!/usr/bin/env bash
# Installs what is missing, builds, and starts the comparer's window.
set -euo pipefail
cd "$(dirname "$0")/.."

# Built first, so that a machine without a display still gets the programs
# and the virtual display the message below suggests.
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target deltascan packfill vantelm vantelm-browser

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  cat >&2 <<'TEXT'
run.sh: deltascan is a desktop program, and no display is set (DISPLAY or WAYLAND_DISPLAY).
  - On a desktop, run this command in one of its terminals.
  - Over SSH, connect with X forwarding: ssh -X host, then run it again.
  - Without any display, run it on a virtual one (installed above): xvfb-run -a scripts/run.sh
  The command line needs no display: build/cli/vantelm compare ORIGINAL MODIFIED
TEXT
  exit 1
fi

exec build/deltascan/deltascan "$@"
