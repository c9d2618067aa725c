#!/usr/bin/env bash
# Installs what is missing, builds, bakes the data and runs every test: the
# unit tests on Mesa's off-screen GL and the end-to-end checks of the real
# game in a window on a private X server.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The suite plays one duel across a slow link between two network
# namespaces (tests/e2e/net_duel.sh): its VDE hub and filter come too.
export WR_NETLAG=1
build="$(bash "$root/scripts/setup.sh" | tail -n 1)"

# One X server for the whole run, shared by every windowed test.
xlog="$(mktemp)"
exec 9>"$xlog.display"
Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp >"$xlog" 2>&1 &
xvfb=$!
. "$root/scripts/lib/stop.sh"
trap 'stop_tree $xvfb; rm -f "$xlog" "$xlog.display"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
for _ in $(seq 100); do
  [ -s "$xlog.display" ] && break
  sleep 0.1
done
export DISPLAY=":$(head -n 1 "$xlog.display")"
export SDL_AUDIODRIVER=dummy
if [ "${WR_SANITIZE:-0}" = "1" ]; then
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi

cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
