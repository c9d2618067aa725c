// The title menu's entries and what choosing each does.
#include "shell/app/flow.h"
#include "shell/screens/title_menu.h"

#include "core/actor.h"
#include "core/mother.h"
#include "core/world.h"
#include "shell/screens/first_choice.h"
#include "shell/test_.h"
#include "shell/twoplayer/select2.h"

namespace title_menu {

namespace {

// The first single play asks for a difficulty when WR.ini names none.
void SinglePlay() {
  if (first_choice::Needed()) {
    first_choice::Open();
    return;
  }
  test_::SelectStart();
  test_::EnterMode(world::GAME_SELECT);
}
void Network() { test_::EnterMode(world::GAME_NET); }
void Exit() { Actor::M->bQuit = true; }
void TwoPlayers() { select2::Start(); }

const Entry kEntries[] = {
    {"menu_stage.bmp", nullptr, 0, 48, SinglePlay},
    {"menu_net.bmp", nullptr, 0, 112, Network},
    {"menu_exit.bmp", nullptr, 0, 176, Exit},
    // Below the three, a lower button in the room above the screen's foot.
    {"menu_2p.bmp", nullptr, 0, 220, TwoPlayers},
};

}  // namespace

const Entry* Entries() { return kEntries; }
size_t Count() { return sizeof kEntries / sizeof kEntries[0]; }

}  // namespace title_menu
