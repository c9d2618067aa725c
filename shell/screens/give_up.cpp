// The give-up question.
#include "shell/screens/give_up.h"

#include <cstring>

#include "core/actor.h"
#include "core/mother.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "render/subs.h"
#include "shell/hud/overlay_draw.h"
#include "shell/screens/pause.h"
#include "shell/common/globals.h"
#include "shell/screens/flow.h"
#include "core/world.h"

namespace give_up {

namespace {

namespace key = platform::key;
bool gAsking = false;

using test_::Pressed;

// Any key gone down this frame but Escape and the screenshot key.
bool OtherPressed(const uint8_t* keys) {
  for (int k = 0; k < platform::kKeyCount; k++)
    if (k != key::Escape && k != key::F12 && Pressed(keys, k)) return true;
  return false;
}

}  // namespace

bool Asking() { return gAsking; }

// The flag drops before the pause update, so whatever that update reads through Asking() is
// already the closed state.
void Clear() {
  gAsking = false;
  play_pause::Update();
}

// False only when no question is open and Escape has not just gone down; match::Keys then goes on
// to its own keys.
bool Keys(const uint8_t* keys) {
  if (!gAsking) {
    if (!Pressed(keys, key::Escape)) return false;
    gAsking = true;
    subs::PlaySound("move.wav");
    play_pause::Update();
    return true;
  }
  if (Pressed(keys, key::Escape)) {
    gAsking = false;
    test_::Reset();
    return true;
  }
  // A key that closes the question is still swallowed: true comes back below, so it cannot also
  // pause the match.
  if (OtherPressed(keys)) Clear();
  return true;
}

void Draw() {
  if (!gAsking) return;
  subs::DrawShade({0, 0, 0, 0.35f});
  subs::DrawPanel(0, -4, 560, 96, {0, 0, 0, 0.7f});
  // Advance per character, 19.2 and 11.52: the 8 characters of kQuestion span 153.6, so its text
  // starts at x = -76.8.
  constexpr float kBig = 32 * 0.6f * 1.0f, kSmall = 32 * 0.6f * 0.6f;
  overlay::Text(kQuestion, -static_cast<float>(std::strlen(kQuestion)) * kBig / 2, -40, overlay::White, 0.6f, 1);
  overlay::Text(kHow, -static_cast<float>(std::strlen(kHow)) * kSmall / 2, 10, {1, 0.9f, 0.4f, 1}, 0.6f, 0.6f);
}

}  // namespace give_up
