#!/usr/bin/env bash
# The install: cmake --install into a temporary prefix, then the launcher
# runs the real game (Escape on the title ends it) for players with their
# own HOME or XDG_DATA_HOME. Each gets a folder of their own holding WR.ini,
# the installed data stays read-only and untouched, and a player's own
# WR.ini survives the next start.
# Arguments: GAME HEADLESS GAME_DIR. Needs DISPLAY (scripts/test.sh starts Xvfb).
set -u
game="$1"
gamedir="$3"
build="$(cd "$(dirname "$game")" && pwd)"
. "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"

prefix="$work/prefix dir"  # a blank in the path must not matter
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install"; }
data="$prefix/share/wobble-racer"

# What went where.
[ -x "$prefix/bin/wobble-racer" ] || fail "no launcher"
[ -x "$prefix/libexec/wobble-racer/wobble-racer" ] || fail "no game"
for f in default.ini mesh/unit.msh Anim/unit.va hud font/Fro_32.bmp sound stage/stage01.stg tex; do
  [ -e "$data/$f" ] || fail "no $f in the installed data"
done
for f in WR.ini wr.dat wr2.dat ss .baked; do
  [ -e "$data/$f" ] && fail "$f must not be installed"
done
[ -z "$(find "$data" -type f -perm /222)" ] || fail "installed data is writable: $(find "$data" -type f -perm /222 | head -3)"
entry="$prefix/share/applications/wobble-racer.desktop"
[ -f "$entry" ] || fail "no desktop entry"
grep -qx "Exec=wobble-racer" "$entry" || fail "the entry does not start the launcher by its name: $(grep Exec "$entry")"
grep -qx 'Icon=wobble-racer' "$entry" || fail "the entry names no icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry is not valid"
fi
[ -f "$prefix/share/man/man6/wobble-racer.6" ] || fail "no manual page"
[ -f "$prefix/share/metainfo/io.github.wobble_racer.WobbleRacer.metainfo.xml" ] || fail "no AppStream metadata"
for size in 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/wobble-racer.png"
  [ -f "$icon" ] || fail "no ${size}px icon"
  [ "$(head -c 8 "$icon" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "the ${size}px icon is no PNG"
  [ "$(od -An -tx1 -j16 -N8 "$icon" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] || fail "the ${size}px icon has another size"
done
readelf -d "$prefix/libexec/wobble-racer/wobble-racer" | grep -E 'RPATH|RUNPATH' | grep -q "$build" && fail "the game looks for libraries in the build tree"
grep -q "$build" "$prefix/bin/wobble-racer" && fail "the launcher names the build tree"

sums() { (cd "$data" && find . \( -type f -o -type l \) -print0 | sort -z | xargs -0 sha256sum; find . | sort); }
sums >"$work/data.before"

# Runs the launcher with the given environment until Escape on the title ends the game.
play() {
  (cd "$work" && exec env "$@" timeout -s KILL 120 "$prefix/bin/wobble-racer" >"$work/out" 2>&1) &
  pid=$!
  escape_title $pid 90 || fail "no window with the game's caption ($*)"
  pid=""
  [ "$status" -eq 1 ] || fail "the game exited $status, not 1 ($*)"
}

# A player with only a HOME: ~/.local/share/wobble-racer.
mkdir -p "$work/ann"
play HOME="$work/ann" XDG_DATA_HOME=
mine="$work/ann/.local/share/wobble-racer"
[ -f "$mine/WR.ini" ] && [ ! -L "$mine/WR.ini" ] || fail "no WR.ini of the player's own in $mine"
cmp -s "$mine/WR.ini" "$data/default.ini" || fail "WR.ini is not made from default.ini"
[ "$(readlink -f "$mine/stage")" = "$(readlink -f "$data/stage")" ] || fail "the player's folder does not reach the installed stages"

# Another player, by XDG_DATA_HOME; a relative XDG_DATA_HOME is not used.
mkdir -p "$work/bob" "$work/bob-data"
play HOME="$work/bob" XDG_DATA_HOME="$work/bob-data"
[ -f "$work/bob-data/wobble-racer/WR.ini" ] || fail "no WR.ini under XDG_DATA_HOME"
[ -e "$work/bob/.local" ] && fail "XDG_DATA_HOME set, yet HOME was used"
mkdir -p "$work/cy"
play HOME="$work/cy" XDG_DATA_HOME=relative/path
[ -f "$work/cy/.local/share/wobble-racer/WR.ini" ] || fail "a relative XDG_DATA_HOME should fall back to HOME"
[ -e "$work/relative" ] && fail "a relative XDG_DATA_HOME was used"

# The first player's own settings and unlocks stay theirs on the next start.
sed -i 's/^Width=640/Width=320/' "$mine/WR.ini"
printf 'marker' >"$mine/wr.dat"
play HOME="$work/ann" XDG_DATA_HOME=
grep -q '^Width=320' "$mine/WR.ini" || fail "the player's WR.ini was replaced"
[ "$(cat "$mine/wr.dat")" = "marker" ] || fail "the player's marker was touched"
[ -e "$work/bob-data/wobble-racer/wr.dat" ] && fail "one player's marker reached another"

sums >"$work/data.after"
cmp -s "$work/data.before" "$work/data.after" || fail "the installed data changed: $(diff "$work/data.before" "$work/data.after" | head -5)"
echo "ok"
