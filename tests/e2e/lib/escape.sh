# Shared by the windowed end-to-end checks: finds the game's window and holds
# Escape on its title until the game ends. Usage: escape_title PID WAIT_SECONDS
# Sets $status to the game's exit status; fails (through the caller's `fail`)
# when no window with the game's caption appears in time.
escape_title() {
  local game_pid="$1" wait_s="$2" wid attempt
  wid="$(timeout "$wait_s" xdotool search --sync --name "Wobble Racer ver1.00" | head -n 1)"
  [ -n "$wid" ] || return 2
  # Hold Escape for a while (the game reads the whole keyboard state once a
  # frame, so a quick tap could fall between two frames); on a busy machine,
  # try again a few times before giving up.
  for attempt in 1 2 3 4 5; do
    xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid" 2>/dev/null
    xdotool keydown Escape 2>/dev/null
    sleep 0.5
    xdotool keyup Escape 2>/dev/null
    for _ in $(seq 20); do
      kill -0 "$game_pid" 2>/dev/null || break 2
      sleep 0.1
    done
  done
  status=0
  wait "$game_pid" || status=$?
  return 0
}
