// The screen overlay drawn after the 3D scene and the hud actors: the
// frame-rate counter in every mode, then the part of the mode in hand. The
// drawing words the mode parts share live here too.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "core/mother.h"
#include "core/notice.h"
#include "core/actor.h"
#include "render/subs.h"
#include "shell/screens/hints.h"
#include "shell/settings/options.h"
#include "shell/hud/overlay_draw.h"
#include "shell/screens/screens.h"
#include "shell/screens/pause.h"
#include "shell/screens/give_up.h"
#include "shell/test_.h"
#include "core/world.h"

namespace overlay {

namespace {
Image* Font() { return mother::LoadFontImage("Fro_32.bmp"); }
}  // namespace

float FromLeft() { return subs::CurrentLayer().Left + 320; }
float FromRight() { return subs::CurrentLayer().Right - 320; }
float FromTop() { return subs::CurrentLayer().Top + 240; }
float FromBottom() { return subs::CurrentLayer().Bottom - 240; }
bool OwnLayer() { return subs::CurrentLayer().Own; }
// A banner keeps its share of the view's height, a little less in a half,
// to stay clear of the hint line under the life bars.
float BannerShare() { return OwnLayer() ? subs::CurrentLayer().Height() / 480 * 0.8f : 1; }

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
  // In the lower right corner, under the radar and right of the hint lines
  // (no wider than 480 units), unless hidden.
  if (options::Number("ShowFps") != 0)
    overlay::Text(overlay::Field(10, "FPS:%d", m->Fps.load()), 250 + overlay::FromRight(), 222 + overlay::FromBottom(),
                  overlay::White, 0.55f, 0.5f);
  if (const screens::Screen* screen = screens::Of(m->Mode)) screen->Draw(dt);
  play_pause::Draw();
  give_up::Draw();
  hints::Draw(dt);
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

}  // namespace test_
