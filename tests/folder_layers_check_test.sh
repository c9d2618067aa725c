#!/usr/bin/env bash
# The folder order check on small trees of its own: each case writes one
# include into a tree that is otherwise in order and says whether the check
# must pass, and what it must name when it fails. A check that stopped
# reading includes (and so passed everything) fails here.
# Usage: folder_layers_check_test.sh TESTS_DIR
set -euo pipefail
check="${1:?tests folder}/folder_layers.sh"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# file | the include it gets | pass or fail | what the check must print
cases=(
  "shell/hud/a.cpp|shell/twoplayer/split.h|pass|"
  "shell/screens/a.cpp|shell/hud/overlay_draw.h|pass|"
  "runner/a.cpp|shell/test_.h|pass|"
  "shell/app/a.cpp|shell/common/globals.h|pass|"
  "shell/hud/a.cpp|shell/screens/flow.h|fail|shell/hud includes shell/screens, which is not below it"
  "shell/settings/a.cpp|shell/netgame/lan.h|fail|shell/netgame and shell/settings include each other"
  "shell/twoplayer/a.h|shell/test_.h|fail|shell/twoplayer includes shell/app, which is not below it"
  "shell/netgame/a.cpp|shell/netgame2/x.h|fail|which no room of the shell holds"
  "core/a.cpp|shell/common/globals.h|fail|core includes shell/common, which is not below it"
  "battle/a.cpp|stage/stage.h|fail|battle includes stage, which is not below it"
  "render/a.cpp|core/Mother2.h|fail|render includes core, which is not below it"
)

failures=0
for entry in "${cases[@]}"; do
  IFS='|' read -r file include expect words <<<"$entry"
  tree="$scratch/tree"
  rm -rf "$tree"
  # The tree in order: netgame over settings, screens over hud, test_.h over both.
  mkdir -p "$tree"/{render,core,battle,stage,runner} "$tree"/shell/{common,settings,netgame,twoplayer,hud,screens,app}
  printf '#include "shell/settings/ini.h"\n' >"$tree/shell/netgame/lan.cpp"
  printf '#include "shell/hud/overlay_draw.h"\n' >"$tree/shell/screens/flow.cpp"
  printf '#include "shell/screens/flow.h"\n#include "shell/common/globals.h"\n' >"$tree/shell/test_.h"
  printf '#include "%s"\n' "$include" >>"$tree/$file"
  status=0
  output="$(bash "$check" "$tree" 2>&1)" || status=$?
  got=pass
  [ "$status" = 0 ] || got=fail
  if [ "$got" != "$expect" ] || { [ -n "$words" ] && [[ "$output" != *"$words"* ]]; }; then
    echo "FAIL: $file including $include: expected $expect${words:+ naming \"$words\"}, got $got:"
    echo "$output"
    failures=$((failures + 1))
  fi
done
[ "$failures" = 0 ] && echo "the check passes a tree in order and names each include that breaks it"
exit $((failures > 0))
