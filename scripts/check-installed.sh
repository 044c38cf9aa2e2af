#!/usr/bin/env bash
# Checks an installation of Quorvel in PREFIX (/usr for the package, or what
# `cmake --install build --prefix PREFIX` made) from outside the source tree, as a
# user with a fresh home: scripts/check-installed.sh PREFIX
# The programs plan installed examples, build a case base on two threads with the
# parallel module from PREFIX/lib/quorvel, the manual pages are found, and the
# workbench (offscreen) loads an example through its dialogs from the user's data
# folder, or, when that folder cannot be made, from PREFIX/share/quorvel.
set -euo pipefail
prefix=$(cd "$1" && pwd)
bin=$prefix/bin
share=$prefix/share/quorvel
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check-installed: $*" >&2
  exit 1
}
# Runs a check's command; on failure shows its output.
run() {
  local name=$1
  shift
  if ! "$@" >"$work/out" 2>"$work/err"; then
    cat "$work/out" "$work/err" >&2
    fail "$name failed: $*"
  fi
  echo "ok: $name"
}

cd "$work"
export HOME=$work/home
mkdir -p "$HOME"
unset XDG_DATA_HOME XDG_CONFIG_HOME

run "quorvel --version" "$bin/quorvel" --version
grep -q "^quorvel [0-9]" out || fail "--version printed: $(cat out)"
run "quorvel plan on an installed example" \
  "$bin/quorvel" plan "$share/DOMAINS/blocksworld.pddl" "$share/PROBLEMS/BLOCKS/blocks-05.pddl"
grep -q "^(" out || fail "no plan steps in: $(cat out)"
run "quorvel plan --type quorvel with an installed case base" \
  "$bin/quorvel" plan "$share/DOMAINS/blocksworld.pddl" "$share/PROBLEMS/BLOCKS/blocks-12.pddl" \
  --casebase "$share/CASEBASES/BLOCKS/blocks.ccb" --type quorvel
grep -q "^(" out || fail "no plan steps in: $(cat out)"
grep -q "^CBP result: case " err || fail "no case-based report in: $(cat err)"
run "quorvel plan --type cbp completes an installed case" \
  "$bin/quorvel" plan "$share/DOMAINS/blocksworld.pddl" "$share/PROBLEMS/BLOCKS/blocks-12.pddl" \
  --casebase "$share/CASEBASES/BLOCKS/blocks.ccb" --type cbp
grep -q "^CBP result: case [0-9]" err || fail "no case was completed: $(cat err)"
# A case base built from installed problems: its ADG values on two threads, with
# the parallel module from PREFIX/lib/quorvel.
run "quorvel casebase build on two threads" env LD_DEBUG=files \
  "$bin/quorvel" casebase build "$share/DOMAINS/blocksworld.pddl" \
  --problems "$share"/PROBLEMS/BLOCKS/blocks-0[3-8].pddl \
  --grounding "$share/PROBLEMS/BLOCKS/blocks-12.pddl" --limit 2 --threads 2 -o "$work/built.ccb"
grep -qF "file=$bin/../lib/quorvel/libquorvel_tbb.so " err ||
  fail "libquorvel_tbb.so was not loaded from $prefix/lib/quorvel"
[ -s "$work/built.ccb" ] || fail "no case base was written"

# The manual pages: where man looks by itself for /usr, else below the prefix.
man_path=()
[ "$prefix" = /usr ] || man_path=(-M "$prefix/share/man")
run "man -w quorvel" man "${man_path[@]}" -w quorvel
run "man -w quorvel-gui" man "${man_path[@]}" -w quorvel-gui
run "man quorvel renders" env MANWIDTH=80 man "${man_path[@]}" -P cat quorvel
grep -q "quorvel plan" out || fail "the manual page does not render"
for f in share/bash-completion/completions/quorvel share/applications/quorvel.desktop \
  share/icons/hicolor/scalable/apps/quorvel.svg; do
  [ -f "$prefix/$f" ] || fail "$prefix/$f is missing"
done
echo "ok: completion, menu entry, icon"

# The workbench, offscreen: the domain and problem dialogs open on the user's data
# folder, which the first start fills from the installed examples.
export QT_QPA_PLATFORM=offscreen
data=$HOME/.local/share/quorvel
run "quorvel-gui loads an example through its dialogs" \
  timeout 120 "$bin/quorvel-gui" --check-install blocksworld.pddl blocks-05.pddl
grep -qxF "domain dialog: $data/DOMAINS" out || fail "the domain dialog: $(cat out)"
grep -qxF "problem dialog: $data/PROBLEMS/BLOCKS" out || fail "the problem dialog: $(cat out)"
[ -f "$data/CASEBASES/BLOCKS/blocks.ccb" ] || fail "the data folder was not filled"
[ -f "$data/HELP/General.rtf" ] || fail "the help pages were not copied"
# A data folder that cannot be made: a message naming it, and the installed
# examples, read-only.
echo "not a folder" >"$work/blocked"
run "quorvel-gui without a data folder" env XDG_DATA_HOME="$work/blocked/share" \
  timeout 120 "$bin/quorvel-gui" --check-install blocksworld.pddl blocks-05.pddl
grep -qF "$work/blocked/share/quorvel" err || fail "no message naming the data folder: $(cat err)"
grep -qxF "domain dialog: $share/DOMAINS" out || fail "the domain dialog: $(cat out)"
echo "The installation in $prefix works."
