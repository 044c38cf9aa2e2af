#!/usr/bin/env bash
# Makes the Debian package build/quorvel_<version>_<arch>.deb (installing to /usr)
# and the tarball build/quorvel-<version>-Linux.tar.gz with CPack. Reuses build/
# as it is configured (after scripts/test.sh, nothing is compiled again); without
# one, it builds the programs only.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh package
if [ -f build/CMakeCache.txt ]; then
  cmake --build build -j "${QUORVEL_JOBS:-$(nproc)}" --target quorvel quorvel-gui quorvel-plot quorvel_tbb
else
  scripts/build.sh programs
fi
rm -f build/quorvel_*.deb build/quorvel-*-Linux.tar.gz
(cd build && cpack -G "DEB;TGZ" >/dev/null)
ls -l build/quorvel_*.deb build/quorvel-*-Linux.tar.gz
