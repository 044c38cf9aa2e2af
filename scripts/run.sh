#!/usr/bin/env bash
# Builds the programs only (no tests) and starts the workbench. Without a display
# (or without the workbench) it plans an example problem on the command line instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
scripts/build.sh programs
if [ -x build/gui/quorvel-gui ] && [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec build/gui/quorvel-gui
fi
echo "No display: planning an example with the command line." >&2
build/quorvel ground build/DOMAINS/blocksworld.pddl build/PROBLEMS/BLOCKS/blocks-05.pddl
if build/quorvel plan --help >/dev/null 2>&1; then
  build/quorvel plan build/DOMAINS/blocksworld.pddl build/PROBLEMS/BLOCKS/blocks-05.pddl --report
fi
