#!/usr/bin/env bash
# Installs what Quorvel needs on Debian. Safe to run again: it only calls apt-get
# when a package is missing.
#
#   scripts/install-deps.sh run      what building and running the programs needs
#   scripts/install-deps.sh package  that, and what scripts/package.sh needs
#   scripts/install-deps.sh [all]    everything: the tests, the sanitizers, the
#                                    fuzzers, the format check and the package too
set -euo pipefail
mode=${1:-all}
# Building and running quorvel, quorvel-gui, quorvel-plot and the parallel module.
packages=(
  g++ cmake ninja-build git pkg-config
  qt6-base-dev libgl-dev
  libtbb-dev qt6-charts-dev qt6-svg-dev libqt6opengl6-dev libcli11-dev
)
# The Debian package: dpkg-shlibdeps (dpkg-dev) and file find its dependencies;
# man-db lets its test find the installed manual pages.
package_tools=(dpkg-dev file man-db)
case "$mode" in
  run) ;;
  package) packages+=("${package_tools[@]}") ;;
  all)
    packages+=(
      libgtest-dev libgmock-dev libbenchmark-dev
      clang libclang-rt-14-dev clang-format
      xvfb xauth
      parallel unrtf locales
      "${package_tools[@]}"
    )
    ;;
  *) echo "usage: scripts/install-deps.sh [run|package|all]" >&2; exit 2 ;;
esac
# The one-node Slurm of scripts/slurm/test_local_slurm.sh, run by hand:
# QUORVEL_SLURM=1 scripts/install-deps.sh
if [ "${QUORVEL_SLURM:-0}" = 1 ] && [ "$mode" = all ]; then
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
[ "$mode" = all ] || exit 0
# A locale with a decimal comma, so that the tests can check that result files do
# not depend on the user's locale.
if command -v localedef >/dev/null && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 >/dev/null 2>&1 || true
fi
