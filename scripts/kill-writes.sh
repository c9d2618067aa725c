#!/usr/bin/env bash
# Kills the game again and again while it writes, and checks that what it
# leaves is whole: COUNT kills (default 100) during the making of WR.ini
# from default.ini and COUNT during screenshots, in the headless runner.
# After each kill WR.ini is absent or equal to default.ini and every
# ss/shot*.bmp is a whole 640 x 480 picture; a temporary a kill left is gone
# after the next start. Prints a table of the outcomes and fails on any
# torn, empty or leftover file.
# Usage: bash scripts/kill-writes.sh [COUNT]   (after a build into build/)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
. "$root/scripts/lib/scratch.sh"
. "$root/scripts/lib/stop.sh"
count="${1:-100}"
build="${BUILD_DIR:-$root/build}"
runner="$build/wobble-racer-headless"
[ -x "$runner" ] || { echo "no $runner: build first (bash scripts/setup.sh)"; exit 1; }
export SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
p=""
trap 'stop_tree "$p"; rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
shot_size=921654

# A random delay in seconds between 0 and MAX_MS milliseconds.
delay() { printf '0.%03d' $((RANDOM % $1)); }

# Starts the runner in DIR with ARGS, kills it with SIGKILL after a random
# delay of up to MAX_MS, and waits for it.
kill_run() {
  local dir="$1" max_ms="$2"
  shift 2
  (cd "$dir" && exec "$runner" "$@" >/dev/null 2>&1) &
  p=$!
  sleep "$(delay "$max_ms")"
  stop_tree "$p"
  p=""
}

bad=0
ini_absent=0 ini_whole=0 ini_torn=0 ini_temps=0 ini_temps_after=0
for i in $(seq "$count"); do
  d="$work/ini$i"
  scratch_game_dir "$build" "$d"
  rm -f "$d/default.ini" && cp "$build/game/default.ini" "$d/default.ini"
  kill_run "$d" 60 --frames 1000000
  if [ ! -e "$d/WR.ini" ]; then ini_absent=$((ini_absent + 1))
  elif cmp -s "$d/WR.ini" "$d/default.ini"; then ini_whole=$((ini_whole + 1))
  else ini_torn=$((ini_torn + 1)); echo "torn WR.ini ($(stat -c %s "$d/WR.ini") bytes) in try $i"; fi
  if compgen -G "$d/WR.ini.*tmp" >/dev/null; then
    ini_temps=$((ini_temps + 1))
    (cd "$d" && "$runner" --frames 1 >/dev/null 2>&1) || true
    compgen -G "$d/WR.ini.*tmp" >/dev/null && ini_temps_after=$((ini_temps_after + 1))
  fi
  rm -rf "$d"
done

shots_whole=0 shots_torn=0 shot_temps=0 shot_temps_after=0 shot_kills=0
frames="$(seq -s, 1 400)"
d="$work/shots"
scratch_game_dir "$build" "$d"
for i in $(seq "$count"); do
  kill_run "$d" 900 --frames 1000000 --size 640x480 --shot-at "$frames"
  shot_kills=$((shot_kills + 1))
  temps=$(find "$d/ss" -name '*.tmp' 2>/dev/null | wc -l)
  if [ "$temps" -gt 0 ]; then
    shot_temps=$((shot_temps + temps))
    (cd "$d" && "$runner" --frames 1 >/dev/null 2>&1) || true
    shot_temps_after=$((shot_temps_after + $(find "$d/ss" -name '*.tmp' | wc -l)))
  fi
done
for f in "$d"/ss/shot*.bmp; do
  [ -e "$f" ] || continue
  if [ "$(stat -c %s "$f")" -eq "$shot_size" ] && [ "$(head -c 2 "$f")" = "BM" ]; then
    shots_whole=$((shots_whole + 1))
  else
    shots_torn=$((shots_torn + 1)); echo "torn $(basename "$f"): $(stat -c %s "$f") bytes"
  fi
done

printf '| writes killed | kills | whole | absent | torn or empty | temporaries left by a kill | left after the next start |\n'
printf '|---|---|---|---|---|---|---|\n'
printf '| WR.ini from default.ini | %d | %d | %d | %d | %d | %d |\n' "$count" $ini_whole $ini_absent $ini_torn $ini_temps $ini_temps_after
printf '| screenshots | %d | %d shots | - | %d | %d | %d |\n' $shot_kills $shots_whole $shots_torn $shot_temps $shot_temps_after
[ $ini_torn -eq 0 ] && [ $shots_torn -eq 0 ] && [ $ini_temps_after -eq 0 ] && [ $shot_temps_after -eq 0 ] || bad=1
[ $bad -eq 0 ] && echo "ok" || { echo "FAIL"; exit 1; }
