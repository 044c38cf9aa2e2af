#!/usr/bin/env bash
# Builds the Debian package, installs it into this machine with apt-get, checks from
# outside the source tree that the installed programs, examples, manual pages and
# workbench work (scripts/check-installed.sh /usr), then removes it and checks that
# it left nothing behind. Needs root (or sudo); meant for CI, after scripts/test.sh
# (it reuses build/).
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
# The tarball holds the same tree relative to its top.
tar tzf "$tarball" >"$work/tarball"
for f in bin/quorvel bin/quorvel-gui bin/quorvel-plot lib/quorvel/libquorvel_tbb.so \
  share/quorvel/DOMAINS/blocksworld.pddl share/man/man1/quorvel.1; do
  grep -qx "quorvel-[^/]*/$f" "$work/tarball" || fail "the tarball lacks $f"
done
echo "ok: the tarball's tree"

# Slim container images tell dpkg to leave manual pages out; the check of the
# pages would then fail for a reason that is not the package's.
if grep -qs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg.d/*; then
  fail "dpkg here leaves out /usr/share/man (path-exclude in /etc/dpkg/dpkg.cfg.d): the manual pages cannot be checked"
fi
apt_get install -y -qq "$deb" >/dev/null
installed=1
dpkg -L quorvel | sort >"$work/files"

[ "$(command -v quorvel)" = /usr/bin/quorvel ] || fail "quorvel is not /usr/bin/quorvel"
scripts/check-installed.sh /usr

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
