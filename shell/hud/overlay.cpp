// The overlay's drawing words, which every screen's drawing shares.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "core/mother.h"
#include "core/actor.h"
#include "render/subs.h"
#include "shell/hud/overlay_draw.h"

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
