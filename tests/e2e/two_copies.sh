#!/usr/bin/env bash
# Two copies of the game at once in one folder, twenty tries each of
# starting without WR.ini and of saving the options together: every try,
# both copies succeed and WR.ini is one copy's whole save.
# Arguments: GAME HEADLESS GAME_DIR
set -u
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="$(dirname "$3")" exec bash "$root/scripts/two_copies.sh" 20 "$2"
