#!/usr/bin/env bash
# F12 in the real window saves the frame the player saw: a shot taken on the
# title is not black and holds the title's many colours.
# Arguments: GAME HEADLESS GAME_DIR. Needs DISPLAY (scripts/test.sh starts Xvfb).
set -u
game="$1"
gamedir="$3"
. "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"

make_run_dir "$gamedir"
start_game "$game"
find_window
sleep 1  # a few title frames
press F12
wait_shot
report="$(python3 - "$work/run/ss/shot0001.bmp" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset = struct.unpack_from("<I", data, 10)[0]
w, h = struct.unpack_from("<ii", data, 18)
stride = (w * 3 + 3) & ~3
lit, colours = 0, set()
for y in range(h):
    row = data[offset + y * stride: offset + y * stride + w * 3]
    for x in range(0, w * 3, 3):
        px = row[x:x + 3]
        if px != b"\0\0\0":
            lit += 1
        colours.add(bytes(px))
print(w, h, lit, len(colours))
PY
)"
read -r w h lit colours <<<"$report"
echo "shot: ${w}x${h}, $lit lit pixels, $colours colours"
[ "$w" = 640 ] && [ "$h" = 480 ] || fail "the shot is ${w}x${h}, not the window's 640x480"
# The title picture and the menu cover a good part of the screen.
[ "$lit" -gt 20000 ] || fail "only $lit pixels are not black"
[ "$colours" -gt 50 ] || fail "only $colours colours: not the title's picture"
escape_title $pid 10 || fail "the game's window went away"
pid=""
echo "ok"
