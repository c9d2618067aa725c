#!/usr/bin/env bash
# The Debian package: scripts/package.sh builds it with dpkg-buildpackage
# from debian/ into BUILD/package-check (where e2e.package_window finds it),
# lintian finds no error and no warning in the source and binary packages,
# the games layout holds the same data files as an install, the desktop entry,
# the AppStream metadata and the manual page pass their own validators, and
# the launcher answers --help, --version, a wrong option and a missing
# display without a window and without making the player's folder.
# Arguments: GAME HEADLESS GAME_DIR.
set -u
game="$1"
build="$(cd "$(dirname "$game")" && pwd)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# The package is built from the source with Debian's flags, whatever this
# build is: the sanitizer build's suite leaves it to the plain one.
[ "${WR_SANITIZED_BUILD:-0}" = "1" ] && { echo "built from source without the sanitizers: skipped here"; exit 77; }
for tool in dpkg-buildpackage lintian appstreamcli desktop-file-validate man; do
  command -v $tool >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

out="$build/package-check"
rm -rf "$out"
OUT_DIR="$out" bash "$here/../../scripts/package.sh" >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; fail "package.sh"; }
deb="$(tail -n 1 "$work/build.log")"
[ "$deb" = "$out/wobble-racer_1.00_amd64.deb" ] && [ -f "$deb" ] || fail "package.sh printed '$deb'"
changes="$out/wobble-racer_1.00_amd64.changes"
[ -f "$out/wobble-racer_1.00.dsc" ] && [ -f "$changes" ] || fail "no source package or .changes: $(ls "$out")"

# lintian on everything the build made (the source, both binary packages
# and the .buildinfo): no error, no warning.
lintian --fail-on error,warning --tag-display-limit 0 "$changes" >"$work/lintian" 2>&1 || {
  cat "$work/lintian"; fail "lintian"
}
grep -E '^[EW]: ' "$work/lintian" && fail "lintian reports errors or warnings"

info="$(dpkg-deb --info "$deb")"
echo "$info" | grep -qx ' Section: games' || fail "not in section games: $info"
depends="$(echo "$info" | sed -n 's/^ Depends: //p')"
for p in libsdl1.2debian libsdl-mixer1.2 libgl1 libglu1-mesa; do
  echo "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//' | grep -qx "$p" || fail "Depends does not name $p: $depends"
done

# The games layout: the launcher in /usr/games, the game beside the other
# games' private programs, and the very data an install holds.
dpkg -x "$deb" "$work/root" || fail "dpkg -x"
r="$work/root/usr"
[ -x "$r/games/wobble-racer" ] || fail "no /usr/games/wobble-racer"
[ -x "$r/lib/games/wobble-racer/wobble-racer" ] || fail "no /usr/lib/games/wobble-racer/wobble-racer"
[ -e "$r/bin" ] && fail "the package has a /usr/bin: $(ls "$r/bin")"
DESTDIR="$work/ref" cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install"; }
# Names and sizes: the package's baker ran with Debian's compiler flags,
# which this build (a Debug one, say) need not share.
sizes() { (cd "$1" && find . -type f -printf '%p %s\n' | sort); }
sizes "$work/ref/usr/share/wobble-racer" >"$work/data.installed"
sizes "$r/share/games/wobble-racer" >"$work/data.packaged"
[ -s "$work/data.packaged" ] || fail "no data in /usr/share/games/wobble-racer"
cmp -s "$work/data.installed" "$work/data.packaged" || fail "the packaged data differ from an install's: $(diff "$work/data.installed" "$work/data.packaged" | head -5)"

desktop-file-validate "$r/share/applications/wobble-racer.desktop" || fail "desktop-file-validate"
meta="$r/share/metainfo/io.github.wobble_racer.WobbleRacer.metainfo.xml"
appstreamcli validate --no-net "$meta" >"$work/appstream" 2>&1 || { cat "$work/appstream"; fail "appstreamcli validate"; }
grep -E '^[EW]: ' "$work/appstream" && fail "AppStream metadata with errors or warnings"
grep -q '<launchable type="desktop-id">wobble-racer.desktop</launchable>' "$meta" || fail "the metadata does not launch the desktop entry"

page="$r/share/man/man6/wobble-racer.6.gz"
MANWIDTH=80 man --warnings -l "$page" >"$work/man" 2>"$work/man.err" || fail "man -l: $(cat "$work/man.err")"
[ -s "$work/man.err" ] && fail "the manual page renders with warnings: $(cat "$work/man.err")"
for section in NAME SYNOPSIS KEYS CONFIGURATION FILES "EXIT STATUS"; do
  grep -q "^$section" "$work/man" || fail "the manual page has no $section"
done

# The launcher without a display, for a player whose folder does not exist:
# each answer is immediate, and the folder is still not there after it.
launch() {  # launch EXPECTED_STATUS ARGS...
  local want="$1"; shift
  local got=0
  env -u DISPLAY -u SDL_VIDEODRIVER HOME="$work/home" XDG_DATA_HOME= \
    timeout -s KILL 10 "$r/games/wobble-racer" "$@" >"$work/stdout" 2>"$work/stderr" || got=$?
  [ "$got" = "$want" ] || fail "wobble-racer $* exited $got, not $want: $(cat "$work/stderr")"
  [ -e "$work/home" ] && fail "wobble-racer $* made $(find "$work/home" | head -3)"
  return 0
}
launch 0 --help
head -n 1 "$work/stdout" | grep -qx 'Usage: wobble-racer \[OPTION\]... \[CONFIG.ini\]' || fail "--help: $(cat "$work/stdout")"
[ -s "$work/stderr" ] && fail "--help wrote to standard error: $(cat "$work/stderr")"
launch 0 my.ini --version
[ "$(cat "$work/stdout")" = "wobble-racer 1.00" ] || fail "--version: $(cat "$work/stdout")"
launch 2 --fullscreen
grep -q "^wobble-racer: unknown option '--fullscreen'" "$work/stderr" || fail "a wrong option: $(cat "$work/stderr")"
[ -s "$work/stdout" ] && fail "a wrong option wrote to standard output"
launch 1
[ "$(cat "$work/stderr")" = "wobble-racer: no display to open a window on (DISPLAY is not set)" ] || fail "no display: $(cat "$work/stderr")"

# A CONFIG.ini named from where the player stands reaches the game after the
# launcher's move into the player's folder, also after "--" for a name
# starting with '-': a bad value in it is reported with its full path
# before any window opens.
mkdir -p "$work/here"
printf '[Global]\r\nWidth=abc\r\nHeight=480\r\nFullScreen=0\r\nAntiAlias=0\r\nReceivePort=8228\r\nSendPort=8228\r\n' >"$work/here/bad.ini"
cp "$work/here/bad.ini" "$work/here/-bad.ini"
for args in "bad.ini" "-- -bad.ini"; do
  got=0
  # shellcheck disable=SC2086  # the two words of "-- -bad.ini" are meant
  (cd "$work/here" && exec env SDL_VIDEODRIVER=dummy HOME="$work/home" XDG_DATA_HOME= \
    timeout -s KILL 20 "$r/games/wobble-racer" $args) >"$work/stdout" 2>&1 || got=$?
  [ "$got" = 1 ] || fail "wobble-racer $args exited $got: $(cat "$work/stdout")"
  grep -q "^Error: $work/here/${args#-- }[: ].*Width" "$work/stdout" || fail "wobble-racer $args: $(cat "$work/stdout")"
done
echo "ok"
