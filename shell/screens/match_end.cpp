// The retry after a lost stage and the winner of a Versus match.
#include "shell/screens/match_end.h"

#include <cstring>
#include <string>

#include "core/actor.h"
#include "core/mother.h"
#include "core/world.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "render/subs.h"
#include "shell/screens/attract.h"
#include "shell/hud/overlay_draw.h"
#include "shell/twoplayer/split.h"
#include "shell/common/globals.h"
#include "shell/screens/flow.h"
#include "shell/twoplayer/versus.h"

namespace match_end {

namespace {

namespace key = platform::key;

// Seconds after the outcome the choice appears, and after which a Versus
// winner's message takes a key (a player still pressing fire does not skip it).
constexpr float kShownAfter = 3, kKeysAfter = 4;

using test_::Pressed;

bool AnyPressed(const uint8_t* keys) {
  for (int k = 0; k < platform::kKeyCount; k++)
    if (k != key::F12 && Pressed(keys, k)) return true;
  return false;
}

bool Decided(int outcome) {
  const Mother* m = Actor::M;
  return m->Mode == world::GAME_PLAY && m->NetPlay == 0 && !attract::Running() && m->Outcome == outcome &&
         m->OutcomeTime > kShownAfter;
}

// A line centred on x = 0, glyphs `size` cells tall.
void Centred(const std::string& s, float y, const Color& colour, float size) {
  float advance = 32 * 0.6f * size;
  overlay::Text(s, -static_cast<float>(s.size()) * advance / 2, y, colour, 0.6f, size);
}

}  // namespace

bool Choosing() { return Decided(Mother::kLost) && !split::IsVersus(); }

bool VersusOver() { return split::IsVersus() && versus::Over() && Decided(Actor::M->Outcome); }

bool Keys(const uint8_t* keys) {
  if (Choosing()) {
    if (Pressed(keys, key::Z)) {
      subs::PlaySound("sel.wav");
      test_::RetryStage();
    } else if (Pressed(keys, key::X) || Pressed(keys, key::Escape)) {
      subs::PlaySound("sel.wav");
      test_::Reset();
    }
    return true;
  }
  if (VersusOver()) {
    if (Actor::M->OutcomeTime > kKeysAfter && AnyPressed(keys)) {
      subs::PlaySound("sel.wav");
      versus::Clear();
      test_::Reset();
    }
    return true;
  }
  return false;
}

void Draw() {
  // A half's lower layer: the words move up, clear of the vehicle's place.
  const float up = overlay::OwnLayer() ? 30 : 0;
  if (Choosing()) {
    subs::DrawPanel(0, 20 - up, 480, 150, {0, 0, 0, 0.6f});
    overlay::Picture("str_gover.bmp", 0, -10 - up, 1, 1);
    Centred(kRetryLine, 56 - up, {1, 0.9f, 0.4f, 1}, 0.8f);
    return;
  }
  if (!VersusOver()) return;
  int winner = versus::RoundWinner();
  std::string who = winner == 2 ? "PLAYER 2 WINS" : "PLAYER 1 WINS";
  std::string score = "P1  " + std::to_string(versus::Wins(1)) + " - " + std::to_string(versus::Wins(2)) + "  P2";
  subs::DrawPanel(0, -up, 560, 200, {0, 0, 0, 0.7f});
  Centred(who, -80 - up, {1, 0.85f, 0.3f, 1}, 1.6f);
  Centred("THE MATCH", -26 - up, {1, 0.85f, 0.3f, 1}, 1.2f);
  Centred(score, 22 - up, overlay::White, 0.9f);
  if (Actor::M->OutcomeTime > kKeysAfter) Centred(kAnyKeyLine, 62 - up, {0.85f, 0.85f, 0.85f, 1}, 0.6f);
}

}  // namespace match_end
