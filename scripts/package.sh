#!/usr/bin/env bash
# Builds the Debian package wobble-racer_1.00_amd64.deb from debian/ with
# dpkg-buildpackage, in a copy of the source tree (the files git tracks,
# as they are now, or the whole tree outside git without its build
# folders), so that nothing is written beside the checkout. The binary
# packages, the source package (.dsc, .tar.xz), the .buildinfo and the
# .changes land in OUT_DIR (default build/package); prints the package's
# path last. Install it with: sudo apt install ./PATH
# Environment: OUT_DIR; DEB_BUILD_OPTIONS (default parallel=<cores>).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh" >&2
out="${OUT_DIR:-$root/build/package}"
version="$(cd "$root" && dpkg-parsechangelog -SVersion)"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
deb="wobble-racer_${version}_${arch}.deb"

mkdir -p "$out"
out="$(cd "$out" && pwd)"
src="$(mktemp -d "$out/src.XXXXXX")"
trap 'rm -rf "$src"' EXIT
tree="$src/wobble-racer-$version"
mkdir "$tree"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z --cached --others --exclude-standard | xargs -0 -r sh -c \
    'for f; do [ -e "$f" ] || [ -L "$f" ] && printf "%s\0" "$f"; done' sh) |
    tar -C "$root" --null -T - -cf - | tar -C "$tree" -xf -
else
  tar -C "$root" --exclude=./build --exclude='./build-*' --exclude='./obj-*' -cf - . | tar -C "$tree" -xf -
fi

export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"
(cd "$tree" && dpkg-buildpackage -us -uc) >&2
rm -f "$out/$deb"
mv "$src"/*.deb "$src"/*.dsc "$src"/*.tar.* "$src"/*.buildinfo "$src"/*.changes "$out/"
[ -f "$out/$deb" ] || { echo "package.sh: no $out/$deb" >&2; exit 1; }
echo "$out/$deb"
