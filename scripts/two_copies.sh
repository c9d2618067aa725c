#!/usr/bin/env bash
# Two copies of the game at once in one folder, as two players of one
# machine (or a double click) would start them: TRIES times each,
#  start: both start in a folder without WR.ini (each may make it);
#  save:  both save their options twenty times over, one turning the sound
#         up, the other down.
# A try passes when both runs end well and say nothing of a failed save,
# and the WR.ini left is whole: exactly what one of the two last wrote.
# Prints a table of the tries that passed; fails when any did not.
# Usage: bash scripts/two_copies.sh [TRIES [RUNNER]]   (after a build into build/)
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/lib/scratch.sh"
. "$root/scripts/lib/stop.sh"
tries="${1:-20}"
build="${BUILD_DIR:-$root/build}"  # its game/ holds the baked data
runner="$(realpath "${2:-$build/wobble-racer-headless}")"
[ -x "$runner" ] || { echo "no $runner: build first (bash scripts/setup.sh)"; exit 1; }
export SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
pids=()
cleanup() {
  stop_tree "${pids[@]}"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# A key script: the options opened, one value changed (KEY) and saved, twenty times.
saves() {
  local key="$1" f
  for f in $(seq 2 8 160); do
    printf '%d down o\n%d up o\n%d down %s\n%d up %s\n%d down escape\n%d up escape\n' \
      "$f" $((f + 1)) $((f + 2)) "$key" $((f + 3)) "$key" $((f + 4)) $((f + 5))
  done
}
saves right >"$work/up.keys"
saves left >"$work/down.keys"

# Runs two copies in DIR at once, ARGS1 and ARGS2; true when both end well.
both() {
  local dir="$1" a="$2" b="$3" s1 s2
  (cd "$dir" && exec timeout -s KILL 60 "$runner" $a >"$dir/1.out" 2>"$dir/1.err") &
  local p1=$!
  (cd "$dir" && exec timeout -s KILL 60 "$runner" $b >"$dir/2.out" 2>"$dir/2.err") &
  local p2=$!
  pids=("$p1" "$p2")
  wait "$p1"; s1=$?
  wait "$p2"; s2=$?
  pids=()
  [ "$s1" -eq 0 ] && [ "$s2" -eq 0 ] && ! grep -qi "cannot save\|not saved" "$dir/1.err" "$dir/2.err"
}

# What each copy leaves when it saves alone: the two whole outcomes.
ref="$work/ref"
scratch_game_dir "$build" "$ref"
cp "$build/game/default.ini" "$ref/WR.ini"
(cd "$ref" && "$runner" --frames 170 --keys "$work/up.keys" >/dev/null 2>&1) && cp "$ref/WR.ini" "$work/up.ini"
cp "$build/game/default.ini" "$ref/WR.ini"
(cd "$ref" && "$runner" --frames 170 --keys "$work/down.keys" >/dev/null 2>&1) && cp "$ref/WR.ini" "$work/down.ini"
[ -s "$work/up.ini" ] && [ -s "$work/down.ini" ] || { echo "a single copy cannot save its options"; exit 1; }

start_ok=0 save_ok=0 save_torn=0
for i in $(seq "$tries"); do
  d="$work/start$i"
  scratch_game_dir "$build" "$d"
  if both "$d" "--frames 3" "--frames 3" && cmp -s "$d/WR.ini" "$build/game/default.ini"; then
    start_ok=$((start_ok + 1))
  elif [ "$tries" -le 20 ]; then
    echo "start try $i: $(cat "$d/1.out" "$d/2.out" "$d/1.err" "$d/2.err" | grep -v '^{' | head -n 2)"
  fi
  rm -rf "$d"
done
for i in $(seq "$tries"); do
  d="$work/save$i"
  scratch_game_dir "$build" "$d"
  cp "$build/game/default.ini" "$d/WR.ini"
  ok=0
  both "$d" "--frames 170 --keys $work/up.keys" "--frames 170 --keys $work/down.keys" && ok=1
  if ! cmp -s "$d/WR.ini" "$work/up.ini" && ! cmp -s "$d/WR.ini" "$work/down.ini"; then
    ok=0
    save_torn=$((save_torn + 1))
  fi
  if [ "$ok" -eq 1 ]; then
    save_ok=$((save_ok + 1))
  elif [ "$tries" -le 20 ]; then
    echo "save try $i: $(cat "$d/1.err" "$d/2.err" | head -n 2)"
  fi
  rm -rf "$d"
done

printf '| two copies at once | tries | both succeeded | failed | WR.ini not one copy'"'"'s whole save |\n'
printf '|---|---|---|---|---|\n'
printf '| start without WR.ini | %d | %d | %d | - |\n' "$tries" $start_ok $((tries - start_ok))
printf '| save the options 20 times each | %d | %d | %d | %d |\n' "$tries" $save_ok $((tries - save_ok)) $save_torn
[ "$start_ok" -eq "$tries" ] && [ "$save_ok" -eq "$tries" ]
