#!/usr/bin/env bash
# Builds the Debian package wobble-racer_1.00_amd64.deb from the install
# rules (the game, its data, the launcher, the menu entry and the icons,
# under /usr) with CPack, into OUT_DIR (default build/package). Prints the
# package's path last. Install it with: sudo apt install ./PATH
# Environment: BUILD_DIR (default build), OUT_DIR.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(bash "$root/scripts/setup.sh" | tail -n 1)"
out="${OUT_DIR:-$build/package}"
mkdir -p "$out"
command -v dpkg-deb >/dev/null || { echo "package.sh: dpkg-deb is missing" >&2; exit 1; }
(cd "$build" && cpack -G DEB -B "$out" >&2)
rm -rf "$out/_CPack_Packages"
deb="$out/wobble-racer_1.00_amd64.deb"
[ -f "$deb" ] || { echo "package.sh: no $deb" >&2; exit 1; }
echo "$deb"
