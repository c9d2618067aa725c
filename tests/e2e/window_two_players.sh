#!/usr/bin/env bash
# Two players on one machine in the real window: Down three times and Return
# on the title open the two turntables, one in each half; F12's shot shows
# both halves drawn (each with the turntable's many colours), and Escape
# goes back to the title, where Escape ends the game.
# Arguments: GAME HEADLESS GAME_DIR. Needs DISPLAY (scripts/test.sh starts Xvfb).
set -u
game="$1"
gamedir="$3"
. "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"

make_run_dir "$gamedir"
start_game "$game"
find_window
sleep 1  # a few title frames
press Down
press Down
press Down
press Return
sleep 1.5  # the turntables come in
press F12
wait_shot
report="$(python3 - "$work/run/ss/shot0001.bmp" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
offset = struct.unpack_from("<I", data, 10)[0]
w, h = struct.unpack_from("<ii", data, 18)
stride = (w * 3 + 3) & ~3
out = []
# Rows are stored bottom first: the bottom half, then the top half.
for rows in (range(h // 2, h), range(0, h // 2)):
    lit, colours = 0, set()
    for y in rows:
        row = data[offset + y * stride: offset + y * stride + w * 3]
        for x in range(0, w * 3, 3):
            px = row[x:x + 3]
            if px != b"\0\0\0":
                lit += 1
            colours.add(bytes(px))
    out += [lit, len(colours)]
print(w, h, *out)
PY
)"
read -r w h toplit topcolours bottomlit bottomcolours <<<"$report"
echo "shot: ${w}x${h}; top half $toplit lit, $topcolours colours; bottom half $bottomlit lit, $bottomcolours colours"
[ "$w" = 640 ] && [ "$h" = 480 ] || fail "the shot is ${w}x${h}, not the window's 640x480"
for half in "top $toplit $topcolours" "bottom $bottomlit $bottomcolours"; do
  read -r name lit colours <<<"$half"
  [ "$lit" -gt 60000 ] || fail "the $name half has only $lit pixels that are not black"
  [ "$colours" -gt 200 ] || fail "the $name half has only $colours colours: no turntable drawn there"
done
press Escape  # the turntables back to the title
sleep 0.5
escape_title $pid 10 || fail "the game's window went away"
pid=""
echo "ok"
