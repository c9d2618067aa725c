# Shared by every script that starts the game or an X server in the
# background: stop_tree PID... ends each PID and everything it started (the
# game under a `timeout`, which a kill of the timeout alone would leave
# running) with SIGKILL, and reaps each PID. It never fails, so a cleanup
# trap under `set -e` always runs to its end.
_tree() {
  local p="$1" kid
  for kid in $(pgrep -P "$p" 2>/dev/null); do _tree "$kid"; done
  echo "$p"
}
stop_tree() {
  local p all=""
  for p in "$@"; do
    [ -n "$p" ] && all+=" $(_tree "$p")"
  done
  [ -n "$all" ] || return 0
  # shellcheck disable=SC2086
  kill -9 $all 2>/dev/null || true
  for p in "$@"; do
    [ -n "$p" ] && { wait "$p" 2>/dev/null || true; }
  done
  return 0
}
