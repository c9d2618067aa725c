// The title menu's entries and what choosing each does.
#include "shell/app/flow.h"
#include "shell/screens/title_menu.h"

#include "core/actor.h"
#include "core/mother.h"
#include "core/world.h"
#include "shell/test_.h"
#include "shell/twoplayer/select2.h"

namespace title_menu {

namespace {

void SinglePlay() {
  test_::SelectStart();
  test_::EnterMode(world::GAME_SELECT);
}
void Network() { test_::EnterMode(world::GAME_NET); }
void Exit() { Actor::M->bQuit = true; }
void TwoPlayers() { select2::Start(); }

const Entry kEntries[] = {
    {"menu_stage.bmp", nullptr, 0, 28, SinglePlay},
    {"menu_net.bmp", nullptr, 0, 80, Network},
    {"menu_exit.bmp", nullptr, 0, 132, Exit},
    {nullptr, "2 PLAYERS", -9 * 32 * 0.7f * 0.9f / 2, 184 - 14, TwoPlayers},
};

}  // namespace

const Entry* Entries() { return kEntries; }
size_t Count() { return sizeof kEntries / sizeof kEntries[0]; }

}  // namespace title_menu
