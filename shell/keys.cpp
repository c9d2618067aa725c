// The game shell's key handler: the menus, mode changes and escape keys,
// acting on keys in the frame they go down.
#include <cstring>

#include "core/mother.h"
#include "core/actor.h"
#include "shell/test_.h"
#include "shell/world.h"

namespace test_ {

constexpr int kEscape = 27;

bool Pushed(const uint8_t* keys, const uint8_t* previous, int key) {
  return keys[key] != 0 && previous[key] == 0;
}

static void TitleKeys(const uint8_t* keys) {
  Mother* m = Actor::M;
  if (Pushed(keys, bef, kEscape)) m->bQuit = true;
}

void KeyControl(const uint8_t* keys, float) {
  switch (Actor::M->Mode) {
    case world::GAME_TITLE:
      TitleKeys(keys);
      break;
    default:
      break;
  }
  std::memcpy(bef, keys, platform::kKeyCount);
}

}  // namespace test_
