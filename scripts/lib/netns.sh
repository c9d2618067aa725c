# Two network namespaces joined by a slow link, shared by scripts/netlag.sh
# and the end-to-end duel (tests/e2e/net_duel.sh): a VDE hub with tap "wra"
# in the first namespace and a wirefilter from the hub to tap "wrb" in the
# second, which delays each direction as asked. Each namespace knows only
# its own /24, so nothing leaves them.
#
#   netns_check             0 when namespaces can be made here; otherwise
#                           says why on standard error and returns 77
#   netns_link A B DIR NET DELAY
#                           namespaces A (NET.1) and B (NET.2), the hub's
#                           socket and the pid files in DIR; DELAY is
#                           wirefilter's -d (milliseconds, "25+5" for 25
#                           +-5), 0 for none; returns once B reaches A
#   netns_cleanup           ends every process started through
#                           netns_link or recorded in a pid.* file of its
#                           DIRs and every process left in its namespaces,
#                           then removes the namespaces and the DIRs' hub
#                           sockets; never fails (for a trap)
#
# A runner goes into a namespace with `ip netns exec A ...`; its pid goes
# into DIR/pid.NAME so that netns_cleanup ends it whatever happens.

netns_made=()
netns_dirs=()
_netns_lib="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

netns_check() {
  local tool probe="wrprobe$$"
  if [ "$(id -u)" -ne 0 ]; then
    echo "network namespaces need root" >&2
    return 77
  fi
  for tool in ip vde_switch wirefilter python3; do
    if ! command -v "$tool" >/dev/null; then
      echo "no $tool here (WR_NETLAG=1 scripts/install-deps.sh installs it)" >&2
      return 77
    fi
  done
  if ! ip netns add "$probe" 2>/dev/null; then
    echo "ip netns add fails here: no network namespaces can be made" >&2
    return 77
  fi
  if ! ip netns exec "$probe" true 2>/dev/null; then
    ip netns del "$probe" 2>/dev/null
    echo "ip netns exec fails here: no network namespaces can be entered" >&2
    return 77
  fi
  ip netns del "$probe" 2>/dev/null
  return 0
}

netns_link() {
  local a="$1" b="$2" dir="$3" net="$4" delay="$5" i
  mkdir -p "$dir"
  netns_dirs+=("$dir")
  ip netns add "$a" && netns_made+=("$a") || return 1
  ip netns add "$b" && netns_made+=("$b") || return 1
  ip -n "$a" link set lo up
  ip -n "$b" link set lo up
  ip netns exec "$a" vde_switch --daemon --hub --tap wra --sock "$dir/hub" --pidfile "$dir/pid.hub" \
    </dev/null >"$dir/hub.log" 2>&1 || return 1
  local filter="exec wirefilter -v $dir/hub:tap://wrb"
  [ "$delay" = "0" ] || filter="$filter -d $delay"
  # wirefilter leaves when its standard input ends: it gets one that never does.
  ip netns exec "$b" setsid -f sh -c "echo \$\$ > $dir/pid.filter; sleep infinity | $filter" \
    </dev/null >"$dir/filter.log" 2>&1 || return 1
  for i in $(seq 1 100); do
    ip -n "$a" link show wra >/dev/null 2>&1 && ip -n "$b" link show wrb >/dev/null 2>&1 && break
    sleep 0.05
  done
  ip -n "$a" addr add "$net.1/24" dev wra && ip -n "$a" link set wra up || return 1
  ip -n "$b" addr add "$net.2/24" dev wrb && ip -n "$b" link set wrb up || return 1
  # Ready once a datagram goes there and back.
  ip netns exec "$a" sh -c "echo \$\$ > $dir/pid.echo; exec python3 '$_netns_lib/udp_echo.py' serve $net.1" \
    </dev/null >/dev/null 2>&1 &
  local echo=$! ok=0
  ip netns exec "$b" python3 "$_netns_lib/udp_echo.py" reach "$net.1" && ok=1
  kill "$echo" 2>/dev/null || true
  wait "$echo" 2>/dev/null || true
  rm -f "$dir/pid.echo"
  [ "$ok" = 1 ] && return 0
  echo "netns_link: $b cannot reach $net.1" >&2
  return 1
}

netns_cleanup() {
  local ns pid dir
  for dir in "${netns_dirs[@]}"; do
    for pid in $(cat "$dir"/pid.* "$dir"/*/pid.* 2>/dev/null); do kill -9 "$pid" 2>/dev/null || true; done
  done
  for ns in "${netns_made[@]}"; do
    # Whatever still runs inside (hub, filter, runner) goes with it.
    for pid in $(ip netns pids "$ns" 2>/dev/null); do kill -9 "$pid" 2>/dev/null || true; done
    ip netns del "$ns" 2>/dev/null || true
  done
  for dir in "${netns_dirs[@]}"; do rm -rf "$dir/hub" 2>/dev/null || true; done
  netns_made=()
  netns_dirs=()
  return 0
}
