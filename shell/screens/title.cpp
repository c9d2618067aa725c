// The title: the menu's entries, one list of what each shows, where, and
// what choosing it does; Up and Down move over them, Z chooses, O opens the
// options and Escape quits.
#include "shell/screens/flow.h"

#include <cstddef>

#include "core/actor.h"
#include "core/mother.h"
#include "core/world.h"
#include "platform/keys.h"
#include "render/subs.h"
#include "shell/hud/overlay_draw.h"
#include "shell/screens/first_choice.h"
#include "shell/screens/options_screen.h"
#include "shell/screens/screens.h"
#include "shell/common/globals.h"
#include "shell/screens/select2.h"

namespace title {

namespace {

namespace key = platform::key;

struct Entry {
  const char* Picture;  // its picture, or null for an entry in words
  const char* Words;    // the words of an entry without a picture
  float X, Y;           // its place on the virtual screen (a picture's centre, words' start)
  void (*Choose)();
};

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

// Start (single play), network, exit, and two players on this machine,
// below the rest so the others keep their places.
const Entry kEntries[] = {
    {"menu_stage.bmp", nullptr, 0, 48, SinglePlay},
    {"menu_net.bmp", nullptr, 0, 112, Network},
    {"menu_exit.bmp", nullptr, 0, 176, Exit},
    // Below the three, a lower button in the room above the screen's foot.
    {"menu_2p.bmp", nullptr, 0, 220, TwoPlayers},
};
constexpr size_t kCount = sizeof kEntries / sizeof kEntries[0];

using screens::kMove;
using screens::kSelect;

using test_::Pressed;

void Keys(const uint8_t* keys, float) {
  Mother* m = Actor::M;
  if (Pressed(keys, key::Z)) {
    subs::PlaySound(kSelect);
    if (m->TitleCursor >= 0 && static_cast<size_t>(m->TitleCursor) < kCount) kEntries[m->TitleCursor].Choose();
  }
  if (Pressed(keys, key::Escape)) m->bQuit = true;
  if (Pressed(keys, key::O)) {
    subs::PlaySound(kSelect);
    options_screen::Open();
    return;
  }
  if (Pressed(keys, key::Down)) {
    if (static_cast<size_t>(m->TitleCursor) + 1 < kCount) m->TitleCursor++;
    subs::PlaySound(kMove);
  }
  if (Pressed(keys, key::Up)) {
    if (m->TitleCursor > 0) m->TitleCursor--;
    subs::PlaySound(kMove);
  }
}

void Draw(float) {
  int cursor = Actor::M->TitleCursor;
  overlay::Picture("title.bmp", 0, -104, 1, 1);
  for (size_t i = 0; i < kCount; i++) {
    const Entry& e = kEntries[i];
    float alpha = overlay::MenuAlpha(cursor == static_cast<int>(i));
    if (e.Picture)
      overlay::Picture(e.Picture, e.X, e.Y, 1, alpha);
    else
      overlay::Text(e.Words, e.X, e.Y, {1, 1, 1, alpha}, 0.7f, 0.9f);
  }
}

const char* Hint(float) { return "Up/Down choose  Z select  O options  F1 keys  Esc quit"; }

// The camera at the origin, looking at it.
void Camera() {
  mother::CamLook = {0, 0, 0};
  mother::CamPos = {0, 0, 0};
}

}  // namespace

}  // namespace title

// The menu reaches the foot of the screen: the hint line goes on top.
const screens::Screen screens::kTitle = {world::GAME_TITLE, title::Keys, title::Draw, title::Hint,
                                         -236, title::Camera};
