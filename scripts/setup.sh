#!/usr/bin/env bash
# Shared set-up of play.sh and test.sh: installs what is missing, configures,
# builds and bakes the game's working directory.
# Environment: BUILD_DIR (default build, or build-asan with WR_SANITIZE=1).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# Progress goes to standard error; standard output carries only the build folder.
bash "$root/scripts/install-deps.sh" >&2

sanitize=OFF
[ "${WR_SANITIZE:-0}" = "1" ] && sanitize=ON
default_dir="$root/build"
[ "$sanitize" = "ON" ] && default_dir="$root/build-asan"
build="${BUILD_DIR:-$default_dir}"

cmake -S "$root" -B "$build" -DWR_SANITIZE="$sanitize" >&2
cmake --build "$build" -j "$(nproc)" >&2
echo "$build"
