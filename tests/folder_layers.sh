#!/usr/bin/env bash
# The game's folders in layers, the order of their libraries in
# CMakeLists.txt: a folder may include its own headers and those of folders
# on a lower layer, never one on its own layer or above. Prints every
# include that breaks the order, and every pair of folders that include each
# other, and fails if there is one.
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
  "shell"
  "runner"
)
declare -A layer
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do layer[$folder]=$i; done
done

status=0
declare -A uses
for folder in "${!layer[@]}"; do
  [ -d "$root/$folder" ] || continue
  while IFS=: read -r file line target; do
    [ -n "${layer[$target]+set}" ] || continue
    [ "$target" = "$folder" ] && continue
    uses["$folder>$target"]=1
    if [ "${layer[$target]}" -ge "${layer[$folder]}" ]; then
      echo "${file#"$root"/}:$line: $folder includes $target, which is not below it"
      status=1
    fi
  done < <(grep -rnoE --include='*.cpp' --include='*.h' '^#include "[a-z_]+/' "$root/$folder" |
           sed -E 's/:#include "([a-z_]+)\/$/:\1/')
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
