#!/usr/bin/env bash
# Installs what is missing, builds, bakes the data and starts the game.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(bash "$root/scripts/setup.sh" | tail -n 1)"
cd "$build/game"
exec "$build/wobble-racer" "$@"
