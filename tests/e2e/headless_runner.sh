#!/usr/bin/env bash
# The headless runner: frame budget, screenshots, JSON summary, key scripts,
# exit statuses, and the same frames from the same random seed and keys.
# Arguments: GAME HEADLESS GAME_DIR
set -u
headless="$2"
gamedir="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run_in() {  # DIR ARGS... -> prints stdout, sets $status
  local dir="$1"; shift
  mkdir -p "$dir"
  cp "$gamedir/default.ini" "$dir/"
  out="$(cd "$dir" && timeout -s KILL 60 "$headless" "$@")"
  status=$?
}

run_in "$work/a" --frames 120 --seed 1 --shot-at 60
[ "$status" -eq 0 ] || fail "--frames run exited $status"
echo "$out" | grep -q '"frames":120' || fail "no frames in: $out"
echo "$out" | grep -q '"mode":1' || fail "not in the title mode: $out"
echo "$out" | grep -q '"actors":' || fail "no actors in: $out"
shot="$work/a/ss/shot0001.bmp"
[ -f "$shot" ] || fail "no screenshot"
[ "$(stat -c %s "$shot")" -eq 921654 ] || fail "screenshot size $(stat -c %s "$shot")"
[ "$(head -c 2 "$shot")" = "BM" ] || fail "no BM signature"
[ "$(od -An -tu2 -j28 -N2 "$shot" | tr -d ' ')" = "24" ] || fail "not 24 bits per pixel"
[ -f "$work/a/WR.ini" ] || fail "WR.ini was not made from default.ini"
cmp -s "$work/a/WR.ini" "$gamedir/default.ini" || fail "WR.ini differs from default.ini"

printf '# leave the title\n5 down escape\n' > "$work/escape.keys"
run_in "$work/b" --keys "$work/escape.keys" --seed 1
[ "$status" -eq 1 ] || fail "escape at the title exited $status, not 1"
echo "$out" | grep -q '"frames":6' || fail "escape pressed in frame 5 should end after frame 5: $out"

printf '3 quit\n' > "$work/quit.keys"
run_in "$work/c" --keys "$work/quit.keys"
[ "$status" -eq 1 ] || fail "window close exited $status, not 1"
echo "$out" | grep -q '"frames":3' || fail "the close event comes before frame 3: $out"

printf '3 down nosuchkey\n' > "$work/bad.keys"
run_in "$work/d" --keys "$work/bad.keys"
[ "$status" -eq 2 ] || fail "a bad key script exited $status, not 2"

# The same random seed, clock step and keys give the same frames: a turning,
# animated vehicle from the baked data, twice alike, and otherwise with
# another clock step.
printf '10 down up\n20 up up\n30 down left\n' > "$work/same.keys"
view=(--view-mesh unit.msh --anim unit.va --seq Run --frames 90 --seed 7 --keys "$work/same.keys" --shot-at 30,89)
for d in e f g; do mkdir -p "$work/$d" && cp -r "$gamedir/mesh" "$gamedir/Anim" "$gamedir/tex" "$work/$d/"; done
run_in "$work/e" "${view[@]}" --step-ms 20
first="$out"
run_in "$work/f" "${view[@]}" --step-ms 20
[ "$out" = "$first" ] || fail "summaries differ: $first / $out"
for n in 0001 0002; do
  cmp -s "$work/e/ss/shot$n.bmp" "$work/f/ss/shot$n.bmp" || fail "shot$n differs between equal runs"
done
run_in "$work/g" "${view[@]}" --step-ms 30
cmp -s "$work/e/ss/shot0002.bmp" "$work/g/ss/shot0002.bmp" && fail "another clock step should show another frame"

printf '[Global]\nWidth = 640\nHeight=480\nFullScreen=0\nAntiAlias=0\nReceivePort=8228\nSendPort=8228\n' > "$work/blank.ini"
mkdir -p "$work/h" && cp "$work/blank.ini" "$work/h/WR.ini"
out="$(cd "$work/h" && timeout -s KILL 60 "$headless" --frames 5)"
status=$?
[ "$status" -eq 1 ] || fail "a blank around = exited $status"
echo "$out" | grep -q '^Error: .*Width' || fail "no error line naming Width: $out"
echo "ok"
