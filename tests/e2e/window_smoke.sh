#!/usr/bin/env bash
# The real game in a real window: it opens with its caption, Escape on the
# title quits with status 1, and a broken configuration is reported.
# Arguments: GAME HEADLESS GAME_DIR. Needs DISPLAY (scripts/test.sh starts Xvfb).
set -u
game="$1"
gamedir="$3"
. "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"

mkdir -p "$work/run"
cp "$gamedir/default.ini" "$work/run/"
start_game "$game"
escape_title $pid 90 || fail "no window with the game's caption"
pid=""
[ "$status" -eq 1 ] || fail "Escape on the title exited $status, not 1"

mkdir -p "$work/blank"
printf '[Global]\r\nWidth = 640\r\nHeight=480\r\nFullScreen=0\r\nAntiAlias=0\r\nReceivePort=8228\r\nSendPort=8228\r\n' > "$work/blank/WR.ini"
out="$(cd "$work/blank" && timeout -s KILL 60 "$game")"
status=$?
[ "$status" -eq 1 ] || fail "a configuration with blanks exited $status"
echo "$out" | grep -q '^Error: ' || fail "no Error line: $out"
echo "ok"
