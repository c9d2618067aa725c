# Shared by the windowed end-to-end checks, sourced at their start: skips the
# check (status 77) without an X display or xdotool, makes the scratch folder
# $work (removed at exit, with the game $pid still running then), and gives
# `fail MESSAGE` (prints it and the game's output in $work/out, exits 1) and
# escape_title, which finds the game's window and holds Escape on its title
# until the game ends (start the game under `timeout -s KILL`, which bounds
# that). Usage: escape_title PID WAIT_SECONDS
# Sets $status to the game's exit status; returns non-zero when no window
# with the game's caption appears in time.
[ -n "${DISPLAY:-}" ] || { echo "no DISPLAY: skipped"; exit 77; }
command -v xdotool >/dev/null || { echo "no xdotool: skipped"; exit 77; }
. "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/lib/stop.sh"
work="$(mktemp -d)"
pid=""
# The game and the timeout that bounds it end with the check, on every path.
trap 'stop_tree "$pid"; rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
fail() { echo "FAIL: $*"; [ -f "$work/out" ] && cat "$work/out"; exit 1; }

# $work/run as a player's folder for the game: the configuration template
# and links to the baked data in GAME_DIR. Usage: make_run_dir GAME_DIR
make_run_dir() {
  mkdir -p "$work/run"
  cp "$1/default.ini" "$work/run/"
  for d in mesh Anim hud tex font sound stage; do ln -s "$1/$d" "$work/run/$d"; done
}

# Starts GAME in $work/run in the background, bounded at two minutes, its
# output in $work/out; sets $pid. Usage: start_game GAME
start_game() {
  (cd "$work/run" && exec timeout -s KILL 120 "$1" >"$work/out" 2>&1) &
  pid=$!
}

# Presses KEY in the game's window $wid: focus, down, held a few frames, up.
press() {
  xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid" 2>/dev/null
  xdotool keydown "$1" 2>/dev/null
  sleep 0.2
  xdotool keyup "$1" 2>/dev/null
  sleep 0.2
}

# Waits for the game's first screenshot in $work/run/ss, written whole;
# fails the check when none comes within 5 s.
wait_shot() {
  for _ in $(seq 50); do
    [ -s "$work/run/ss/shot0001.bmp" ] && break
    sleep 0.1
  done
  [ -s "$work/run/ss/shot0001.bmp" ] || fail "F12 saved no ss/shot0001.bmp"
  sleep 0.3  # the file is written whole within the frame
}

# Sets $wid to the game's window once it shows, giving a loaded machine
# up to 90 s; fails the check when none does.
find_window() {
  wid="$(timeout 90 xdotool search --sync --name "Wobble Racer ver1.00" | head -n 1)"
  [ -n "$wid" ] || fail "no window with the game's caption"
}

escape_title() {
  local game_pid="$1" wait_s="$2" wid attempt
  wid="$(timeout "$wait_s" xdotool search --sync --name "Wobble Racer ver1.00" | head -n 1)"
  if [ -z "$wid" ]; then
    # What there was instead, for the log: the game's state and the windows.
    if kill -0 "$game_pid" 2>/dev/null; then
      echo "the game is still running:" >&2
      ps -o pid,stat,etime,wchan:24,args --ppid "$game_pid" -p "$game_pid" >&2 || true
    else
      status=0
      wait "$game_pid" || status=$?
      echo "the game ended with status $status before any window showed" >&2
    fi
    echo "windows with a name: $(xdotool search --name . 2>/dev/null | wc -l)" >&2
    return 2
  fi
  # Hold Escape for half a second at a time (the game reads the whole
  # keyboard state once a frame, so a quick tap could fall between two
  # frames) until the game ends: a window may show well before the title
  # takes keys on a loaded machine. The game's own timeout bounds the wait.
  while kill -0 "$game_pid" 2>/dev/null; do
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid" 2>/dev/null
    xdotool keydown Escape 2>/dev/null
    sleep 0.5
    xdotool keyup Escape 2>/dev/null
    for _ in $(seq 10); do
      kill -0 "$game_pid" 2>/dev/null || break 2
      sleep 0.1
    done
  done
  status=0
  wait "$game_pid" || status=$?
  return 0
}
