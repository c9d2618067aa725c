#!/usr/bin/env bash
# Two builds of the benchmarks in turns (old, new, new, old, ...), so that
# the machine's swings fall on both alike: the heavy scene's figures for
# each round and the ratio of the means old / new at the end.
#
#   bash scripts/heavy_turns.sh OLD_BENCH NEW_BENCH [FILTER [ROUNDS [CPUS]]]
#
# FILTER picks the benchmark (default the heavy scene on stage 1 at 1920 x
# 1080, full scale), ROUNDS the pairs (default 3), CPUS the cores to pin to
# with taskset (default all). LP_NUM_THREADS and WR_HEAVY_FRAMES pass through.
# Google Benchmark writes counters with SI suffixes (7.5m is 0.0075, 1.2k
# 1200); the means read them as numbers.
set -euo pipefail
old="$1" new="$2"
filter="${3:-BM_HeavyScene/stage:1/h:1080/scale:100/}"
rounds="${4:-3}"
cpus="${5:-}"
pin=()
[ -n "$cpus" ] && pin=(taskset -c "$cpus")
fields='mean_ms|p90_ms|p99_ms|over_16_7|cpu_ms|main_ms|scale|changes'
one() {  # BENCH LABEL
  "${pin[@]}" "$1" --benchmark_filter="$filter" 2>/dev/null | grep -E '^BM_' | while read -r line; do
    printf '%s %s ' "$2" "$(echo "$line" | awk '{print $1}')"
    echo "$line" | grep -oE "($fields)=[0-9.e+-]+[kmu]?" | tr '\n' ' '
    echo
  done
}
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
for r in $(seq 1 "$rounds"); do
  echo "# round $r, load $(cut -d' ' -f1-3 /proc/loadavg)"
  if [ $((r % 2)) = 1 ]; then one "$old" old; one "$new" new; else one "$new" new; one "$old" old; fi
done | tee "$out"
# The mean of each figure over the rounds, and old / new.
awk '
  /^#/ {next}
  { who=$1; name=$2; names[name]=1
    for (i=3;i<=NF;i++) { split($i,kv,"="); v=kv[2]; u=substr(v,length(v))
      if (u=="k") v=substr(v,1,length(v)-1)*1e3; else if (u=="m") v=substr(v,1,length(v)-1)/1e3; else if (u=="u") v=substr(v,1,length(v)-1)/1e6
      sum[who SUBSEP name SUBSEP kv[1]]+=v; n[who SUBSEP name SUBSEP kv[1]]++; keys[kv[1]]=1 } }
  END {
    for (name in names) {
      printf "%s\n", name
      for (k in keys) {
        o=sum["old" SUBSEP name SUBSEP k]/n["old" SUBSEP name SUBSEP k]
        w=sum["new" SUBSEP name SUBSEP k]/n["new" SUBSEP name SUBSEP k]
        printf "  %-10s old %9.3f  new %9.3f  new/old %.3f\n", k, o, w, (o>0 ? w/o : 0)
      }
    }
  }' "$out"
