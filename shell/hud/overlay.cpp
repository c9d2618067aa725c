// The screen overlay drawn after the 3D scene and the hud actors: the
// frame-rate counter in every mode, then the part of the mode in hand. The
// drawing words the mode parts share live here too.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "core/mother.h"
#include "core/actor.h"
#include "render/subs.h"
#include "shell/screens/hints.h"
#include "shell/settings/options.h"
#include "shell/screens/options_screen.h"
#include "shell/hud/overlay_draw.h"
#include "shell/screens/pause.h"
#include "shell/twoplayer/select2.h"
#include "shell/test_.h"
#include "core/world.h"

namespace overlay {

namespace {
Image* Font() { return mother::LoadFontImage("Fro_32.bmp"); }
}  // namespace

void Picture(const std::string& name, float x, float y, float scale, float alpha, unsigned blend) {
  subs::DrawImageA(mother::LoadImage(name), x, y, scale, alpha, blend);
}

void Fill(const std::string& name, float x, float y, float w, float h) {
  subs::DrawImageA_C(mother::LoadImage(name), x, y, w, h, 1, 1, 1);
}

void Rest(const std::string& name, float x, float y, float w) {
  subs::DrawImageA_C2(mother::LoadImage(name), x, y, w, 0, 1, 1, 1);
}

void Text(const std::string& s, float x, float y, const Color& colour, float spacing, float size) {
  subs::DrawText(Font(), s, x, y, colour.R, colour.G, colour.B, colour.A, spacing, size);
}

void Small(const std::string& s, float x, float y, float spacing) {
  subs::DrawText(Font(), s, x, y, White.R, White.G, White.B, White.A, spacing);
}

std::string Field(size_t width, const char* format, ...) {
  std::vector<char> buffer(width + 1, '\0');
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer.data(), buffer.size(), format, args);
  va_end(args);
  return std::string(buffer.data(), width);
}

}  // namespace overlay

namespace test_ {

void PostRender(float dt) {
  Mother* m = Actor::M;
  // Clear of the right edge (the field is ten cells wide), unless hidden.
  if (options::Number("ShowFps") != 0)
    overlay::Text(overlay::Field(10, "FPS:%d", m->Fps.load()), 216, 196, overlay::White, 0.7f, 0.5f);
  switch (m->Mode) {
    case world::GAME_TITLE:
      overlay::Title();
      break;
    case world::GAME_NET:
      overlay::Network();
      break;
    case world::GAME_SELECT:
      overlay::Selection();
      break;
    case world::GAME_SELECT2:
      select2::Draw();
      break;
    case world::GAME_PLAY:
      overlay::Match(dt);
      break;
    case world::GAME_END:
      overlay::Ending();
      break;
    case world::GAME_OPTIONS:
      options_screen::Draw();
      break;
    default:
      break;
  }
  play_pause::Draw();
  hints::Draw(dt);
}

}  // namespace test_
