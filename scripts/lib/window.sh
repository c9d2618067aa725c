# Shared by the scripts that watch the real game in a window.
# Usage: open_private_display WORK: starts a private Xvfb server (its log in
# WORK/xvfb.log, its pid in $xvfb), waits for its display number and exports
# DISPLAY and the dummy audio driver. The caller's trap stops $xvfb.
open_private_display() {
  local work="$1"
  exec 9>"$work/display"
  Xvfb -displayfd 9 -screen 0 1920x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  exec 9>&-
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$work/display")"
  export SDL_AUDIODRIVER=dummy
}

# Usage: sized_ini BUILD WIDTHxHEIGHT: the baked WR.ini with that window size,
# on standard output.
sized_ini() {
  local size="$2"
  sed -e "s/^Width=.*/Width=${size%x*}/" -e "s/^Height=.*/Height=${size#*x}/" "$1/game/default.ini"
}
