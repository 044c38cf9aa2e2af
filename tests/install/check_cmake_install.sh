#!/usr/bin/env bash
# `cmake --install BUILD --prefix P` into a fresh P gives a working installation
# (scripts/check-installed.sh P): check_cmake_install.sh BUILD SOURCE
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
bash "$source/scripts/check-installed.sh" "$prefix"
