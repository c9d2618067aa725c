#!/usr/bin/env bash
# Installs the Debian packages the game, its data baker, its Debian package
# (scripts/package.sh) and its tests need.
# Does nothing when everything is already there; uses sudo when not root.
# WR_FUZZ=1 adds what the fuzz build needs; WR_NETLAG=1 (set by
# scripts/test.sh) what a slow link between two network namespaces needs.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl1.2-dev libsdl-mixer1.2-dev
  libgl1-mesa-dev libglu1-mesa-dev libosmesa6-dev
  libvorbis-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool
  zlib1g-dev desktop-file-utils
  debhelper dpkg-dev lintian appstream man-db groff-base
)
# The fuzz build (scripts/fuzz.sh) alone needs clang, its sanitizer and
# libFuzzer runtimes, and the symbolizer for readable reports.
if [ "${WR_FUZZ:-0}" = "1" ]; then
  packages+=(clang libclang-rt-dev llvm)
fi

# The slow link between two network namespaces (scripts/netlag.sh and the
# suite's duel, which scripts/test.sh asks for) needs the VDE hub, its
# delaying filter, the namespace tools and Python for the logs; a set-up
# to play (scripts/play.sh) stays without them.
if [ "${WR_NETLAG:-0}" = "1" ]; then
  packages+=(vde-switch vde-wirefilter iproute2 python3)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
