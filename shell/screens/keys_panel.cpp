// The keys panel over any screen.
#include "shell/screens/keys_panel.h"

#include "platform/keys.h"
#include "render/subs.h"
#include "shell/hud/overlay_draw.h"
#include "shell/screens/hints.h"
#include "shell/common/globals.h"
#include "shell/twoplayer/split.h"

namespace keys_panel {

namespace {
bool gShown = false;
}  // namespace

bool Shown() { return gShown; }
void Show(bool shown) { gShown = shown; }

const std::vector<std::string>& Lines() {
  // Two players on this machine: both players' keys.
  return split::On() ? hints::Texts().panelBoth : hints::Texts().panel;
}

bool Keys(const uint8_t* keys, const uint8_t* previous) {
  namespace key = platform::key;
  if (gShown) {
    for (int k = 0; k < platform::kKeyCount; k++)
      if (k != key::F12 && test_::Pushed(keys, previous, k)) gShown = false;
    return true;
  }
  if (!test_::Pushed(keys, previous, key::F1)) return false;
  gShown = true;
  return true;
}

void Draw() {
  if (!gShown) return;
  const auto& lines = Lines();
  // A half's lower layer takes the lines closer and a little smaller.
  const float gap = overlay::OwnLayer() ? 22 : 26, size = overlay::OwnLayer() ? 0.5f : 0.6f;
  float h = gap * static_cast<float>(lines.size()) + 20;
  subs::DrawPanel(0, 0, 600, h, {0, 0, 0.1f, 0.85f});
  float top = -h / 2 + 12;
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string& s = lines[i];
    bool heading = i == 0 || s == "GAMEPAD";
    overlay::Text(s, -280, top + gap * static_cast<float>(i), heading ? Color{1, 0.85f, 0.3f, 1} : overlay::White,
                  0.55f, size);
  }
}

}  // namespace keys_panel
