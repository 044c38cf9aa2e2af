#!/usr/bin/env bash
# Installs what Quorvel needs to build, test and run on Debian. Safe to run again:
# it only calls apt-get when a package is missing.
set -euo pipefail
packages=(
  g++ cmake ninja-build git pkg-config
  qt6-base-dev libgl-dev
  libtbb-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev
  clang libclang-rt-14-dev clang-format
  xvfb xauth
  parallel unrtf locales
)
# The one-node Slurm of scripts/slurm/test_local_slurm.sh, run by hand:
# QUORVEL_SLURM=1 scripts/install-deps.sh
if [ "${QUORVEL_SLURM:-0}" = 1 ]; then
  packages+=(slurm-wlm munge)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
# A locale with a decimal comma, so that the tests can check that result files do
# not depend on the user's locale.
if command -v localedef >/dev/null && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || true
fi
