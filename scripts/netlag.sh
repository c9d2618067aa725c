#!/usr/bin/env bash
# Network play on a real, slow link: two network namespaces per link,
# joined through a VDE hub and wirefilter (which delays each direction by
# half the round trip, +-20 %), with no route anywhere else (set up by
# scripts/lib/netns.sh). A host runner in one and a client runner in the
# other (paced, driven by autopilots, through scripts/lib/net_match.sh)
# play RUNS scripted matches per link, duels (both steer at each other and
# fire: the duel autopilot; each goes on until it is decided, at most 150 s)
# and roaming matches (both drive round firing and turning at random:
# newcomer, 45 s) in turn, all links at once. Each runner writes a network
# log (--net-log); the logs of both sides are laid side by side by the wall
# clock, and one row a round trip is printed:
#   records/s    whole records the other side's vehicle took per second
#   error        how far the other vehicle is drawn from where its owner
#                has it at that moment, median / 95th percentile (units)
#   jump         the drawn other vehicle's largest one-frame step, and in
#                brackets the owner's own largest step
#   worst        the largest ratio of a drawn one-frame step to its owner's
#                largest step within a second: the second around the frame
#                and the calendar second it falls in; collisions aside
#                (from each time the vehicles touched, on either side, a
#                second, and from each time either touched a wall, 0.3 s,
#                are left out of the jumps; their share is printed;
#                WR_NETLAG_WALL_MS=0 leaves wall bounces in)
#   agree        decided matches both sides ended alike, of the decided: one
#                side won and the other lost, or "both lost" (both vehicles
#                destroyed within about a round trip, each side saw its own
#                go first: nobody won on either screen); any other pair (a
#                win on one side alone) is named on standard error
#   hits         shots the shooter saw strike that the target counted too
#                (matched in time), of those it saw; "+N" hits the target
#                counted that the shooter never saw
#   reversals    times the other vehicle's life bar went up to a life its
#                owner never had there
#   resume       roaming matches lose the link for 3 s (the client's side
#                taken down): the longest time, over both sides, from the
#                link's return to the first record taken again (and
#                whether the match went on); the drop and the second after
#                it are left out of the error and the jumps
# Everything (namespaces, hub, filters, runners) is removed at the end, also
# when the script fails or is interrupted. Needs root and the packages of
# WR_NETLAG=1 scripts/install-deps.sh.
# Usage: bash scripts/netlag.sh [RUNS] [EXCHANGE...]   (RUNS default 2;
#   EXCHANGE plain and/or extended, default both when the runner has
#   --exchange, else the one it speaks). WR_NETLAG_BIN names another runner,
#   WR_NETLAG_RTTS other round trips (default "0 20 50 100 200"),
#   WR_NETLAG_KINDS the kinds of match taken in turn (default "duel
#   roaming"), WR_NETLAG_LINKS the links per round trip side by side
#   (default 1; each plays RUNS matches). WR_NETLAG_SHOT=F takes a
#   screenshot of the first duel at 100 ms from both sides at the same
#   moment: the host's frame F and the client's frame nearest to it in
#   wall-clock time (into OUT/shots/).
set -euo pipefail
runs="${1:-2}"
[[ "$runs" =~ ^[0-9]+$ ]] && [ "$runs" -ge 1 ] || { echo "usage: netlag.sh [RUNS] [plain|extended...]" >&2; exit 2; }
shift || true
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/netns.sh"
netns_check || { echo "netlag.sh cannot run here" >&2; exit 77; }
if [ -n "${WR_NETLAG_BIN:-}" ]; then
  runner="$WR_NETLAG_BIN"
  build="$(cd "$(dirname "$runner")" && pwd)"
else
  build="$(bash "$root/scripts/setup.sh" | tail -n 1)"
  runner="$build/wobble-racer-headless"
fi
source "$root/scripts/lib/scratch.sh"
exchanges=("$@")
# The usage line names --exchange when the runner has it (read whole: the
# runner exits non-zero after --help, which a pipe under pipefail fails on).
speaks_both=0
case "$("$runner" --help 2>&1 || true)" in *--exchange*) speaks_both=1 ;; esac
if [ ${#exchanges[@]} -eq 0 ]; then
  if [ "$speaks_both" = 1 ]; then exchanges=(plain extended); else exchanges=(plain); fi
fi
rtts=(${WR_NETLAG_RTTS:-0 20 50 100 200})
kinds=(${WR_NETLAG_KINDS:-duel roaming})
out="$build/netlag"
rm -rf "$out" && mkdir -p "$out"
tag="wrlag$$"
export SDL_AUDIODRIVER=dummy

source "$root/scripts/lib/net_match.sh"
net_match_runner="$runner"
net_match_build="$build"
trap netns_cleanup EXIT
trap 'exit 130' INT TERM

# One match on link K (round trip index R): kind duel or roaming, exchange, run number.
play_match() {
  local k="$1" kind="$2" exchange="$3" n="$4" dir="$out/link$1/$3-$2-$4" pilot
  pilot=duel; [ "$kind" = "roaming" ] && pilot=newcomer
  local extra=() hostshot=() clientshot=()
  if [ -n "${WR_NETLAG_SHOT:-}" ] && [ "$(cat "$out/link$k/rtt")" = "100" ] && [ "$n" = 1 ]; then
    hostshot=(--shot-at "$WR_NETLAG_SHOT")
    clientshot=(--shot-at "$(seq -s, $(( WR_NETLAG_SHOT - 40 )) $(( WR_NETLAG_SHOT + 10 )))")
  fi
  [ "$speaks_both" = 1 ] && extra=(--exchange "$exchange")
  net_match_args=(--autopilot "$pilot" "${extra[@]}")
  net_match_host_args=(--seed $(( 100 + n )) "${hostshot[@]}")
  net_match_client_args=(--seed $(( 200 + n )) "${clientshot[@]}")
  # A duel goes on until it is decided (each side quits 330 frames after
  # its outcome), at most 150 s after the join; roaming 45 s.
  local frames=9600
  [ "$kind" = "roaming" ] && frames=2900
  # Roaming matches lose the link for 3 s, 20 s after the start (the match
  # runs from about 7 s): the wall-clock start and end go into "drop".
  if [ "$kind" = "roaming" ]; then
    ( sleep 20.2
      echo "$(date +%s%3N)" > "$dir/drop"
      ip -n "${tag}b$k" link set wrb down
      sleep 3
      ip -n "${tag}b$k" link set wrb up
      echo "$(date +%s%3N)" >> "$dir/drop" ) &
  fi
  net_match "$dir" "${tag}a$k" "${tag}b$k" "10.77.$k.1" "$frames" 200
  wait || true
}

play_link() {
  local k="$1" exchange n kind
  for exchange in "${exchanges[@]}"; do
    for n in $(seq 1 "$runs"); do
      kind="${kinds[$(( (n - 1) % ${#kinds[@]} ))]}"
      play_match "$k" "$kind" "$exchange" "$n"
    done
  done
}

# Link K plays round trip rtts[K % count]: WR_NETLAG_LINKS links a round trip side by side.
links=$(( ${#rtts[@]} * ${WR_NETLAG_LINKS:-1} ))
for (( k = 0; k < links; k++ )); do
  rtt="${rtts[$(( k % ${#rtts[@]} ))]}"
  half=$(( rtt / 2 ))
  delay=0
  [ "$rtt" -eq 0 ] || delay="$half+$(( (half + 4) / 5 ))"
  netns_link "${tag}a$k" "${tag}b$k" "$out/link$k" "10.77.$k" "$delay"
  echo "$rtt" > "$out/link$k/rtt"
  # The round trip as measured (UDP echo, median of 20), before the runners load the machine.
  ip netns exec "${tag}a$k" timeout 20 python3 "$root/scripts/lib/udp_echo.py" serve "10.77.$k.1" &
  echo=$!
  sleep 0.3
  ip netns exec "${tag}b$k" timeout 20 python3 "$root/scripts/lib/udp_echo.py" ask "10.77.$k.1" \
    > "$out/link$k/ping" || true
  kill "$echo" 2>/dev/null || true
  wait "$echo" 2>/dev/null || true
done
for (( k = 0; k < links; k++ )); do play_link "$k" & done
wait

python3 "$root/scripts/lib/netlag_table.py" "$out" "${exchanges[@]}"
if [ -n "${WR_NETLAG_SHOT:-}" ]; then
  python3 "$root/scripts/lib/netlag_shots.py" "$out" "$WR_NETLAG_SHOT"
fi
