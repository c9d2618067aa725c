#!/usr/bin/env bash
# The heavy-scene benchmark built at an older commit, to set against this
# tree's with heavy_turns.sh and frame_plot.sh: a detached worktree at COMMIT
# in DIR holding this tree's heavy scene (bench/heavy_scene.h) and its
# BM_HeavyScene at the full scale only (an older game may have no render
# scale); nothing of the game itself is changed there.
#
#   bash scripts/before_bench.sh COMMIT DIR     # then DIR/build/bench/wobble-bench
#
# e.g. the game before its render scale: bash scripts/before_bench.sh
# e304675^1 ../before. JOBS sets the build's parallel jobs (default 5). The
# older tree must build the heavy scene as it stands (it has since 3486bd6).
set -euo pipefail
commit="$1" dir="$2"
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ ! -e "$dir/.git" ]; then
  git -C "$here" worktree add --detach "$dir" "$commit"
fi
cp "$here/bench/heavy_scene.h" "$dir/bench/heavy_scene.h"
# BM_HeavyScene without the render scale: the same arguments, names and
# counters (scale 1, no changes), so that heavy_turns.sh pairs the two.
python3 - "$here/bench/heavy_bench.cpp" "$dir/bench/heavy_bench.cpp" <<'PY'
import sys
src = open(sys.argv[1]).read()
def cut(text, old, new=""):
    if old not in text:
        sys.exit("before_bench.sh: bench/heavy_bench.cpp no longer holds: " + old.strip()[:60])
    return text.replace(old, new)
src = cut(src, '#include "render/render_scale.h"\n')
a, b = src.index("// Auto (0), or the fixed step"), src.index("// Arguments: the stage")
src = src[:a] + src[b:]
src = cut(src, "  render_scale::Choose(ChoiceOf(state.range(2)));\n  render_scale::SetAdaptive(true);\n")
src = cut(src, "  float last = render_scale::Current();\n")
src = cut(src, "    scaleSum += render_scale::Current();\n    if (render_scale::Current() != last) changes++;\n"
               "    last = render_scale::Current();\n", "    scaleSum += 1;\n")
src = cut(src, "  render_scale::SetAdaptive(false);\n  render_scale::Choose(-1);\n")
src = cut(src, "{100, 85, 75, 60, 50, 0}", "{100}")
src = src[:src.index("}  // namespace\n\nnamespace {")] + "}  // namespace\n"
if "render_scale" in src:
    sys.exit("before_bench.sh: the render scale is still named in the ported benchmark")
open(sys.argv[2], "w").write(src)
PY
cmake -S "$dir" -B "$dir/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir/build" -j"${JOBS:-5}" --target wobble-bench >/dev/null
echo "$dir/build/bench/wobble-bench"
