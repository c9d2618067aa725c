// The controls screen's keys and drawing.
#include "shell/screens/controls_screen.h"

#include "battle/controls.h"
#include "shell/screens/flow.h"
#include "core/world.h"
#include "platform/key_names.h"
#include "platform/keys.h"
#include "platform/platform.h"
#include "render/subs.h"
#include "shell/hud/overlay_draw.h"
#include "shell/screens/options_screen.h"
#include "shell/screens/screens.h"
#include "shell/settings/options.h"
#include "core/notice.h"
#include "shell/common/globals.h"

namespace controls_screen {

namespace {

namespace key = platform::key;

// gRow indexes controls::kActions, 0 to 6, and gPlayer is 1 or 2. Open sets both, and Keys refuses
// a step that would leave these ranges, so the lookups below do no checks of their own.
int gRow = 0, gPlayer = 1;
// While this is set, Keys treats a press as the new key and not as a movement. Only Open, Escape
// or an accepted key clears it.
bool gWaiting = false;
std::string gNote;

using test_::Pressed;

// The first key pressed this frame, or 0.
int NewKey(const uint8_t* keys) {
  // Counting starts at 1 because 0 means no key. When several keys go down in one frame, the
  // lowest number wins.
  for (int k = 1; k < platform::kKeyCount; k++)
    if (Pressed(keys, k)) return k;
  return 0;
}

std::string ActionName(int player, int action) {
  return "player " + std::to_string(player) + " " + controls::kActions[action].Label;
}

// The game's own keys, which no action may take.
bool Kept(int k) { return k == key::P || k == key::Pause || k == key::F1 || k == key::F12; }

// A refusal returns with gWaiting still set, so the next press is tried for the same action
// without choosing it again.
void Take(int k) {
  const int current = controls::KeysOf(gPlayer).*controls::kActions[gRow].Field;
  int player = 0, action = 0;
  if (Kept(k)) {
    gNote = key::Name(k) + " is kept for the game; press another";
    subs::PlaySound("move.wav");
    return;
  }
  // The action's present key is let through before UsedBy is asked, so pressing it again confirms
  // it and ends the wait.
  if (k != current && controls::UsedBy(k, &player, &action)) {
    gNote = key::Name(k) + " is " + ActionName(player, action) + " already; press another";
    subs::PlaySound("move.wav");
    return;
  }
  controls::Bind(gPlayer, gRow, k);
  gWaiting = false;
  gNote = ActionName(gPlayer, gRow) + " is now " + key::Name(k);
  subs::PlaySound("sel.wav");
}

}  // namespace

void Open() {
  test_::EnterMode(world::GAME_CONTROLS);
  gRow = 0;
  gPlayer = 1;
  gWaiting = false;
  gNote.clear();
}

int Row() { return gRow; }
int Player() { return gPlayer; }
bool Waiting() { return gWaiting; }
const std::string& Note() { return gNote; }

void Keys(const uint8_t* keys) {
  if (gWaiting) {
    // Escape is tested before NewKey, so it cannot reach Take; that is why Kept need not list it.
    if (Pressed(keys, key::Escape)) {
      gWaiting = false;
      gNote = ActionName(gPlayer, gRow) + " stays " +
              key::Name(controls::KeysOf(gPlayer).*controls::kActions[gRow].Field);
      return;
    }
    if (int k = NewKey(keys)) Take(k);
    return;
  }
  // A failed save is reported, but the screen closes all the same; the keys were already bound in
  // Take.
  if (Pressed(keys, key::Escape) || Pressed(keys, key::X)) {
    std::string why;
    if (!options::Save(options::FileName(), &why))
      notice::Say("The keys are not saved in " + options::FileName() + ": " + why);
    subs::PlaySound("sel.wav");
    options_screen::OpenAtKeys();
    return;
  }
  // Returning here keeps the Z that opens the wait from being taken as the new key in the same
  // call.
  if (Pressed(keys, key::Z)) {  // Return and the pad's Start are Z here
    gWaiting = true;
    gNote = "Press the key for " + ActionName(gPlayer, gRow) + "  Esc keeps " +
            key::Name(controls::KeysOf(gPlayer).*controls::kActions[gRow].Field);
    subs::PlaySound("sel.wav");
    return;
  }
  int step = (Pressed(keys, key::Down) ? 1 : 0) - (Pressed(keys, key::Up) ? 1 : 0);
  int side = (Pressed(keys, key::Right) ? 1 : 0) - (Pressed(keys, key::Left) ? 1 : 0);
  if (step == 0 && side == 0) return;
  int row = gRow + step, player = gPlayer + side;
  // Nothing wraps, and a diagonal step is taken whole or not at all: Up with Right from row 0,
  // player 1 gives row -1, so the player stays 1 too.
  if (row < 0 || row >= 7 || player < 1 || player > 2) return;
  gRow = row;
  gPlayer = player;
  gNote.clear();
  subs::PlaySound("move.wav");
}

void Draw() {
  overlay::Text("KEYS", -4 * 32 * 0.6f * 1.2f / 2, -200, overlay::White, 0.6f, 1.2f);  // centred
  const Color heading{1, 0.85f, 0.3f, 1}, plain{0.8f, 0.8f, 0.8f, 1}, picked{1, 0.9f, 0.35f, 1};
  const float top = -120, step = 34, columns[2] = {-40, 140};
  // Row 3 is the middle of the seven, at y -18; eight steps of 34 cover the headings and the rows,
  // with 24 to spare.
  subs::DrawPanel(0, top + step * 3, 600, step * 8 + 24, {0, 0, 0, 0.55f});
  overlay::Text("PLAYER 1", columns[0], top - step, heading, 0.6f, 0.6f);
  overlay::Text("PLAYER 2", columns[1], top - step, heading, 0.6f, 0.6f);
  for (int a = 0; a < 7; a++) {
    float y = top + step * static_cast<float>(a);
    overlay::Text(controls::kActions[a].Label, -280, y, plain, 0.6f, 0.75f);
    for (int p = 1; p <= 2; p++) {
      bool here = a == gRow && p == gPlayer;
      std::string name = here && gWaiting ? "..." : key::Name(controls::KeysOf(p).*controls::kActions[a].Field);
      // Both prefixes are two characters wide, so names don't shift when picked. Two characters
      // take 2 * 32 * 0.6 * 0.75 = 28.8, so moving back 28 puts the name under its heading.
      overlay::Text(here ? "> " + name : "  " + name, columns[p - 1] - 28, y, here ? picked : plain, 0.6f, 0.75f);
    }
  }
  // The same character advance centres the note: 40 characters are 384 wide and start at -192.
  float w = static_cast<float>(gNote.size()) * 32 * 0.6f * 0.5f;
  if (!gNote.empty()) overlay::Text(gNote, -w / 2, 170, {1, 0.6f, 0.4f, 1}, 0.6f, 0.5f);
}

}  // namespace controls_screen

const screens::Screen screens::kControls = {
    world::GAME_CONTROLS, [](const uint8_t* keys, float) { controls_screen::Keys(keys); },
    [](float) { controls_screen::Draw(); },
    [](float) {
      return controls_screen::Waiting() ? "Press the new key  Esc keeps the old one"
                                        : "Arrows choose  Z or Return change  Esc back";
    },
    screens::kHintFoot, nullptr};
