#!/usr/bin/env bash
# How the difficulty levels play: every autopilot (still-fire, newcomer,
# rules, sensible) against every difficulty (easy, normal, hard) on stage01
# and stage03, and the sensible player on Easy's other stages too, SEEDS
# random seeds a cell (default 10), each match bounded at three minutes of
# game time, through the headless runner (JOBS at once, default 6). Prints
# one row a cell: wins, losses, undecided matches, the median match length
# in seconds and the share of its life the player lost on average, then the
# goals and whether they hold (Easy and Hard are held to them; Normal, the
# computer driver unchanged, is printed as the reference).
# Usage: [JOBS=N] [FRAME_MS=MS] bash scripts/difficulty.sh [SEEDS]
set -euo pipefail
seeds="${1:-10}"
[[ "$seeds" =~ ^[0-9]+$ ]] && [ "$seeds" -ge 1 ] || { echo "usage: difficulty.sh [SEEDS]" >&2; exit 2; }
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(bash "$root/scripts/setup.sh" | tail -n 1)"
source "$root/scripts/lib/scratch.sh"
out="$build/difficulty"
rm -rf "$out" && mkdir -p "$out/runs"
scratch_game_dir "$build" "$out/game"
export SDL_AUDIODRIVER=dummy
# Frames of FRAME_MS (default 8, the default frame cap of 120 a second;
# the world steps 16 ms whatever the frame length): three minutes after the
# one-second start banner.
frame_ms="${FRAME_MS:-8}"
frames=$(( (180000 + 1100) / frame_ms ))

jobs="${JOBS:-6}"
jobs_file="$out/jobs"
: > "$jobs_file"
cell() {
  for rand_seed in $(seq 1 "$seeds"); do echo "$1 $2 $3 $rand_seed" >> "$jobs_file"; done
}
for stage in stage01 stage03; do
  for level in easy normal hard; do
    for pilot in still-fire newcomer rules sensible; do cell "$stage" "$level" "$pilot"; done
  done
done
for stage in stage02 stage04 stage05; do cell "$stage" easy sensible; done

play_one() {
  local stage="$1" level="$2" pilot="$3" rand_seed="$4"
  local line
  line="$(cd "$out/game" && timeout -s KILL 600 "$build/wobble-racer-headless" --stage "$stage.stg" \
    --difficulty "$level" --autopilot "$pilot" --seed "$rand_seed" --frames "$frames" --step-ms "$frame_ms" --until-decided \
    --size 80x60 2>"$out/runs/$stage-$level-$pilot-$rand_seed.err" | tail -n 1)" || true
  echo "$stage $level $pilot $rand_seed $line" > "$out/runs/$stage-$level-$pilot-$rand_seed"
}
export -f play_one
export out build frames frame_ms
# WR.ini is made once before the runners share the folder: copies that all
# start without one would each make it at the same moment.
(cd "$out/game" && timeout -s KILL 60 "$build/wobble-racer-headless" --frames 1 >/dev/null 2>&1) || true
xargs -P "$jobs" -L 1 bash -c 'play_one "$@"' _ < "$jobs_file"

cat "$out/runs/"*[0-9] | python3 -c '
import json, sys, statistics
cells = {}
for line in sys.stdin:
    stage, level, pilot, rand_seed, rest = line.split(" ", 4)
    try:
        s = json.loads(rest)
    except ValueError:
        s = {"outcome": -1, "match_time": -1}
    c = cells.setdefault((stage, level, pilot), {"won": 0, "lost": 0, "open": 0, "times": [], "lost_life": []})
    o = s.get("outcome", -1)
    if o == 1: c["won"] += 1
    elif o == 2: c["lost"] += 1
    else: c["open"] += 1
    if o in (1, 2): c["times"].append(s["match_time"])
    if o in (1, 2) and s.get("life_start", -1) > 0:
        c["lost_life"].append(100.0 * (s["life_start"] - s["life_end"]) / s["life_start"])
n = int(sys.argv[1])
empty = {"won": 0, "lost": 0, "open": n, "times": [], "lost_life": []}
def cell(stage, level, pilot): return cells.get((stage, level, pilot), empty)
def lost_life(c): return statistics.mean(c["lost_life"]) if c["lost_life"] else -1
print("%-8s %-7s %-11s %4s %5s %9s %9s %10s" % ("stage", "level", "autopilot", "won", "lost", "undecided", "median s", "life lost"))
rows = [(st, lv, pl) for st in ("stage01", "stage03") for lv in ("easy", "normal", "hard")
        for pl in ("still-fire", "newcomer", "rules", "sensible")]
rows += [(st, "easy", "sensible") for st in ("stage02", "stage04", "stage05")]
for stage, level, pilot in rows:
    c = cell(stage, level, pilot)
    med = "%.1f" % statistics.median(c["times"]) if c["times"] else "-"
    life = "%.0f %%" % lost_life(c) if c["lost_life"] else "-"
    print("%-8s %-7s %-11s %4d %5d %9d %9s %10s" % (stage, level, pilot, c["won"], c["lost"], c["open"], med, life))
stages = ["stage0%d" % i for i in range(1, 6)]
goals = []
for stage in stages:
    goals.append(("easy: sensible wins at least 90%% on %s" % stage, cell(stage, "easy", "sensible")["won"] * 10 >= 9 * n))
first = lost_life(cell("stage01", "easy", "sensible"))
goals.append(("easy: sensible loses at least 30%% of its life on stage01 (%.0f %%)" % first, first >= 30))
for stage in stages[1:]:
    later = lost_life(cell(stage, "easy", "sensible"))
    goals.append(("easy: sensible loses more of its life on %s than on stage01 (%.0f %%)" % (stage, later), later > first))
goals.append(("easy: newcomer wins at least 70% on stage01", cell("stage01", "easy", "newcomer")["won"] * 10 >= 7 * n))
for stage in ("stage01", "stage03"):
    goals.append(("hard: still-fire loses at least 80%% on %s" % stage, cell(stage, "hard", "still-fire")["lost"] * 10 >= 8 * n))
    goals.append(("hard: rules loses at least 70%% on %s" % stage, cell(stage, "hard", "rules")["lost"] * 10 >= 7 * n))
goals.append(("easy and hard: every match decided within three minutes",
              all(c["open"] == 0 for (stage, level, pilot), c in cells.items() if level != "normal")))
print()
ok = True
for what, held in goals:
    print("%-4s %s" % ("ok" if held else "FAIL", what))
    ok = ok and held
# Normal is the computer driver as it always was: its rows are the reference
# the other levels are measured against, printed but not held to a goal.
open_normal = sum(c["open"] for (stage, level, pilot), c in cells.items() if level == "normal")
print("ref  normal (the computer driver unchanged): %d of %d matches undecided after three minutes"
      % (open_normal, sum(1 for k in cells if k[1] == "normal") * n))
sys.exit(0 if ok else 1)
' "$seeds"
