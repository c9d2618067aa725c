// The difficulty question of the first single play.
#include "shell/screens/first_choice.h"

#include <cstdio>
#include <string>

#include "battle/difficulty.h"
#include "core/actor.h"
#include "core/mother.h"
#include "core/world.h"
#include "platform/keys.h"
#include "render/subs.h"
#include "shell/settings/options.h"
#include "shell/hud/overlay_draw.h"
#include "shell/screens/screens.h"
#include "shell/screens/flow.h"
#include "shell/common/globals.h"

namespace first_choice {

namespace {

namespace key = platform::key;

// The newcomer's choice stands first and is picked to begin with.
int gPicked = 0;
// Nothing here clears it again, so one Skip holds for the rest of the run.
bool gSkip = false;

struct Row {
  difficulty::Level Level;
  const char* Words;
};
// gPicked indexes this table, and the limits in Keys and the loop in Draw count on three rows.
const Row kRows[3] = {
    {difficulty::Easy, "I am new to this: give me a fair chance"},
    {difficulty::Normal, "I know these games: a real fight"},
    {difficulty::Hard, "I want them to hunt me down"},
};

using test_::Pressed;

// Centres by character count, so it relies on the fixed advance: 17 characters at size 1.1 take 17
// * 21.12 = 359.04 and start at -179.52.
void Centred(const std::string& s, float y, const Color& colour, float size) {
  float advance = 32 * 0.6f * size;
  overlay::Text(s, -static_cast<float>(s.size()) * advance / 2, y, colour, 0.6f, size);
}

}  // namespace

bool Needed() { return !gSkip && !options::Named("Difficulty"); }

void Skip() { gSkip = true; }

void Open() {
  test_::EnterMode(world::GAME_CHOOSE);
  gPicked = 0;
}

int Picked() { return gPicked; }

void Keys(const uint8_t* keys) {
  // Going back is tested first, so it wins over Z in the same frame and leaves the options
  // untouched.
  if (Pressed(keys, key::Escape) || Pressed(keys, key::X)) {
    subs::PlaySound("sel.wav");
    test_::EnterMode(world::GAME_TITLE);
    return;
  }
  if (Pressed(keys, key::Up) && gPicked > 0) {
    gPicked--;
    subs::PlaySound("move.wav");
  }
  // This sees the row Up may just have changed: both keys together on row 1 go to 0 and back to 1.
  if (Pressed(keys, key::Down) && gPicked < 2) {
    gPicked++;
    subs::PlaySound("move.wav");
  }
  if (!Pressed(keys, key::Z)) return;
  subs::PlaySound("sel.wav");
  difficulty::Level level = kRows[gPicked].Level;
  options::Set("Difficulty", difficulty::Name(level));
  options::Apply();
  // The level is set and applied before saving, so a failed save only prints a message and the
  // game goes on to the selection screen.
  if (!options::Save(options::FileName()))
    std::fprintf(stderr, "wobble-racer: cannot save the difficulty in %s\n", options::FileName().c_str());
  // The selectors are spawned and placed before the mode changes, so the selection screen has its
  // vehicles from the start.
  test_::SelectStart();
  test_::EnterMode(world::GAME_SELECT);
}

void Draw() {
  Centred("HOW HARD A FIGHT?", -190, overlay::White, 1.1f);
  subs::DrawPanel(0, -10, 600, 270, {0, 0, 0, 0.6f});
  for (int i = 0; i < 3; i++) {
    bool picked = i == gPicked;
    // The rows stand at -124, -40 and 44. The picked row's panel is drawn before its two lines of
    // text, which would otherwise be covered.
    float y = -124 + 84.0f * static_cast<float>(i);
    if (picked) subs::DrawPanel(0, y + 26, 584, 76, {0.25f, 0.3f, 0.6f, 0.6f});
    Color colour = picked ? Color{1, 0.9f, 0.35f, 1} : Color{0.75f, 0.75f, 0.75f, 1};
    Centred(difficulty::Name(kRows[i].Level), y, colour, 1);
    Centred(kRows[i].Words, y + 36, colour, 0.6f);
  }
  Centred("You can change it on the selection screen", 148, {0.8f, 0.8f, 0.8f, 1}, 0.55f);
}

}  // namespace first_choice

const screens::Screen screens::kChoose = {
    world::GAME_CHOOSE, [](const uint8_t* keys, float) { first_choice::Keys(keys); },
    [](float) { first_choice::Draw(); }, [](float) { return "Up/Down choose  Z start  Esc back"; },
    screens::kHintFoot, nullptr};
