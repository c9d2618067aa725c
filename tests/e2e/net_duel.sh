#!/usr/bin/env bash
# One duel across a real slow link: two network namespaces joined through a
# VDE hub and wirefilter at 50 ms round trip (25 ms +-5 each way), no route
# out; a host runner in one and a client runner in the other, both paced and
# driven by the duel autopilot, play one match through the menus. Whatever
# the hits, both vehicles are wrecked by their owners at about the same
# moment 2400 frames in (the host started 0.2 s earlier: 12 frames later
# by its count), so the match is always decided, and by the harder case:
# each side learns of the other's wreck only after its own. Both sides
# must agree on the outcome (one won and the other lost, or both lost:
# never a win on one side alone), and the life bar each showed for the
# other vehicle only lives that vehicle's owner had, in its order (never
# back up, no hit the owner did not count). Skipped (77) where namespaces cannot be made: not
# root, no `ip netns`, no VDE tools. Everything it made (namespaces, hub,
# filter, runners, folders) goes at the end, on every path.
# Arguments: GAME HEADLESS GAME_DIR
set -u
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
headless="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
build="$(cd "$(dirname "$3")" && pwd)"
source "$root/scripts/lib/netns.sh"
source "$root/scripts/lib/net_match.sh"
source "$root/scripts/lib/scratch.sh"
if ! why="$(netns_check 2>&1)"; then
  echo "SKIP: no duel across two network namespaces here: $why"
  exit 77
fi

work="$(mktemp -d)"
trap 'netns_cleanup; rm -rf "$work"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
fail() { echo "FAIL: $*"; exit 1; }

a="wrduel$$a" b="wrduel$$b"
netns_link "$a" "$b" "$work/link" 10.78.0 25+5 || fail "no link between the namespaces"

net_match_runner="$headless"
net_match_build="$build"
net_match_args=(--autopilot duel)
net_match_host_args=(--seed 11 --wreck-at 2412:1)
net_match_client_args=(--seed 12 --wreck-at 2400:1)
export SDL_AUDIODRIVER=dummy
net_match "$work/link/duel" "$a" "$b" 10.78.0.1 3600 240

for side in host client; do
  echo "$side: $(cat "$work/link/duel/$side/out.json" 2>/dev/null)"
  [ -s "$work/link/duel/$side/err.txt" ] && sed 's/^/  /' "$work/link/duel/$side/err.txt" | head -20
done
python3 "$root/tests/e2e/lib/net_duel_check.py" "$work/link/duel/host/net.log" "$work/link/duel/client/net.log" \
  || fail "the two sides disagree (above)"
echo "PASS"
