#!/usr/bin/env bash
# Frame pacing in a real window: starts the game on a private Xvfb server in
# a scratch copy of build/game with the frame cap CAP (WR.ini [Options]
# FrameCap), waits for the title's demonstration match to start (half a
# minute without a key), then logs the time of every buffer swap for
# SECONDS (a preloaded shim around SDL_GL_SwapBuffers) and prints the
# intervals' median, 99th percentile and maximum in milliseconds.
# Usage: scripts/pacing.sh [CAP [SECONDS [GAME [WIDTHxHEIGHT]]]]
# CAP defaults to 60, SECONDS to 20, GAME to build/wobble-racer, the
# window to 640x480.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/lib/scratch.sh"
. "$root/scripts/lib/stop.sh"
. "$root/scripts/lib/window.sh"
cap="${1:-60}"
seconds="${2:-20}"
game="$(realpath "${3:-$root/build/wobble-racer}")"
size="${4:-640x480}"
work="$(mktemp -d)"
xvfb=""
pid=""
# The game (under its timeout) and the X server end on every path.
trap 'stop_tree "$pid" "$xvfb"; rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
open_private_display "$work"
cc -O2 -shared -fPIC -o "$work/swap_clock.so" "$root/scripts/lib/swap_clock.c" -ldl
scratch_game_dir "$root/build" "$work/run"
{
  sized_ini "$root/build" "$size"
  printf '[Options]\nFrameCap=%s\n' "$cap"
} >"$work/run/WR.ini"
# A server that has only just opened can refuse the first client: a few tries.
for attempt in 1 2 3; do
  (cd "$work/run" && WR_SWAP_LOG="$work/swaps" LD_PRELOAD="$work/swap_clock.so" \
    exec timeout -s KILL $((seconds + 100)) "$game" >"$work/out" 2>&1) &
  pid=$!
  sleep 3
  [ -s "$work/swaps" ] && break
  wait "$pid" 2>/dev/null || true
  pid=""
done
[ -n "$pid" ] || { echo "the game is not drawing:"; cat "$work/out"; exit 1; }
sleep 33  # the title until its demonstration match begins
# A slow start-up can put the demonstration's first seconds later: wait
# until a whole second of frames has come faster than the still title's 30
# a second (its loading pause behind it), then one second more.
for wait in $(seq 60); do
  tail -n "$((cap + 1))" "$work/swaps" |
    awk 'NR > 1 && $1 - last > 25000 { slow = 1 } { last = $1 } END { exit slow ? 1 : 0 }' && break
  sleep 0.5
done
sleep 1
start="$(wc -l <"$work/swaps")"
sleep "$seconds"
# A demonstration decided early goes back to the title, whose scene loads
# for about 0.3 s: the count ends at the first pause over 200 ms, and says so.
tail -n +"$((start + 1))" "$work/swaps" | head -n -1 | awk 'NR > 1 { printf "%.3f\n", ($1 - last) / 1000 } { last = $1 }' |
  awk '$1 > 200 { printf "a pause of %.0f ms after %d intervals (the demonstration ended): counted up to it\n", $1, NR - 1 > "/dev/stderr"; exit }
    { print }' |
  sort -n | awk -v cap="$cap" '
  { d[++n] = $1; sum += $1 }
  END {
    if (n == 0) { print "no frames"; exit 1 }
    printf "cap %s: %d intervals, mean %.2f ms, p50 %.2f ms, p99 %.2f ms, max %.2f ms\n", cap, n, sum / n, d[int(n * 0.50) + 1], d[int(n * 0.99) + 1], d[n]
  }'
