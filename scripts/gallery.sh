#!/usr/bin/env bash
# The art gallery: builds and bakes, then previews every mesh (turning, with
# the vehicles' "Run" sequence), every picture and the font through the
# headless runner, every arena from above with its collision rectangles
# outlined (green: drivable, red: obstacles), and lays the screenshots side
# by side on contact sheets: build/gallery/meshes.bmp, pictures.bmp,
# stages.bmp and font.bmp.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(bash "$root/scripts/setup.sh" | tail -n 1)"
out="$build/gallery"
rm -rf "$out" && mkdir -p "$out"
cd "$build/game"
export SDL_AUDIODRIVER=dummy

shoot() {  # NAME ARGS... : one preview screenshot into $out/NAME.bmp
  local name="$1"; shift
  rm -rf ss
  "$build/wobble-racer-headless" --frames 41 --shot-at 40 --seed 1 --size 320x240 "$@" >/dev/null
  mv ss/shot0001.bmp "$out/$name.bmp"
}

anim_of() {
  case "$1" in
    unit.msh) echo unit.va ;; unit2.msh) echo unit2.va ;; unit4.msh) echo unit3.va ;;
    unit5.msh|unit6.msh) echo unit4.va ;; *) echo "" ;;
  esac
}

# Effects glow: they are drawn additively, as in the game.
style_of() {
  case "$1" in
    exp.msh|fire.msh|bfire.msh|cfire.msh|wave.msh|ltower.msh|shockwave.msh|poweref.msh|spark.msh|light.msh|traplight.msh) echo 1 ;;
    *) echo 0 ;;
  esac
}

meshes=()
for f in mesh/*.msh; do
  name="$(basename "$f")"
  anim="$(anim_of "$name")"
  fit=(--fit)
  case "$name" in level*|selback.msh) fit=() ;; esac
  if [ -n "$anim" ]; then shoot "$name" --view-mesh "$name" "${fit[@]}" --anim "$anim" --seq Run
  else shoot "$name" --view-mesh "$name" "${fit[@]}" --style "$(style_of "$name")"; fi
  meshes+=("$name=$out/$name.bmp")
done
pictures=()
for f in hud/*.bmp image/*.bmp tex/*.bmp; do
  [ -f "$f" ] || continue
  name="$(basename "$f")"
  shoot "$name" --view-image "$name"
  pictures+=("$name=$out/$name.bmp")
done
stages=()
for f in stage/*.stg; do
  [ -f "$f" ] || continue
  name="$(basename "$f")"
  shoot "$name" --view-stage "$name" --size 480x360
  stages+=("$name=$out/$name.bmp")
done
shoot font --view-text "Wobble Racer 0123456789 !?" --size 640x480
rm -rf ss

"$build/tools/wobble-gallery" font/Fro_32.bmp "$out/meshes.bmp" 5 "${meshes[@]}"
"$build/tools/wobble-gallery" font/Fro_32.bmp "$out/pictures.bmp" 5 "${pictures[@]}"
"$build/tools/wobble-gallery" font/Fro_32.bmp "$out/stages.bmp" 3 "${stages[@]}"
"$build/tools/wobble-gallery" font/Fro_32.bmp "$out/font.bmp" 1 "font=$out/font.bmp"
echo "gallery: $out/meshes.bmp $out/pictures.bmp $out/stages.bmp $out/font.bmp"
