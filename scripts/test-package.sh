#!/usr/bin/env bash
# Builds the Debian package, installs it into this machine with apt-get, checks from
# outside the source tree that the installed programs, examples, manual pages and
# workbench work, then removes it and checks that it left nothing behind. Needs root
# (or sudo); meant for CI, after scripts/test.sh (it reuses build/).
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt_get() { DEBIAN_FRONTEND=noninteractive $sudo apt-get "$@"; }

scripts/package.sh
deb=$(ls "$PWD"/build/quorvel_*.deb)
tarball=$(ls "$PWD"/build/quorvel-*-Linux.tar.gz)
echo "Package: $(basename "$deb") ($(du -k "$deb" | cut -f1) kB), $(basename "$tarball") ($(du -k "$tarball" | cut -f1) kB)"

work=$(mktemp -d)
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then apt_get purge -y -qq quorvel >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "test-package: $*" >&2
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

# The tarball holds the same tree relative to its top.
tar tzf "$tarball" >"$work/tarball"
for f in bin/quorvel bin/quorvel-gui bin/quorvel-plot lib/quorvel/libquorvel_tbb.so \
  share/quorvel/DOMAINS/blocksworld.pddl share/man/man1/quorvel.1; do
  grep -qx "quorvel-[^/]*/$f" "$work/tarball" || fail "the tarball lacks $f"
done
echo "ok: the tarball's tree"

apt_get install -y -qq "$deb" >/dev/null
installed=1
dpkg -L quorvel | sort >"$work/files"

# From outside the source tree, as a user with a home of their own.
cd "$work"
export HOME=$work/home
mkdir -p "$HOME"
unset XDG_DATA_HOME XDG_CONFIG_HOME
share=/usr/share/quorvel
[ "$(command -v quorvel)" = /usr/bin/quorvel ] || fail "quorvel is not /usr/bin/quorvel"
run "quorvel --version" quorvel --version
grep -q "^quorvel [0-9]" out || fail "--version printed: $(cat out)"
run "quorvel plan on an installed example" \
  quorvel plan $share/DOMAINS/blocksworld.pddl $share/PROBLEMS/BLOCKS/blocks-05.pddl
grep -q "^(" out || fail "no plan steps in: $(cat out)"
run "quorvel plan --type quorvel with an installed case base" \
  quorvel plan $share/DOMAINS/blocksworld.pddl $share/PROBLEMS/BLOCKS/blocks-12.pddl \
  --casebase $share/CASEBASES/BLOCKS/blocks.ccb --type quorvel
grep -q "^(" out || fail "no plan steps in: $(cat out)"
grep -q "^CBP result: case " err || fail "no case-based report in: $(cat err)"
run "quorvel plan --type cbp completes an installed case" \
  quorvel plan $share/DOMAINS/blocksworld.pddl $share/PROBLEMS/BLOCKS/blocks-12.pddl \
  --casebase $share/CASEBASES/BLOCKS/blocks.ccb --type cbp
grep -q "^CBP result: case [0-9]" err || fail "no case was completed: $(cat err)"
# A case base built from installed problems: its ADG values on two threads, with
# the parallel module from /usr/lib/quorvel.
run "quorvel casebase build on two threads" env LD_DEBUG=files \
  quorvel casebase build $share/DOMAINS/blocksworld.pddl --problems $share/PROBLEMS/BLOCKS/blocks-0[3-8].pddl \
  --grounding $share/PROBLEMS/BLOCKS/blocks-12.pddl --limit 2 --threads 2 -o "$work/built.ccb"
grep -q "file=/usr/bin/../lib/quorvel/libquorvel_tbb.so " err || fail "libquorvel_tbb.so was not loaded from /usr/lib/quorvel"
[ -s "$work/built.ccb" ] || fail "no case base was written"
run "man -w quorvel" man -w quorvel
run "man -w quorvel-gui" man -w quorvel-gui
run "man quorvel renders" env MANWIDTH=80 man -P cat quorvel
grep -q "quorvel plan" out || fail "the manual page does not render"
[ -f /usr/share/bash-completion/completions/quorvel ] || fail "no bash completion"
[ -f /usr/share/applications/quorvel.desktop ] || fail "no menu entry"
[ -f /usr/share/icons/hicolor/scalable/apps/quorvel.svg ] || fail "no icon"

# The workbench, offscreen: the domain and problem dialogs open on the user's data
# folder, which the first start fills from the installed examples.
export QT_QPA_PLATFORM=offscreen
data=$HOME/.local/share/quorvel
run "quorvel-gui loads an example through its dialogs" \
  timeout 120 quorvel-gui --check-install blocksworld.pddl blocks-05.pddl
grep -qx "domain dialog: $data/DOMAINS" out || fail "the domain dialog: $(cat out)"
grep -qx "problem dialog: $data/PROBLEMS/BLOCKS" out || fail "the problem dialog: $(cat out)"
[ -f "$data/CASEBASES/BLOCKS/blocks.ccb" ] || fail "the data folder was not filled"
[ -f "$data/HELP/General.rtf" ] || fail "the help files were not copied"
# A data folder that cannot be made: a message naming it, and the installed
# examples, read-only.
echo "not a folder" >"$work/blocked"
run "quorvel-gui without a data folder" \
  env XDG_DATA_HOME="$work/blocked/share" timeout 120 quorvel-gui --check-install blocksworld.pddl blocks-05.pddl
grep -q "$work/blocked/share/quorvel" err || fail "no message naming the data folder: $(cat err)"
grep -qx "domain dialog: $share/DOMAINS" out || fail "the domain dialog: $(cat out)"

cd /
apt_get purge -y -qq quorvel >/dev/null
installed=0
left=()
while IFS= read -r f; do
  [ -e "$f" ] && [ ! -d "$f" ] && left+=("$f")
done <"$work/files"
for d in /usr/share/quorvel /usr/lib/quorvel; do
  [ -e "$d" ] && left+=("$d")
done
[ ${#left[@]} -eq 0 ] || fail "left behind after removal: ${left[*]}"
echo "ok: removed, nothing left behind"
echo "The package works from /usr ($((SECONDS - started)) s)."
