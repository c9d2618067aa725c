// The screen table, and the post-render and the camera, which dispatch
// through it (the key handler is keys.cpp).
#include "shell/screens/screens.h"

#include <string>

#include "core/actor.h"
#include "core/mother.h"
#include "core/notice.h"
#include "core/world.h"
#include "render/subs.h"
#include "shell/hud/overlay_draw.h"
#include "shell/screens/attract.h"
#include "shell/screens/give_up.h"
#include "shell/screens/hints.h"
#include "shell/screens/keys_panel.h"
#include "shell/screens/pause.h"
#include "shell/settings/options.h"

namespace screens {

namespace {

const Screen* const kScreens[] = {
    &kTitle, &kNetwork, &kSelection, &kSelect2, &kMatch, &kEnding, &kOptions, &kControls, &kChoose,
};

}  // namespace

const Screen* Of(int mode) {
  for (const Screen* s : kScreens)
    if (s->Mode == mode) return s;
  return nullptr;
}

const Screen* Current() {
  int mode = Actor::M->Mode;
  if (attract::Running() && mode == world::GAME_PLAY) return &kDemo;
  return Of(mode);
}

}  // namespace screens

namespace test_ {

// The screen overlay drawn after the 3D scene and the hud actors: the
// frame-rate counter in every mode, the screen in hand, what shows over it,
// its hint line, the keys panel and a notice.
void PostRender(float dt) {
  Mother* m = Actor::M;
  // In the lower right corner, under the radar and right of the hint lines
  // (no wider than 480 units), unless hidden.
  if (options::Number("ShowFps") != 0)
    overlay::Text(overlay::Field(10, "FPS:%d", m->Fps.load()), 250 + overlay::FromRight(), 222 + overlay::FromBottom(),
                  overlay::White, 0.55f, 0.5f);
  if (const screens::Screen* screen = screens::Current()) screen->Draw(dt);
  play_pause::Draw();
  give_up::Draw();
  hints::Draw(dt);
  keys_panel::Draw();
  // A notice (a save that failed, an unlock saved late) over every screen,
  // above the hint line, in up to two lines broken between words.
  const std::string& note = notice::Current();
  if (!note.empty()) {
    constexpr size_t kLine = 62;  // characters across the screen at this size
    std::string first = note, second;
    if (note.size() > kLine) {
      size_t cut = note.rfind(' ', kLine);
      if (cut == std::string::npos) cut = kLine;
      first = note.substr(0, cut);
      second = note.substr(note.find_first_not_of(' ', cut) == std::string::npos ? note.size()
                                                                                  : note.find_first_not_of(' ', cut));
    }
    float top = (second.empty() ? 172 : 160) + overlay::FromBottom();
    subs::DrawPanel(0, top + (second.empty() ? 8 : 18), 632, second.empty() ? 26 : 46, {0, 0, 0, 0.7f});
    overlay::Text(first, -305, top, {1, 0.85f, 0.4f, 1}, 0.6f, 0.5f);
    if (!second.empty()) overlay::Text(second, -305, top + 20, {1, 0.85f, 0.4f, 1}, 0.6f, 0.5f);
  }
}

// The camera of the screen in hand, once a world step.
void CamFunc() {
  if (const screens::Screen* screen = screens::Current(); screen && screen->Camera) screen->Camera();
}

}  // namespace test_
