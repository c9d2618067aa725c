#!/usr/bin/env bash
# Whether a match plays the same at every frame rate: stage01 and stage03 on
# easy, normal and hard, with the still-fire, newcomer and rules autopilots,
# SEEDS random seeds a cell (default 5), each played at 7, 8, 16 and 33 ms a
# frame (144, 120, 60 and 30 frames a second) through the headless runner,
# each match bounded at three minutes of world time. Prints one row a match:
# the outcome and the world time of the outcome at each frame length, and
# whether they (and the per-step traces) are the same at all four; then a
# summary. Exits 1 when any match differs.
#
# Usage: bash scripts/frame_rates.sh [-j JOBS] [--runner PATH] [--out DIR] [SEEDS]
#   -j JOBS        runners at once (default: the number of processors)
#   --out DIR      where the runs are kept (default: BUILD/frame_rates)
#   --runner PATH  measure another build's runner (run from this build's
#                  game folder); one without --trace-steps is compared by
#                  outcome and match time alone
set -euo pipefail
jobs="$(nproc)"
runner=""
out=""
seeds=5
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs="$2"; shift 2 ;;
    -j*) jobs="${1#-j}"; shift ;;
    --runner) runner="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    *) seeds="$1"; shift ;;
  esac
done
usage() { echo "usage: frame_rates.sh [-j JOBS] [--runner PATH] [--out DIR] [SEEDS]" >&2; exit 2; }
[[ "$seeds" =~ ^[0-9]+$ ]] && [ "$seeds" -ge 1 ] || usage
[[ "$jobs" =~ ^[0-9]+$ ]] && [ "$jobs" -ge 1 ] || usage
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(bash "$root/scripts/setup.sh" | tail -n 1)"
[ -n "$runner" ] || runner="$build/wobble-racer-headless"
runner="$(cd "$(dirname "$runner")" && pwd)/$(basename "$runner")"
[ -x "$runner" ] || { echo "frame_rates.sh: no runner at $runner" >&2; exit 2; }
source "$root/scripts/lib/scratch.sh"
[ -n "$out" ] || out="$build/frame_rates"
rm -rf "$out" && mkdir -p "$out/runs"
out="$(cd "$out" && pwd)"
scratch_game_dir "$build" "$out/game"
export SDL_AUDIODRIVER=dummy
# Per-step traces when the runner has them.
steps=0
usage_text="$("$runner" --help 2>&1 || true)"
[[ "$usage_text" == *--trace-steps* ]] && steps=1
frame_times="7 8 16 33"

jobs_file="$out/jobs"
: > "$jobs_file"
for stage in stage01 stage03; do
  for level in easy normal hard; do
    for pilot in still-fire newcomer rules; do
      for rand_seed in $(seq 1 "$seeds"); do
        for ms in $frame_times; do
          echo "$stage $level $pilot $rand_seed $ms" >> "$jobs_file"
        done
      done
    done
  done
done

play_one() {
  local stage="$1" level="$2" pilot="$3" rand_seed="$4" ms="$5"
  local name="$stage-$level-$pilot-$rand_seed-$ms" line trace=()
  # Three minutes of world time after the one-second start banner.
  local frames=$(( (180000 + 70 * 16 + ms - 1) / ms ))
  [ "$steps" = 1 ] && trace=(--trace-steps --trace "$out/runs/$name.jsonl")
  line="$(cd "$out/game" && timeout -s KILL 900 "$runner" --stage "$stage.stg" --difficulty "$level" \
    --autopilot "$pilot" --seed "$rand_seed" --step-ms "$ms" --frames "$frames" --until-decided \
    --size 64x48 "${trace[@]}" 2>"$out/runs/$name.err" | tail -n 1)" || true
  echo "$stage $level $pilot $rand_seed $ms $line" > "$out/runs/$name"
}
export -f play_one
export out runner steps
# WR.ini is made once before the runners share the folder.
(cd "$out/game" && timeout -s KILL 60 "$runner" --frames 1 >/dev/null 2>&1) || true
xargs -P "$jobs" -L 1 bash -c 'play_one "$@"' _ < "$jobs_file"

cat "$out/runs/"*[0-9] | python3 -c '
import hashlib, json, os, sys
out, steps, frame_times = sys.argv[1], sys.argv[2] == "1", [int(t) for t in sys.argv[3].split()]
runs = {}
for line in sys.stdin:
    stage, level, pilot, rand_seed, ms, rest = line.split(" ", 5)
    try:
        s = json.loads(rest)
    except ValueError:
        s = {"outcome": -1, "match_time": -1}
    runs[(stage, level, pilot, int(rand_seed), int(ms))] = s
def outcome(s):
    o = s.get("outcome", -1)
    return {1: "won", 2: "lost", 0: "open"}.get(o, "error")
def shown(s):
    o = outcome(s)
    return "%s %.3f" % (o, s["match_time"]) if o in ("won", "lost") else o
def trace_lines(key):
    path = os.path.join(out, "runs", "%s-%s-%s-%d-%d.jsonl" % key)
    try:
        with open(path) as f:
            return f.read().splitlines()
    except OSError:
        return None
head = "%-8s %-7s %-11s %4s" % ("stage", "level", "autopilot", "rand")
for ms in frame_times: head += " %14s" % ("%d ms" % ms)
head += "  same" + (" traces" if steps else "")
print(head)
cells = same_cells = same_traces = 0
for stage in ("stage01", "stage03"):
    for level in ("easy", "normal", "hard"):
        for pilot in ("still-fire", "newcomer", "rules"):
            seeds = sorted({k[3] for k in runs if k[:3] == (stage, level, pilot)})
            for rand_seed in seeds:
                got = [runs.get((stage, level, pilot, rand_seed, ms), {"outcome": -1}) for ms in frame_times]
                texts = [shown(s) for s in got]
                same = len(set(texts)) == 1 and "error" not in texts
                row = "%-8s %-7s %-11s %4d" % (stage, level, pilot, rand_seed)
                for t in texts: row += " %14s" % t
                row += "  %-4s" % ("yes" if same else "NO")
                cells += 1
                same_cells += same
                if steps:
                    # A match left open ends with its frame budget, which
                    # falls on a different step at each frame length: the
                    # steps all of them played are compared.
                    traces = [trace_lines((stage, level, pilot, rand_seed, ms)) for ms in frame_times]
                    ok = all(t is not None for t in traces)
                    if ok:
                        n = min(len(t) for t in traces)
                        if all(outcome(s) in ("won", "lost") for s in got):
                            ok = len({len(t) for t in traces}) == 1
                        ok = ok and len({hashlib.sha1("\n".join(t[:n]).encode()).hexdigest() for t in traces}) == 1
                    row += " %s" % ("yes" if ok else "NO")
                    same_traces += ok
                print(row)
print()
print("%d of %d matches end alike at %s ms a frame" % (same_cells, cells, ", ".join(map(str, frame_times))))
if steps:
    print("%d of %d matches have the same per-step trace at every frame length" % (same_traces, cells))
sys.exit(0 if same_cells == cells and (not steps or same_traces == cells) else 1)
' "$out" "$steps" "$frame_times"
