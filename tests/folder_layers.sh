#!/usr/bin/env bash
# The game's folders in layers, the order of their libraries in
# CMakeLists.txt: a folder may include its own headers and those of folders
# on a lower layer, never one on its own layer or above. The game shell's
# rooms (shell/app, shell/screens, ...) are folders of their own here, and
# shell/test_.h belongs to shell/app. Prints every include that breaks the
# order, and every pair of folders that include each other, and fails if
# there is one.
# Usage: folder_layers.sh SOURCE_DIR
set -euo pipefail
root="${1:?source folder}"

layers=(
  "math"
  "platform"
  "net render"
  "core"
  "fx arena"
  "battle"
  "stage"
  "shell/common"
  "shell/settings"
  "shell/netgame"
  "shell/twoplayer"
  "shell/hud"
  "shell/screens"
  "shell/app"
  "runner"
)
declare -A layer
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do layer[$folder]=$i; done
done

# The folder an include names: "shell/ROOM" for the shell's rooms, the
# room of shell/test_.h for it, else the first part of its path.
target_of() {
  case "$1" in
    shell/test_.h) echo "shell/app" ;;
    shell/*/*) echo "${1%%/*}/$(echo "$1" | cut -d/ -f2)" ;;
    *) echo "${1%%/*}" ;;
  esac
}

status=0
declare -A uses
for folder in "${!layer[@]}"; do
  [ -d "$root/$folder" ] || continue
  files=("$root/$folder")
  [ "$folder" = "shell/app" ] && files+=("$root/shell/test_.h")
  while IFS=: read -r file line path; do
    target="$(target_of "$path")"
    if [ -z "${layer[$target]+set}" ]; then
      # A file straight in shell/ that is not a room's: no room owns it.
      [[ "$path" == shell/* ]] || continue
      echo "${file#"$root"/}:$line: $folder includes $path, which no room of the shell holds"
      status=1
      continue
    fi
    [ "$target" = "$folder" ] && continue
    uses["$folder>$target"]=1
    if [ "${layer[$target]}" -ge "${layer[$folder]}" ]; then
      echo "${file#"$root"/}:$line: $folder includes $target, which is not below it"
      status=1
    fi
  done < <(grep -rnoE --include='*.cpp' --include='*.h' '^#include "[a-z_]+/[^"]+"' "${files[@]}" |
           sed -E 's/:#include "(.*)"$/:\1/')
done
for key in "${!uses[@]}"; do
  a="${key%%>*}" b="${key##*>}"
  if [ -n "${uses["$b>$a"]+set}" ] && [[ "$a" < "$b" ]]; then
    echo "$a and $b include each other"
    status=1
  fi
done
[ "$status" = 0 ] && echo "every folder includes only folders below it"
exit "$status"
