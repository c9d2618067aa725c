# Shared by the scripts that play the game in a scratch copy of its working
# directory, so that markers, traces and screenshots never reach build/game.
# Usage: scratch_game_dir BUILD DIR: links the baked folders of BUILD/game
# into DIR and copies its stages (a script may add its own beside them).
scratch_game_dir() {
  local build="$1" dir="$2" f name
  mkdir -p "$dir/stage"
  for f in "$build/game"/*; do
    name="$(basename "$f")"
    case "$name" in stage|ss|WR.ini|wr.dat|wr2.dat) continue ;; esac
    ln -s "$f" "$dir/$name"
  done
  cp "$build/game/stage/"*.stg "$dir/stage/"
}
