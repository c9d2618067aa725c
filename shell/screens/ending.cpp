// The ending: the credits once the title has risen, an unlock the disk
// refused with its reason; Z (or Escape) skips to the title once the title
// is in place.
#include <algorithm>
#include <string>

#include "battle/markers.h"
#include "core/actor.h"
#include "core/mother.h"
#include "core/registry.h"
#include "core/world.h"
#include "fx/ending.h"
#include "platform/keys.h"
#include "render/subs.h"
#include "shell/screens/flow.h"
#include "shell/hud/overlay_draw.h"
#include "shell/screens/screens.h"
#include "shell/common/globals.h"

namespace ending {

namespace {

namespace key = platform::key;
using overlay::Text;

// The team behind the game, under "Present by".
constexpr const char* kCreditLine = "The Wobble Team";

void Keys(const uint8_t* keys, float) {
  auto ender = Iterate<Ender>();
  if (!ender) {
    test_::Reset();
    return;
  }
  if (!keys[key::Z] && !keys[key::Escape]) return;
  // Only once the title has risen into place.
  auto title = Iterate<EndString>();
  if (!title || title->Velocity.Y != 0) return;
  ender->Finish();
  subs::PlaySound("sel.wav");
  test_::Reset();
}

void Draw(float) {
  // An unlock the disk refused stays on the ending screen with the reason.
  if (!markers::Pending().empty()) {
    subs::DrawPanel(0, 100, 632, 76, {0, 0, 0, 0.6f});
    Text("The unlock is not saved:", -300, 70, {1, 0.6f, 0.4f, 1}, 0.6f, 0.55f);
    Text(markers::Pending(), -300, 92, {1, 0.6f, 0.4f, 1}, 0.6f, 0.55f);
    Text("It is tried again at the title and when you quit.", -300, 114, {1, 0.6f, 0.4f, 1}, 0.6f, 0.55f);
  }
  auto title = Iterate<EndString>();
  if (!title || !(title->Age > 10.5f)) return;
  float a = std::min(title->Age - 10.5f, 1.0f);
  Text("Thank you for playing!", -240, -240, {1, 1, 1, a}, 0.7f, 1);
  Text("Present by", -120, -64, {1, 1, 1, a}, 0.7f, 1);
  Text(kCreditLine, -150, 0, {1, 1, 1, a}, 0.7f, 1);
}

const char* Hint(float) { return "Z skip"; }

}  // namespace

}  // namespace ending

// The ending places its own camera.
const screens::Screen screens::kEnding = {world::GAME_END, ending::Keys, ending::Draw, ending::Hint,
                                          screens::kHintFoot, nullptr};
