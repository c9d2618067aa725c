#!/usr/bin/env bash
# A plot of the heavy fight's frame times: the heavy scene at 1920 x 1080 on
# four rasterizer threads for 20 s of the world (1200 frames), each build
# given in turn, into one PNG with a line per build and the 16.7 ms budget.
#
#   bash scripts/frame_plot.sh OUT.png LABEL=BENCH [LABEL=BENCH ...]
#
# e.g. bash scripts/frame_plot.sh build/frames.png before=old/wobble-bench
# after=build/bench/wobble-bench. WR_PLOT_FILTER picks another case (default
# stage 1 at full scale), WR_PLOT_CPUS pins the runs with taskset. Plotting
# needs python3-matplotlib (Debian's), installed here when missing.
set -euo pipefail
out="$1"
shift
filter="${WR_PLOT_FILTER:-BM_HeavyScene/stage:1/h:1080/scale:100/}"
pin=()
[ -n "${WR_PLOT_CPUS:-}" ] && pin=(taskset -c "$WR_PLOT_CPUS")
py=/usr/bin/python3
if ! "$py" -c 'import matplotlib' 2>/dev/null; then
  if [ "$(id -u)" = 0 ]; then
    apt-get install -y python3-matplotlib >/dev/null
  else
    sudo apt-get install -y python3-matplotlib >/dev/null
  fi
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
args=()
for pair in "$@"; do
  label="${pair%%=*}" bench="${pair#*=}"
  echo "# $label: load $(cut -d' ' -f1-3 /proc/loadavg)"
  LP_NUM_THREADS="${LP_NUM_THREADS:-4}" WR_HEAVY_FRAMES=1200 WR_FRAME_TIMES="$work/$label.txt" \
    "${pin[@]}" "$bench" --benchmark_filter="$filter" 2>/dev/null | grep -E '^BM_'
  args+=("$label" "$work/$label.txt")
done
"$py" - "$out" "${args[@]}" <<'PY'
import sys
import matplotlib
matplotlib.use("Agg")
import matplotlib.pyplot as plt
out, rest = sys.argv[1], sys.argv[2:]
fig, ax = plt.subplots(figsize=(11, 4.5))
for label, path in zip(rest[0::2], rest[1::2]):
    ms = [float(line) for line in open(path) if line.strip()]
    s = sorted(ms)
    p99 = s[int(0.99 * (len(s) - 1) + 0.5)]
    ax.plot([i / 60 for i in range(len(ms))], ms, linewidth=0.8,
            label="%s: mean %.1f ms, p99 %.1f ms" % (label, sum(ms) / len(ms), p99))
ax.axhline(1000 / 60, color="grey", linestyle="--", linewidth=0.8, label="16.7 ms")
ax.set_xlabel("world time (s), a large shot's blast and a wreck every 0.8 s")
ax.set_ylabel("frame (ms)")
ax.set_title("Heavy fight at 1920 x 1080, LP_NUM_THREADS=4")
ax.legend(loc="upper right")
fig.tight_layout()
fig.savefig(out, dpi=100)
PY
echo "wrote $out"
