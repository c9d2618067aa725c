// The options screen's keys and drawing.
#include "shell/screens/flow.h"
#include "shell/screens/options_screen.h"

#include <cstdio>

#include "platform/platform.h"

#include "core/actor.h"
#include "core/mother.h"
#include "core/notice.h"
#include "render/subs.h"
#include "shell/settings/options.h"
#include "shell/screens/controls_screen.h"
#include "shell/screens/screens.h"
#include "shell/hud/overlay_draw.h"
#include "shell/common/globals.h"
#include "core/world.h"
#include "platform/keys.h"

namespace options_screen {

namespace {

namespace key = platform::key;

// Indexes options::Table(), with one extra value past its end: gRow equal to the table's size
// means the Keys row, which has no option behind it, so check before indexing.
int gRow = 0;
// Set only when a full screen switch is refused; opening the screen or changing FullScreen again
// clears it.
std::string gNote;

using test_::Pressed;

// A changed value that acts at once.
void Changed(const std::string& key) {
  options::Apply();
  if (key != "FullScreen") return;
  bool want = options::Number("FullScreen") != 0;
  platform::Screen* screen = Actor::M->ScreenSurface;
  bool now = screen && (screen->flags & platform::kFullScreen) != 0;
  gNote.clear();
  // The toggle flips whatever state the window is in, so it runs only when the setting and the
  // window differ; with no screen surface the window counts as not full screen.
  if (want != now && !platform::Get().ToggleFullScreen()) gNote = "Full screen changes at the next start";
}

}  // namespace

void Open() {
  test_::EnterMode(world::GAME_OPTIONS);
  gRow = 0;
  gNote.clear();
}

void OpenAtKeys() {
  test_::EnterMode(world::GAME_OPTIONS);
  // The table's size is one past the last option, which is the Keys row.
  gRow = static_cast<int>(options::Table().size());
  gNote.clear();
}

int Row() { return gRow; }
const std::string& Note() { return gNote; }

void Keys(const uint8_t* keys) {
  const auto& table = options::Table();
  int rows = static_cast<int>(table.size()) + 1;  // the last row opens the keys
  // Tested before the leaving keys below, which also include Z; the other way round, Z on the Keys
  // row would go back to the title.
  if (gRow == rows - 1 && Pressed(keys, key::Z)) {
    subs::PlaySound("sel.wav");
    controls_screen::Open();
    return;
  }
  if (Pressed(keys, key::Escape) || Pressed(keys, key::X) || Pressed(keys, key::Z)) {
    std::string why;
    // A failed save doesn't keep the player here: the notice is drawn over every screen, so it can
    // still be read on the title.
    if (!options::Save(options::FileName(), &why))
      notice::Say("The options are not saved in " + options::FileName() + ": " + why);
    subs::PlaySound("sel.wav");
    test_::EnterMode(world::GAME_TITLE);
    return;
  }
  if (Pressed(keys, key::Up) && gRow > 0) {
    gRow--;
    subs::PlaySound("move.wav");
  }
  if (Pressed(keys, key::Down) && gRow < rows - 1) {
    gRow++;
    subs::PlaySound("move.wav");
  }
  // Left and Right pressed together cancel out to 0.
  int step = (Pressed(keys, key::Right) ? 1 : 0) - (Pressed(keys, key::Left) ? 1 : 0);
  if (step == 0 || gRow >= static_cast<int>(table.size())) return;
  const options::Option& o = table[static_cast<size_t>(gRow)];
  // A reference into the chosen indexes, so the assignment below changes the setting itself;
  // Changed must come after it to act on the new value.
  int& chosen = options::Chosen()[static_cast<size_t>(gRow)];
  int next = chosen + step;
  // The values don't wrap: with three of them, Right at index 2 gives 3 and returns without a
  // sound.
  if (next < 0 || next >= static_cast<int>(o.Values.size())) return;
  chosen = next;
  options::MarkNamed(o.Key);
  subs::PlaySound("move.wav");
  Changed(o.Key);
}

void Draw() {
  const auto& table = options::Table();
  overlay::Text("OPTIONS", -7 * 32 * 0.6f * 1.2f / 2, -200, overlay::White, 0.6f, 1.2f);  // centred
  float top = -110;
  const float rows = static_cast<float>(table.size() + 1);
  // Each row takes 36 units and 24 are spare: five options and the Keys row make a panel 240 high
  // around y -8.
  subs::DrawPanel(0, top + 36.0f * rows / 2 - 6, 520, 36.0f * rows + 24, {0, 0, 0, 0.55f});
  for (size_t i = 0; i < table.size(); i++) {
    const options::Option& o = table[i];
    bool picked = static_cast<int>(i) == gRow;
    Color colour = picked ? Color{1, 0.9f, 0.35f, 1} : Color{0.8f, 0.8f, 0.8f, 1};
    float y = top + 36.0f * static_cast<float>(i);
    overlay::Text(o.Label, -230, y, colour, 0.6f, 0.75f);
    size_t v = static_cast<size_t>(options::Chosen()[i]);
    // Shown, when filled, runs parallel to Values and needs a text for each of them.
    const std::string& shown = o.Shown.empty() ? o.Values[v] : o.Shown[v];
    // An arrow appears only on a side that has another value; the two spaces stand in for "< " to
    // keep the column aligned.
    std::string value = (v > 0 ? "< " : "  ") + shown + (v + 1 < o.Values.size() ? " >" : "");
    overlay::Text(value, 60, y, colour, 0.6f, 0.75f);
  }
  bool picked = gRow == static_cast<int>(table.size());
  Color colour = picked ? Color{1, 0.9f, 0.35f, 1} : Color{0.8f, 0.8f, 0.8f, 1};
  overlay::Text("Keys", -230, top + 36.0f * static_cast<float>(table.size()), colour, 0.6f, 0.75f);
  overlay::Text("  Z change", 60, top + 36.0f * static_cast<float>(table.size()), colour, 0.6f, 0.75f);
  if (!gNote.empty()) overlay::Text(gNote, -200, 176, {1, 0.6f, 0.4f, 1}, 0.6f, 0.55f);
}

}  // namespace options_screen

const screens::Screen screens::kOptions = {
    world::GAME_OPTIONS, [](const uint8_t* keys, float) { options_screen::Keys(keys); },
    [](float) { options_screen::Draw(); }, [](float) { return "Up/Down choose  Left/Right change  Esc back"; },
    screens::kHintFoot, nullptr};
