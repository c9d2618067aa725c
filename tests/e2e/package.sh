#!/usr/bin/env bash
# The Debian package: CPack builds it from the install rules, it holds the
# same files as `cmake --install` puts under a prefix, its control data
# names the SDL, mixer and GL packages the game needs, and unpacked into a
# scratch root (dpkg -x) its launcher starts the game in a real window,
# where Escape on the title ends it.
# Arguments: GAME HEADLESS GAME_DIR. Needs DISPLAY (scripts/test.sh starts Xvfb).
set -u
game="$1"
build="$(cd "$(dirname "$game")" && pwd)"
. "$(dirname "${BASH_SOURCE[0]}")/lib/window.sh"
command -v dpkg-deb >/dev/null || { echo "no dpkg-deb: skipped"; exit 77; }

(cd "$build" && cpack -G DEB -B "$work/pkg") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }
deb="$work/pkg/wobble-racer_1.00_amd64.deb"
[ -f "$deb" ] || fail "no $deb: $(ls "$work/pkg")"

# The same files as an install under /usr.
DESTDIR="$work/ref" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install"; }
(cd "$work/ref" && find . ! -type d | sort) >"$work/installed"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort >"$work/packaged"
[ -s "$work/packaged" ] || fail "the package holds no file"
cmp -s "$work/installed" "$work/packaged" || fail "the package's files differ from the install: $(diff "$work/installed" "$work/packaged" | head -10)"

info="$(dpkg-deb --info "$deb")"
depends="$(echo "$info" | sed -n 's/^ Depends: //p')"
for p in libsdl1.2debian libsdl-mixer1.2 libgl1 libglu1-mesa; do
  echo "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//' | grep -qx "$p" || fail "Depends does not name $p: $depends"
done
echo "$info" | grep -qx ' Package: wobble-racer' || fail "no package name: $info"
echo "$info" | grep -qx ' Version: 1.00' || fail "no version: $info"

# Unpacked into a scratch root, the launcher starts the game.
dpkg -x "$deb" "$work/root" || fail "dpkg -x"
grep -qx 'Exec=wobble-racer' "$work/root/usr/share/applications/wobble-racer.desktop" || fail "the entry does not start the launcher by its name"
mkdir -p "$work/home"
(cd "$work" && exec env HOME="$work/home" XDG_DATA_HOME= timeout -s KILL 120 "$work/root/usr/bin/wobble-racer" >"$work/out" 2>&1) &
pid=$!
escape_title $pid 90 || fail "no window with the game's caption from the unpacked package"
pid=""
[ "$status" -eq 1 ] || fail "the unpacked game exited $status, not 1"
cmp -s "$work/home/.local/share/wobble-racer/WR.ini" "$work/root/usr/share/wobble-racer/default.ini" || fail "no WR.ini made from the package's default.ini"
echo "ok"
