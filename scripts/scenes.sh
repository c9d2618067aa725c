#!/usr/bin/env bash
# The scene gallery: builds and bakes, then plays the game in the headless
# runner with scripted keys and lays the screenshots on one contact sheet,
# build/gallery/scenes.bmp: the title menu, the network menu with an address
# being typed, the selection turntable (still and turning), the ready banner
# of every stage, a fight with its effects, the game-over and stage-clear
# banners, and the ending with its fireworks, the title's burst and the
# credits.
#
# The matches run in a scratch copy of the working directory, so the unlock
# markers the ending writes never reach build/game. Two of its stages are
# made from baked ones: "duel.stg", the last stage with one computer driver
# parked in front of the player (a win the script can rely on, which leads to
# the ending), and the game over comes from sitting still on stage03 until
# its three drivers win. Each match runs twice: once with a trace to find the
# frames where its outcome comes, then with screenshots at those frames.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(bash "$root/scripts/setup.sh" | tail -n 1)"
out="$build/gallery"
work="$build/scenes-work"
mkdir -p "$out"
rm -rf "$work" "$out"/scene-*.bmp && mkdir -p "$work/stage" "$work/keys"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy

. "$root/scripts/lib/scratch.sh"
scratch_game_dir "$build" "$work"
cd "$work"

byte() { od -An -tu1 -j "$2" -N 1 "$1" | tr -d ' '; }
poke() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc 2>/dev/null; }

# The stage that leads to the ending ("FIN" follows it), as a duel: one
# driver, starting 300 units in front of the player, who starts at (0, 0, -2500).
last=""
for f in stage/*.stg; do
  l1="$(byte "$f" 0)"; l2="$(byte "$f" 1)"
  [ "$(dd if="$f" bs=1 skip=$((7 + l1)) count="$l2" 2>/dev/null)" = "FIN" ] && last="$f" && break
done
[ -n "$last" ] || { echo "scenes: no stage leads to the ending" >&2; exit 1; }
cp "$last" stage/duel.stg
strings=$(( $(byte "$last" 0) + $(byte "$last" 1) + $(byte "$last" 2) ))
enemy=$((7 + strings + 24))      # the first driver's start, X Y Z
player=$((enemy + 36))           # the player's start
poke stage/duel.stg 6 '\x01'
poke stage/duel.stg "$player" '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x40\x1c\xc5'  # (0, 0, -2500)
poke stage/duel.stg "$enemy" '\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x09\xc5'   # (0, 0, -2200)

run() {  # FRAMES SHOTS(comma list or "") ARGS... : one seeded run at 320 x 240
  local frames="$1" shots="$2"; shift 2
  rm -rf ss
  local at=()
  [ -n "$shots" ] && at=(--shot-at "$shots")
  "$build/wobble-racer-headless" --frames "$frames" --seed 1 --size 320x240 "${at[@]}" "$@" >/dev/null
}

scenes=()
keep() {  # NAME... : the run's screenshots, in order, under these names
  local i=1 name
  for name in "$@"; do
    mv "ss/shot$(printf %04d "$i").bmp" "$out/scene-$name.bmp"
    scenes+=("$name=$out/scene-$name.bmp")
    i=$((i + 1))
  done
}

press() {  # FRAME KEY... : each key down before FRAME and up a frame later
  local frame="$1" key; shift
  for key in "$@"; do echo "$frame down $key"; echo "$((frame + 1)) up $key"; done
}

# The first frame of a trace whose line matches a pattern.
first() { grep -n -m 1 -e "$2" "$1" | cut -d: -f1 | awk '{print $1 - 1}'; }

# Title menu.
run 12 10
keep title

# Network menu: client, typing "192.168.0.1" with the last part under way.
{
  press 5 down; press 8 z; press 11 right; press 14 z
  f=17
  for part in 192 168 0 1; do
    for ((i = 0; i < ${#part}; i++)); do press $f "${part:i:1}"; f=$((f + 2)); done
    [ "$part" = 1 ] || { press $f right; f=$((f + 2)); }
  done
} > keys/net.txt
run 50 48 --keys keys/net.txt
keep network

# Selection: the front vehicle's data, then mid-turn (data hidden).
{ press 5 z; press 50 right; } > keys/select.txt
run 70 40,60 --keys keys/select.txt
keep select select-turning

# The ready banner of every stage, with the vehicles in turn.
row=0
for f in "$build/game/stage/"*.stg; do
  name="$(basename "$f" .stg)"
  run 22 20 --stage "$name.stg" --vehicle "$row"
  keep "ready-$name"
  row=$(((row + 1) % 5))
done

# Game over: the three drivers of stage03 beat a player who sits still.
run 3000 "" --stage stage03.stg --vehicle 4 --trace trace.json
lost="$(first trace.json '"outcome":2')"
[ -n "$lost" ] || { echo "scenes: stage03 was not lost in 3000 frames" >&2; exit 1; }
run $((lost + 30)) $((lost + 25)) --stage stage03.stg --vehicle 4
keep game-over

# The duel: fire and boost (row 4 boosts with a large shot) from the start;
# the fight, the wreck, the stage clear, then the ending. The first run only
# finds the frames.
{ echo "62 down z"; echo "62 down c"; } > keys/duel.txt
run 1800 "" --stage duel.stg --vehicle 4 --keys keys/duel.txt --trace trace.json
hit="$(first trace.json '"shot2":[1-9]')"
wreck="$(first trace.json '"class":"enemyunit"[^}]*"life":\(0[,}]\|-\)')"
won="$(first trace.json '"outcome":1')"
ending="$(first trace.json '"mode":4')"
for v in hit wreck won ending; do
  [ -n "${!v}" ] || { echo "scenes: the duel never reached its $v" >&2; exit 1; }
done
# Fire is let go once the stage is won: Z held in the ending would skip it.
{ echo "62 down z"; echo "62 down c"; echo "$won up z"; echo "$won up c"; } > keys/duel.txt
# The ending's clock: title bursts at 11 s, credits from 10.5 s (62.5 frames a second).
shots="$((hit + 8)),$((wreck + 6)),$((won + 20)),$((ending + 300)),$((ending + 692)),$((ending + 800))"
run $((ending + 802)) "$shots" --stage duel.stg --vehicle 4 --keys keys/duel.txt
keep fight fight-wreck stage-clear ending-fireworks ending-burst ending-credits
rm -rf ss

"$build/tools/wobble-gallery" font/Fro_32.bmp "$out/scenes.bmp" 4 "${scenes[@]}"
echo "scenes: $out/scenes.bmp"
