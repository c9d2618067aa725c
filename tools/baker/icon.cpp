// The desktop icon: a big warm "W" in the title's lettering on a rounded
// navy plate with a cyan rim, speed streaks trailing off to its left, at
// the sizes desktops ask for, as PNG files in the icon theme's layout.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/baker/baker.h"
#include "tools/baker/canvas.h"
#include "tools/baker/png.h"
#include "tools/baker/text_render.h"

namespace bake {

namespace {

using canvas::Canvas;
using canvas::Mask;
using canvas::Rgb;

constexpr Rgb kInk{14, 16, 42};
constexpr Rgb kShadow{8, 8, 22};
constexpr Rgb kCyan{70, 215, 255};
constexpr Rgb kPlateTop{44, 70, 150};
constexpr Rgb kPlateBottom{12, 18, 54};
const canvas::Ramp kWarm{{0, {255, 250, 190}}, {0.45f, {255, 232, 80}}, {0.55f, {255, 176, 40}}, {1, {255, 136, 24}}};

Canvas Icon(const text::Face& bold, int size) {
  const float s = static_cast<float>(size);
  Canvas c(size, size);

  // The plate: a dark edge, the cyan rim, the navy face and a sheen.
  const float m = 0.04f * s, r = 0.2f * s, rim = std::max(1.0f, 0.04f * s);
  c.Paint(canvas::RoundRect(size, size, m, m, s - m, s - m, r), kInk);
  const Mask outer = canvas::RoundRect(size, size, m + 0.5f, m + 0.5f, s - m - 0.5f, s - m - 0.5f, r - 0.5f);
  c.Paint(outer, canvas::Vertical(m, s - m, {{0, canvas::Shade(kCyan, 1.5f)}, {0.5f, kCyan}, {1, canvas::Shade(kCyan, 0.55f)}}));
  const float in = m + 0.5f + rim;
  c.Paint(canvas::RoundRect(size, size, in, in, s - in, s - in, r - rim),
          canvas::Vertical(in, s - in, {{0, kPlateTop}, {1, kPlateBottom}}));
  c.Paint(canvas::RoundRect(size, size, in + rim, in + rim * 0.5f, s - in - rim, s / 2, r - 2 * rim),
          canvas::Vertical(in, s / 2, {{0, {255, 255, 255}}, {1, kPlateTop}}), 0.2f);

  // Speed streaks behind the letter.
  Mask streaks(size, size);
  const float ys[] = {0.56f, 0.66f, 0.76f}, starts[] = {0.14f, 0.10f, 0.18f};
  for (int i = 0; i < 3; i++)
    streaks = canvas::Union(streaks, canvas::Line(size, size, starts[i] * s, ys[i] * s, 0.42f * s, ys[i] * s,
                                                  std::max(1.2f, 0.045f * s)));
  c.Paint(canvas::Grow(streaks, std::max(0.6f, 0.02f * s)), kInk);
  c.Paint(streaks, canvas::Horizontal(0.1f * s, 0.42f * s, {{0, kPlateTop}, {1, kCyan}}));

  // The letter: shadow, outline, warm gradient over its own height.
  text::Style style;
  style.size = 0.7f * s;
  style.slant = 0.16f;
  style.size = bold.FitSize("W", 0.66f * s, style);
  const Mask ink = bold.Centered(size, size, "W", 0.54f * s, 0.5f * s, style);
  const Mask outline = canvas::Grow(ink, std::max(0.8f, 0.045f * s));
  const int shadow = std::max(1, static_cast<int>(std::lround(0.04f * s)));
  c.Paint(canvas::Shift(outline, shadow, shadow), kShadow);
  c.Paint(outline, kInk);
  c.Paint(ink, canvas::Vertical(0.22f * s, 0.78f * s, kWarm));
  return c;
}

std::vector<uint8_t> Rgba(const Canvas& c) {
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(c.Width()) * c.Height() * 4);
  for (int y = 0; y < c.Height(); y++)
    for (int x = 0; x < c.Width(); x++) {
      Rgb p = c.Get(x, y);
      float a = std::clamp(c.Alpha(x, y), 0.0f, 1.0f);
      out.insert(out.end(), {p.r, p.g, p.b, static_cast<uint8_t>(std::lround(a * 255))});
    }
  return out;
}

}  // namespace

const int kIconSizes[kIconSizeCount] = {32, 48, 64, 128, 256};

void Icons(const Out& out) {
  text::Face bold(text::FontFile("DejaVuSans-Bold.ttf"));
  for (int size : kIconSizes) {
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    out.Write("hicolor/" + dim + "/apps/wobble-racer.png", png::EncodeRgba(size, size, Rgba(Icon(bold, size))));
  }
}

}  // namespace bake
