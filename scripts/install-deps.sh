#!/usr/bin/env bash
# Installs the Debian packages that Vantelm needs: to build it, to run its tests
# (the windows' too), to build its fuzz target, and to package it.
# Idempotent: when every package is present it does nothing and touches no network.
set -euo pipefail

packages=(
  # building
  g++ cmake make pkg-config
  zlib1g-dev
  qt6-base-dev            # QtGui and QtWidgets, QtTest, and the OpenGL headers Qt's CMake package asks for
  qt6-svg-dev             # QtSvg: the windows draw their icons from the SVG files
  libsimpleini-dev
  libcli11-dev nlohmann-json3-dev
  # the tests and the benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # the fuzz target: clang and its fuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  clang-format            # the style check of the test command
  # the windows, under the offscreen platform or a virtual X server
  qt6-qpa-plugins libxcb1-dev
  xvfb xauth x11-utils
  fonts-dejavu-core       # without a font Qt draws every letter as a box
  # packaging, and the checks distributions run on packages
  dpkg-dev file desktop-file-utils shared-mime-info
  rpm                     # rpmbuild, for CPack's RPM
  lintian rpmlint appstream
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
