#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, ASan and UBSan into build-fuzz/
# and runs each for SECONDS (default 60), at most nproc/2 at once. Each
# target starts from a seed corpus made here from the baked data, the
# hand-written seeds in fuzz/seeds/ and the game's own writers; what a run
# adds stays in build-fuzz/corpus/NAME. A crash, a leak or a failed check
# is kept as build-fuzz/findings/NAME/crash-* (or leak-*, timeout-*, oom-*).
# Ends with one line per target: its runs and its findings.
# Environment: FUZZ_TARGETS (names to run, default all), FUZZ_JOBS.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
build="$root/build-fuzz"

WR_FUZZ=1 bash "$root/scripts/install-deps.sh" >&2
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DWR_FUZZ=ON -DWR_TESTS=OFF -DWR_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >&2
# The baker runs under ASan too; what the system libraries keep is theirs.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$build" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" >&2

all=(config mesh anim image stage markers loop keys peer stream discovery)
read -r -a targets <<< "${FUZZ_TARGETS:-${all[*]}}"
game="$build/game"
corpus="$build/corpus"
findings="$build/findings"
logs="$build/fuzz-logs"
mkdir -p "$corpus" "$findings" "$logs"

# Seeds: copied in afresh on every run, beside whatever earlier runs found.
seed() {  # NAME FILES...
  local name="$1"; shift
  mkdir -p "$corpus/$name"
  local f
  for f in "$@"; do [ -f "$f" ] && cp "$f" "$corpus/$name/start-$(basename "$f")"; done
  return 0
}
generated="$build/fuzz-seeds"
rm -rf "$generated" && "$build/fuzz/wobble-fuzz-seeds" "$generated"
seed config "$game/default.ini" "$root"/fuzz/seeds/config/*
seed mesh "$game"/mesh/*.msh
seed anim "$game"/Anim/*.va
seed image "$game"/hud/*.bmp "$game"/tex/*.bmp "$game"/font/*.bmp
seed stage "$game"/stage/*.stg
seed markers "$generated"/markers/*
seed loop "$game"/sound/*.vlp
seed keys "$root"/fuzz/seeds/keys/*
seed peer "$generated"/peer/*
seed stream "$generated"/stream/*
seed discovery "$generated"/discovery/*

jobs="${FUZZ_JOBS:-$(( $(nproc) / 2 ))}"
[ "$jobs" -ge 1 ] || jobs=1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy

# The longest input tried: room for a stage's 255 + 255 rectangles and for
# long texts; the binary files take the size of their largest starting input.
max_len() {
  case "$1" in
    stage) echo "-max_len=9000" ;;
    config|keys|loop|peer|stream) echo "-max_len=4096" ;;
    discovery) echo "-max_len=600" ;;
    markers) echo "-max_len=300" ;;
  esac
}

# The targets that draw on the off-screen GL or run the world: Mesa and the
# world's caches keep memory from one input to the next, which would send
# libFuzzer into a whole-heap leak scan after nearly every input. They are
# checked for leaks once, at exit.
leaks() {
  case "$1" in
    mesh|image|stage|loop|peer|stream) echo "-detect_leaks=0" ;;
  esac
}

run() {  # NAME: one target for $seconds, its log in $logs/NAME.log
  local name="$1"
  mkdir -p "$findings/$name"
  # shellcheck disable=SC2046
  "$build/fuzz/${name}_fuzz" "$corpus/$name" -max_total_time="$seconds" $(max_len "$name") $(leaks "$name") \
    -rss_limit_mb=2048 -timeout=25 -print_final_stats=1 -artifact_prefix="$findings/$name/" \
    > "$logs/$name.log" 2>&1 || true
}

pids=()
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  echo "fuzz: $name for ${seconds}s" >&2
  run "$name" &
  pids+=($!)
done
wait

status=0
for name in "${targets[@]}"; do
  log="$logs/$name.log"
  runs="$(grep -a -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -n 1 || true)"
  [ -n "$runs" ] || runs="$(grep -a -o '^#[0-9]*' "$log" | tail -n 1 | tr -d '#' || true)"
  found=$(find "$findings/$name" -type f | wc -l)
  if [ "$found" -eq 0 ] && grep -a -q -e 'ERROR: libFuzzer' -e 'ERROR: AddressSanitizer' -e 'runtime error:' "$log"; then
    found=1
  fi
  if [ "$found" -eq 0 ]; then
    echo "$name: ${runs:-0} runs, no findings"
  else
    echo "$name: ${runs:-0} runs, $found finding(s) in $findings/$name (log: $log)"
    status=1
  fi
done
exit $status
