// The vehicles' decals: racing numbers, hazard stripes, stripes, chevrons.
#include <algorithm>
#include <cmath>

#include "tools/baker/text_render.h"
#include "tools/baker/vehicle_models.h"

namespace garage {

namespace {

// Makes painters for decals: each function returns a closure that holds copies of its colours and
// fills the rectangle it is later given on a sheet. The font is opened once, when the first
// lettered decal is painted, so a missing font throws then and not when the decal is made.
const text::Face& NumberFace() {
  static const text::Face face(text::FontFile("DejaVuSans-Bold.ttf"));
  return face;
}

}  // namespace

DecalArt Number(const std::string& label, canvas::Rgb ground, canvas::Rgb ink, canvas::Rgb rim) {
  return [=](canvas::Canvas& sheet, int x, int y, int w, int h) {
    sheet.FillRect(x, y, w, h, canvas::Solid(rim));
    // For a 128 by 16 decal the border is 1, the lettering starts at size 12 × 1.25 = 15, and
    // FitSize shrinks it if its ink is wider than 124.
    int border = std::max(1, h / 10);
    sheet.FillRect(x + border, y + border, w - 2 * border, h - 2 * border, canvas::Solid(ground));
    text::Style style;
    style.slant = 0.12f;
    float inner = static_cast<float>(h - 4 * border);
    style.size = inner * 1.25f;
    style.size = NumberFace().FitSize(label, static_cast<float>(w - 4 * border), style);
    canvas::Mask glyphs =
        NumberFace().Centered(sheet.Width(), sheet.Height(), label, x + w * 0.5f, y + h * 0.5f, style);
    sheet.Paint(glyphs, ink);
  };
}

DecalArt Hazard(canvas::Rgb a, canvas::Rgb b, int band) {
  return [=](canvas::Canvas& sheet, int x, int y, int w, int h) {
    // Pixels with equal px + py share a band, giving diagonals; counting from the corner keeps the
    // pattern the same wherever the decal lands.
    sheet.FillRect(x, y, w, h, [=](int px, int py) { return ((px - x + py - y) / band) % 2 == 0 ? a : b; });
  };
}

DecalArt Stripes(const std::vector<canvas::Rgb>& colours) {
  return [=](canvas::Canvas& sheet, int x, int y, int w, int h) {
    const int n = static_cast<int>(colours.size());
    // With 3 colours over 16 pixels, column 5 gives 15 / 16 = 0 and column 6 gives 18 / 16 = 1.
    sheet.FillRect(x, y, w, h, [=](int px, int) { return colours[std::min(n - 1, (px - x) * n / w)]; });
  };
}

DecalArt Chevrons(canvas::Rgb ground, canvas::Rgb ink, int count) {
  return [=](canvas::Canvas& sheet, int x, int y, int w, int h) {
    const float period = static_cast<float>(h) / count;
    sheet.FillRect(x, y, w, h, [=](int px, int py) {
      float across = std::fabs(px + 0.5f - (x + w * 0.5f)) / (w * 0.5f);  // 0 in the middle, 1 at the edges
      // The phase runs ahead towards the edges, so each band sits higher there and points down in
      // the middle. With h 64 and 3 bands the period is 21.3 pixels and the edges lead by 17.
      float phase = std::fmod((py - y) + across * period * 0.8f, period) / period;
      return phase < 0.45f ? ink : ground;
    });
  };
}

}  // namespace garage
