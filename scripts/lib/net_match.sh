# One network match between two headless runners, each in its own network
# namespace (scripts/lib/netns.sh), shared by scripts/netlag.sh and the
# end-to-end duel (tests/e2e/net_duel.sh). Needs scripts/lib/scratch.sh.
#
#   net_match DIR HOST_NS CLIENT_NS HOST_ADDRESS FRAMES SECONDS
#     The host runner plays in HOST_NS from DIR/host, the client runner in
#     CLIENT_NS from DIR/client (each a scratch copy of $net_match_build/game
#     with a WR.ini of its own), both paced, at most FRAMES frames and
#     SECONDS of wall clock each, writing DIR/SIDE/net.log (--net-log),
#     out.json and err.txt. Through the menus: the host waits from frame 41
#     and is ready at frame 360; the client calls HOST_ADDRESS at frame 90
#     and is ready at frame 200; 250 frames after the outcome each answers
#     FINISH, and quits 80 frames later. Arguments for both runners come
#     from the array net_match_args, for one side from net_match_host_args
#     and net_match_client_args; the runner is $net_match_runner. Each
#     runner's pid is in DIR/pid.host and DIR/pid.client while it runs.

net_match_args=()
net_match_host_args=()
net_match_client_args=()

_net_tap() { echo "$1 down $2"; echo "$(( $1 + 1 )) up $2"; }

# Title -> network -> host (waiting from frame 41); ready at frame 360.
_net_host_keys() {
  _net_tap 10 down; _net_tap 20 z; _net_tap 40 z; _net_tap 360 z
  echo "outcome+250 down x"; echo "outcome+251 up x"; echo "outcome+330 quit"
}

# Title -> network -> client -> ADDRESS (a dot moves to the next field) ->
# call at frame 90; ready at 200.
_net_client_keys() {
  local address="$1" f=50 c
  _net_tap 10 down; _net_tap 20 z; _net_tap 30 right; _net_tap 40 z
  for (( c = 0; c < ${#address}; c++ )); do
    local key="${address:c:1}"
    [ "$key" = "." ] && key=right
    _net_tap "$f" "$key"
    f=$(( f + 2 ))
  done
  _net_tap 90 z; _net_tap 200 z
  echo "outcome+250 down x"; echo "outcome+251 up x"; echo "outcome+330 quit"
}

net_match() {
  local dir="$1" hostns="$2" clientns="$3" address="$4" frames="$5" seconds="$6" side
  mkdir -p "$dir"
  for side in host client; do
    scratch_game_dir "$net_match_build" "$dir/$side"
    printf '[Global]\nWidth=320\nHeight=240\nFullScreen=0\nAntiAlias=0\nReceivePort=8228\nSendPort=8228\n' \
      > "$dir/$side/WR.ini"
  done
  _net_host_keys > "$dir/host/k.keys"
  _net_client_keys "$address" > "$dir/client/k.keys"
  local common="--pace --size 160x120 --frames $frames --keys k.keys --net-log net.log ${net_match_args[*]}"
  ip netns exec "$hostns" sh -c "cd '$dir/host' && echo \$\$ > '$dir/pid.host' && exec timeout -s KILL $seconds \
    '$net_match_runner' $common ${net_match_host_args[*]} > out.json 2> err.txt" &
  local hostpid=$!
  sleep 0.2
  ip netns exec "$clientns" sh -c "cd '$dir/client' && echo \$\$ > '$dir/pid.client' && exec timeout -s KILL $seconds \
    '$net_match_runner' $common ${net_match_client_args[*]} > out.json 2> err.txt" || true
  wait "$hostpid" || true
  rm -f "$dir/pid.host" "$dir/pid.client"
}
