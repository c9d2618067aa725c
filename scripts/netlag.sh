#!/usr/bin/env bash
# Network play on a real, slow link: two network namespaces per round trip,
# joined through a VDE hub and wirefilter (which delays each direction by
# half the round trip, +-20 %), with no route anywhere else. A host runner
# in one and a client runner in the other (paced, driven by autopilots) play
# RUNS scripted matches per round trip (0, 20, 50, 100 and 200 ms), duels
# (both steer at each other and fire: the duel autopilot) and roaming
# matches (both drive round firing and turning at random: newcomer) in turn, all round trips at once. Each runner
# writes a network log (--net-log); the logs of both sides are laid side by
# side by the wall clock, and one row a round trip is printed:
#   records/s    whole records the other side's vehicle took per second
#   error        how far the other vehicle is drawn from where its owner
#                has it at that moment, median / 95th percentile (units)
#   jump         the drawn other vehicle's largest one-frame step, and in
#                brackets the owner's own largest step
#   worst        the largest ratio, within one second, of the drawn
#                vehicle's largest step to its owner's largest step
#   agree        decided matches whose outcome both sides agree on
#   hits         shots the shooter saw strike that the target counted too
#                (matched in time), of those it saw; "+N" hits the target
#                counted that the shooter never saw
#   reversals    times the other vehicle's life bar went back up
#   resume       roaming matches lose the link for 3 s (the client's side
#                taken down): the longest time, over both sides, from the
#                link's return to the first record taken again (and
#                whether the match went on); the drop and the second after
#                it are left out of the error and the jumps
# Everything (namespaces, hub, filters, runners) is removed at the end, also
# when the script fails or is interrupted. Needs root and the packages of
# WR_NETLAG=1 scripts/install-deps.sh.
# Usage: bash scripts/netlag.sh [RUNS] [EXCHANGE...]   (RUNS default 2;
#   EXCHANGE design and/or extended, default both when the runner has
#   --exchange, else the one it speaks). WR_NETLAG_BIN names another runner,
#   WR_NETLAG_RTTS other round trips. WR_NETLAG_SHOT=F takes a screenshot of
#   the first duel at 100 ms from both sides at the same moment: the host's
#   frame F and the client's frame nearest to it in wall-clock time (into
#   OUT/shots/).
set -euo pipefail
runs="${1:-2}"
[[ "$runs" =~ ^[0-9]+$ ]] && [ "$runs" -ge 1 ] || { echo "usage: netlag.sh [RUNS] [design|extended...]" >&2; exit 2; }
shift || true
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
[ "$(id -u)" -eq 0 ] || { echo "netlag.sh makes network namespaces: run it as root" >&2; exit 77; }
for tool in ip vde_switch wirefilter python3; do
  command -v "$tool" >/dev/null || { echo "netlag.sh needs $tool (WR_NETLAG=1 scripts/install-deps.sh)" >&2; exit 77; }
done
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
# runner exits non-zero after --help).
speaks_both=0
case "$("$runner" --help 2>&1 || true)" in *--exchange*) speaks_both=1 ;; esac
if [ ${#exchanges[@]} -eq 0 ]; then
  if [ "$speaks_both" = 1 ]; then exchanges=(design extended); else exchanges=(design); fi
fi
rtts=(${WR_NETLAG_RTTS:-0 20 50 100 200})
out="$build/netlag"
rm -rf "$out" && mkdir -p "$out"
tag="wrlag$$"
export SDL_AUDIODRIVER=dummy

namespaces=()
cleanup() {
  local ns pid
  for pid in $(cat "$out"/*/pid.* 2>/dev/null); do kill -9 "$pid" 2>/dev/null || true; done
  for ns in "${namespaces[@]}"; do
    # Whatever still runs inside (hub, filter, runner) goes with it.
    for pid in $(ip netns pids "$ns" 2>/dev/null); do kill -9 "$pid" 2>/dev/null || true; done
    ip netns del "$ns" 2>/dev/null || true
  done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# The link of round trip index K: namespaces ${tag}a$K (10.77.K.1) and
# ${tag}b$K (10.77.K.2), a hub with tap "wra" in the first, and a filter
# from the hub to tap "wrb" in the second delaying each direction by DELAY.
make_link() {
  local k="$1" delay="$2" dir="$out/link$1" a="${tag}a$1" b="${tag}b$1" i
  mkdir -p "$dir"
  ip netns add "$a"; namespaces+=("$a")
  ip netns add "$b"; namespaces+=("$b")
  ip -n "$a" link set lo up
  ip -n "$b" link set lo up
  ip netns exec "$a" vde_switch --daemon --hub --tap wra --sock "$dir/hub" --pidfile "$dir/pid.hub" \
    </dev/null >"$dir/hub.log" 2>&1
  local filter="exec wirefilter -v $dir/hub:tap://wrb"
  [ "$delay" = "0" ] || filter="$filter -d $delay"
  ip netns exec "$b" setsid -f sh -c "echo \$\$ > $dir/pid.filter; sleep infinity | $filter" \
    </dev/null >"$dir/filter.log" 2>&1
  for i in $(seq 1 100); do
    ip -n "$a" link show wra >/dev/null 2>&1 && ip -n "$b" link show wrb >/dev/null 2>&1 && break
    sleep 0.05
  done
  ip -n "$a" addr add "10.77.$k.1/24" dev wra && ip -n "$a" link set wra up
  ip -n "$b" addr add "10.77.$k.2/24" dev wrb && ip -n "$b" link set wrb up
  # No route leaves either namespace: each knows only its own /24.
  for i in $(seq 1 100); do
    ip netns exec "$b" ping -c 1 -W 1 "10.77.$k.1" >/dev/null 2>&1 && break
    sleep 0.1
  done
}

tap() { echo "$1 down $2"; echo "$(( $1 + 1 )) up $2"; }

# Title -> network -> host (waiting from frame 41); ready at frame 360.
host_keys() {
  tap 10 down; tap 20 z; tap 40 z; tap 360 z
  echo "outcome+250 down x"; echo "outcome+251 up x"; echo "outcome+330 quit"
}
# Title -> network -> client -> 10.77.K.1 -> call at frame 80; ready at 200.
client_keys() {
  local k="$1" f=50 key
  tap 10 down; tap 20 z; tap 30 right; tap 40 z
  for key in 1 0 right 7 7 right $(echo "$k" | sed 's/./& /g') right 1; do tap "$f" "$key"; f=$(( f + 2 )); done
  tap 90 z; tap 200 z
  echo "outcome+250 down x"; echo "outcome+251 up x"; echo "outcome+330 quit"
}

# One match on link K: kind duel or roaming, exchange, run number.
play_match() {
  local k="$1" kind="$2" exchange="$3" n="$4" dir="$out/link$1/$3-$2-$4" side pilot
  mkdir -p "$dir"
  pilot=duel; [ "$kind" = "roaming" ] && pilot=newcomer
  local extra=() hostshot=() clientshot=()
  if [ -n "${WR_NETLAG_SHOT:-}" ] && [ "$(cat "$out/link$k/rtt")" = "100" ] && [ "$n" = 1 ]; then
    hostshot=(--shot-at "$WR_NETLAG_SHOT")
    clientshot=(--shot-at "$(seq -s, $(( WR_NETLAG_SHOT - 40 )) $(( WR_NETLAG_SHOT + 10 )))")
  fi
  [ "$speaks_both" = 1 ] && extra=(--exchange "$exchange")
  for side in host client; do
    scratch_game_dir "$build" "$dir/$side"
    printf '[Global]\nWidth=320\nHeight=240\nFullScreen=0\nAntiAlias=0\nReceivePort=8228\nSendPort=8228\n' \
      > "$dir/$side/WR.ini"
  done
  host_keys > "$dir/host/k.keys"
  client_keys "$k" > "$dir/client/k.keys"
  # About 70 s of a duel after the join, 40 s of roaming.
  local frames=5200
  [ "$kind" = "roaming" ] && frames=2900
  ip netns exec "${tag}a$k" sh -c "cd '$dir/host' && echo \$\$ > '$out/link$k/pid.host' && exec timeout -s KILL 200 \
    '$runner' --pace --size 160x120 --frames $frames --seed $(( 100 + n )) --keys k.keys --autopilot $pilot \
    ${extra[*]} ${hostshot[*]} --net-log net.log > out.json 2> err.txt" &
  local hostpid=$!
  sleep 0.2
  # Roaming matches lose the link for 3 s, 20 s after the start (the match
  # runs from about 7 s): the wall-clock start and end go into "drop".
  if [ "$kind" = "roaming" ]; then
    ( sleep 20
      echo "$(date +%s%3N)" > "$dir/drop"
      ip -n "${tag}b$k" link set wrb down
      sleep 3
      ip -n "${tag}b$k" link set wrb up
      echo "$(date +%s%3N)" >> "$dir/drop" ) &
  fi
  ip netns exec "${tag}b$k" sh -c "cd '$dir/client' && echo \$\$ > '$out/link$k/pid.client' && exec timeout -s KILL 200 \
    '$runner' --pace --size 160x120 --frames $frames --seed $(( 200 + n )) --keys k.keys --autopilot $pilot \
    ${extra[*]} ${clientshot[*]} --net-log net.log > out.json 2> err.txt" || true
  wait "$hostpid" || true
  wait || true
}

play_link() {
  local k="$1" exchange n kind
  for exchange in "${exchanges[@]}"; do
    for n in $(seq 1 "$runs"); do
      kind=duel; [ $(( n % 2 )) -eq 0 ] && kind=roaming
      play_match "$k" "$kind" "$exchange" "$n"
    done
  done
}

for k in "${!rtts[@]}"; do
  rtt="${rtts[$k]}"
  half=$(( rtt / 2 ))
  delay=0
  [ "$rtt" -eq 0 ] || delay="$half+$(( (half + 4) / 5 ))"
  make_link "$k" "$delay"
  echo "$rtt" > "$out/link$k/rtt"
  # The round trip as measured (UDP echo, median of 20), before the runners load the machine.
  ip netns exec "${tag}a$k" timeout 20 python3 "$root/scripts/lib/udp_echo.py" serve "10.77.$k.1" &
  sleep 0.3
  ip netns exec "${tag}b$k" timeout 20 python3 "$root/scripts/lib/udp_echo.py" ask "10.77.$k.1" \
    > "$out/link$k/ping" || true
  wait $! 2>/dev/null || true
done
for k in "${!rtts[@]}"; do play_link "$k" & done
wait

python3 "$root/scripts/lib/netlag_table.py" "$out" "${exchanges[@]}"
if [ -n "${WR_NETLAG_SHOT:-}" ]; then
  python3 "$root/scripts/lib/netlag_shots.py" "$out" "$WR_NETLAG_SHOT"
fi
