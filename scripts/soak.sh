#!/usr/bin/env bash
# The soak: plays the game headless for MINUTES (default 30) in five
# long-lived runners at the real frame rate (--pace) and watches their
# resident memory. Usage: bash scripts/soak.sh [MINUTES]
#
#   duel    single play on a one-driver stage that leads to the ending: won
#           again and again, the ending now and then skipped, back to the
#           title and in again
#   lose    single play on stage03, firing rarely: lost to its three
#           drivers, back to the title after the outcome, and in again
#   escape  from the title into the first stage, fights for a while, gives
#           up with Escape, and in again (the chain moves on when it wins)
#   host    network play on 127.0.0.1 against "client": both pick a vehicle,
#   client  turn and fire, and answer every end of a match with another one
#
# Every 10 s it reads VmRSS from /proc/PID/status of each runner and writes
# the curve to build/soak/memory.tsv. It fails if a runner dies, or if a
# runner's memory grows more than 5 MB after the first minute (of wall-clock
# time and of its own play, 3750 frames: a runner that falls behind its pace
# on a busy machine warms up later). Growth is measured on the floor of the
# samples, the lowest of each last minute, against the floor of the first
# minute after that: a wreck's explosion takes memory for a while and gives
# it back, a leak keeps raising the floor.
# The matches run in scratch copies of the working directory (the baked
# folders linked), so the markers and traces never reach build/game.
set -euo pipefail
minutes="${1:-30}"
[[ "$minutes" =~ ^[0-9]+$ ]] && [ "$minutes" -ge 2 ] || { echo "usage: soak.sh MINUTES (2 or more)" >&2; exit 2; }
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(bash "$root/scripts/setup.sh" | tail -n 1)"
out="$build/soak"
rm -rf "$out" && mkdir -p "$out"
# A copy, so that a rebuild during the soak leaves the running program alone.
cp "$build/wobble-racer-headless" "$out/"
runner="$out/wobble-racer-headless"
export SDL_AUDIODRIVER=dummy
# The resident size should follow what the runners hold, not what the C
# library keeps cached after a peak: Mesa's drawing takes large blocks for a
# busy frame (a wreck's explosion) and frees them after it. Blocks from
# 64 kB up are mapped and unmapped one by one, freed memory at the top of a
# heap goes back at once, and the threads share two heaps.
export MALLOC_MMAP_THRESHOLD_=65536 MALLOC_TRIM_THRESHOLD_=0 MALLOC_ARENA_MAX=2

# 62.5 frames a second at the default 16 ms step; a minute's margin.
frames=$(( (minutes + 1) * 60 * 1000 / 16 ))
limit_kb=5120

names=(duel lose escape host client)
declare -A pid=()
cleanup() {
  local n
  for n in "${!pid[@]}"; do stop_tree "${pid[$n]}"; done
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

. "$root/scripts/lib/scratch.sh"
. "$root/scripts/lib/stop.sh"
for n in "${names[@]}"; do scratch_game_dir "$build" "$out/$n"; done

byte() { od -An -tu1 -j "$2" -N 1 "$1" | tr -d ' '; }
poke() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null; }

# The duel: the stage that leads to the ending ("FIN" follows it) with one
# driver parked 300 units in front of the player, who starts at (0, 0, -2500).
last=""
for f in "$out/duel/stage/"*.stg; do
  l1="$(byte "$f" 0)"; l2="$(byte "$f" 1)"
  [ "$(dd if="$f" bs=1 skip=$((7 + l1)) count="$l2" 2>/dev/null)" = "FIN" ] && last="$f" && break
done
[ -n "$last" ] || { echo "soak: no stage leads to the ending" >&2; exit 1; }
duel="$out/duel/stage/duel.stg"
cp "$last" "$duel"
strings=$(( $(byte "$last" 0) + $(byte "$last" 1) + $(byte "$last" 2) ))
enemy=$((7 + strings + 24))
player=$((enemy + 36))
poke "$duel" 6 '\x01'
poke "$duel" "$player" '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x40\x1c\xc5'  # (0, 0, -2500)
poke "$duel" "$enemy" '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x09\xc5'   # (0, 0, -2200)

press() { echo "$1 down $2"; echo "$(($1 + $3)) up $2"; }  # FRAME KEY HOLD

# duel: Z held for 40 frames of every 60 (menus, firing, skipping the ending).
for ((f = 60; f < frames; f += 60)); do press $f z 40; done > "$out/duel/k.keys"
# lose: one Z every 20 s: into the selection, into the match, one shot.
for ((f = 60; f < frames; f += 1250)); do press $f z 4; done > "$out/lose/k.keys"
# escape: a cycle of 30 s from the title: Z into the selection, Z into the
# match, fire and steer for 20 s, Escape back to the title.
for ((c = 60; c + 1875 < frames; c += 1875)); do
  press $c z 4
  press $((c + 60)) z 4
  for ((f = c + 200; f < c + 1450; f += 100)); do press $f z 50; press $((f + 20)) left 30; done
  press $((c + 1500)) up 200
  press $((c + 1750)) escape 4
done > "$out/escape/k.keys"

# Network: the host waits on its port; the client types 127.0.0.1 and calls.
free_port() {
  local p
  for _ in $(seq 200); do
    p=$((20000 + RANDOM % 40000))
    ss -Htan "sport = :$p" 2>/dev/null | grep -q . || { echo "$p"; return; }
  done
  echo "soak: no free port" >&2; exit 1
}
host_port="$(free_port)"; client_port="$(free_port)"
ini() { printf '[Global]\nWidth=640\nHeight=480\nFullScreen=0\nAntiAlias=0\nReceivePort=%s\nSendPort=%s\n' "$1" "$2"; }
ini "$host_port" "$client_port" > "$out/host/WR.ini"
ini "$client_port" "$host_port" > "$out/client/WR.ini"
# Both then hold Z for 50 frames of every 60 (ready, fire, another match).
# The host circles (left held, a short push now and then), so its shots sweep
# past the client, who sits still and fires; the aim assist does the rest.
netplay() {  # STEER(or "")
  local f
  for ((f = 400; f < frames; f += 60)); do press $f z 50; done
  [ -n "$1" ] || return 0
  echo "400 down $1"
  for ((f = 420; f < frames; f += 45)); do press $f up 12; done
}
{
  press 10 down 2; press 20 z 2; press 40 z 2
  netplay left
} > "$out/host/k.keys"
{
  press 10 down 2; press 20 z 2; press 30 right 2; press 40 z 2
  f=50
  for key in 1 2 7 right 0 right 0 right 1; do press $f "$key" 1; f=$((f + 2)); done
  press 80 z 2
  netplay ""
} > "$out/client/k.keys"

# What each runner plays, counted from its trace as it goes: matches begun,
# won and lost, endings reached. The trace goes through a pipe, so nothing
# piles up on disk.
count() {  # TRACE-PIPE SUMMARY-FILE PROGRESS-FILE
  awk -v progress="$3" -F'"mode":' '
    { split($2, a, ","); mode = a[1]
      started = ($0 ~ /"started":1/); outcome = 0
      if (match($0, /"outcome":[0-9]+/)) outcome = substr($0, RSTART + 10, RLENGTH - 10)
      if (started && !was) matches++
      if (outcome != last && outcome == 1) won++
      if (outcome != last && outcome == 2) lost++
      if (mode == 4 && lastmode != 4) endings++
      was = started; last = outcome; lastmode = mode
      if (NR % 250 == 0) { print NR > progress; close(progress) } }
    END { printf "%d frames, %d matches begun, %d won, %d lost, %d endings\n", NR, matches, won, lost, endings }
  ' "$1" > "$2"
}

start() {  # NAME ARGS...
  local n="$1"; shift
  mkfifo "$out/$n/trace.pipe"
  count "$out/$n/trace.pipe" "$out/$n/summary.txt" "$out/$n/frames" &
  (cd "$out/$n" && exec "$runner" --pace --size 320x240 --frames "$frames" --keys k.keys \
     --trace trace.pipe "$@" >runner.out 2>runner.err) &
  pid[$n]=$!
}
start duel --seed 1 --stage duel.stg --vehicle 4
start lose --seed 2 --stage stage03.stg --vehicle 1
start escape --seed 3 --vehicle 2
start host --seed 4
sleep 0.5
start client --seed 5

rss() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null; }
echo -e "seconds\t${names[*]}" | tr ' ' '\t' > "$out/memory.tsv"
declare -A base=() warm=() recent=() seen=() floorend=()
status=0
for ((t = 10; t <= minutes * 60; t += 10)); do
  sleep 10
  row="$t"
  for n in "${names[@]}"; do
    kb="$(rss "${pid[$n]}")"
    if [ -z "$kb" ] || ! kill -0 "${pid[$n]}" 2>/dev/null; then
      echo "soak: the $n runner died after about $t s" >&2
      tail -n 5 "$out/$n/runner.err" >&2 || true
      status=1
      break 2
    fi
    row+=$'\t'"$kb"
    # The first minute is the runner's own: on a busy machine a runner can
    # fall behind its pace, and its first minute of play takes longer.
    played="$(cat "$out/$n/frames" 2>/dev/null || echo 0)"
    [ -z "${warm[$n]:-}" ] && [ "$t" -ge 60 ] && [ "${played:-0}" -ge 3750 ] && warm[$n]=1
    [ -n "${warm[$n]:-}" ] || continue
    # Growth is that of the floor, the lowest of the last six samples (a
    # minute): a busy frame's memory comes and goes, a leak lifts the floor.
    recent[$n]="$(echo ${recent[$n]:-} "$kb" | tr ' ' '\n' | tail -n 6 | tr '\n' ' ')"
    floor="$(echo ${recent[$n]} | tr ' ' '\n' | sort -n | head -n 1)"
    seen[$n]=$((${seen[$n]:-0} + 1))
    [ "${seen[$n]}" -eq 6 ] && base[$n]="$floor"
    if [ -n "${base[$n]:-}" ] && [ "$floor" -gt $((base[$n] + limit_kb)) ]; then
      echo "soak: the $n runner's floor grew from ${base[$n]} kB to $floor kB by $t s" >&2
      status=1
    fi
  done
  echo "$row" >> "$out/memory.tsv"
  for n in "${names[@]}"; do [ -n "${recent[$n]:-}" ] && floorend[$n]="$(echo ${recent[$n]} | tr ' ' '\n' | sort -n | head -n 1)"; done
  [ "$status" -eq 0 ] || break
done
cleanup
pid=()

wait  # the counters finish once their pipes close
for n in "${names[@]}"; do
  echo "soak: $n: $(cat "$out/$n/summary.txt" 2>/dev/null); floor after its first minute ${base[$n]:-(never reached)} kB, at the end ${floorend[$n]:-?} kB"
done
first="$(sed -n 2p "$out/memory.tsv")"; final="$(tail -n 1 "$out/memory.tsv")"
echo "soak: VmRSS kB (${names[*]}) first: ${first#*$'\t'} last: ${final#*$'\t'}"
echo "soak: memory curve in $out/memory.tsv"
[ "$status" -eq 0 ] && echo "soak: passed" || echo "soak: FAILED"
exit "$status"
