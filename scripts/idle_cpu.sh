#!/usr/bin/env bash
# What the game costs idling on its title: starts the real game in a window
# on a private Xvfb server (640 x 480 unless SIZE says otherwise, a scratch
# copy of build/game), lets it settle, and prints the CPU time it used over
# SECONDS (from /proc, every thread included) as cores busy.
# Usage: scripts/idle_cpu.sh [GAME [SECONDS [WIDTHxHEIGHT]]]
# GAME defaults to build/wobble-racer, SECONDS to 20.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/lib/scratch.sh"
. "$root/scripts/lib/stop.sh"
. "$root/scripts/lib/window.sh"
game="$(realpath "${1:-$root/build/wobble-racer}")"
seconds="${2:-20}"
size="${3:-640x480}"
work="$(mktemp -d)"
xvfb=""
pid=""
# The game (under its timeout) and the X server end on every path: a normal
# end, a failure, Ctrl-C or a kill of the script.
cleanup() {
  set +e
  stop_tree "$pid" "$xvfb"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
open_private_display "$work"
scratch_game_dir "$root/build" "$work/run"
sized_ini "$root/build" "$size" >"$work/run/WR.ini"
# A server that has only just opened can refuse the first client: a few tries.
for attempt in 1 2 3; do
  (cd "$work/run" && exec timeout -s KILL $((seconds + 30)) "$game" >"$work/out" 2>&1) &
  pid=$!
  sleep 3  # start-up and the first frames
  # $pid is timeout; the game is its child.
  game_pid="$(pgrep -P "$pid" || true)"
  [ -n "$game_pid" ] && break
  stop_tree "$pid"
  pid=""
done
[ -n "$game_pid" ] || { echo "the game is not running:"; cat "$work/out"; exit 1; }
ticks="$(getconf CLK_TCK)"
cpu() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
before="$(cpu)"
sleep "$seconds"
after="$(cpu)"
awk -v a="$after" -v b="$before" -v t="$ticks" -v s="$seconds" -v g="$game" \
  'BEGIN { printf "%s: %.2f s of CPU in %d s idle on the title = %.2f cores\n", g, (a - b) / t, s, (a - b) / t / s }'
