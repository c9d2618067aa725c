#!/usr/bin/env bash
# The Debian package that e2e.package built (BUILD/package-check), unpacked
# into a scratch root: /usr/games/wobble-racer starts the game in a real
# window from there, with the data of /usr/share/games/wobble-racer, and
# Escape on the title ends it.
# Arguments: GAME HEADLESS GAME_DIR. Needs DISPLAY (scripts/test.sh starts Xvfb).
set -u
game="$1"
build="$(cd "$(dirname "$game")" && pwd)"
[ "${WR_SANITIZED_BUILD:-0}" = "1" ] && { echo "built from source without the sanitizers: skipped here"; exit 77; }
. "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
deb="$build/package-check/wobble-racer_1.00_amd64.deb"
[ -f "$deb" ] || fail "no $deb (e2e.package builds it)"

dpkg -x "$deb" "$work/root" || fail "dpkg -x"
data="$work/root/usr/share/games/wobble-racer"
grep -qx 'Exec=wobble-racer' "$work/root/usr/share/applications/wobble-racer.desktop" || fail "the entry does not start the launcher by its name"
mkdir -p "$work/home"
(cd "$work" && exec env HOME="$work/home" XDG_DATA_HOME= timeout -s KILL 120 "$work/root/usr/games/wobble-racer" >"$work/out" 2>&1) &
pid=$!
escape_title $pid 90 || fail "no window with the game's caption from /usr/games/wobble-racer"
pid=""
[ "$status" -eq 1 ] || fail "the unpacked game exited $status, not 1"
mine="$work/home/.local/share/wobble-racer"
cmp -s "$mine/WR.ini" "$data/default.ini" || fail "no WR.ini made from the package's default.ini"
[ "$(readlink -f "$mine/stage")" = "$(readlink -f "$data/stage")" ] || fail "the player's folder does not reach the package's stages"
echo "ok"
