// The game's screen pictures in hud/: the title logo, the menu buttons, the
// address boxes, the vehicle-selection heading and meters, the match banners,
// the counter tags, the computer drivers' life bars and the shade panel.
//
// One look throughout: DejaVu Sans Bold lettering (the font sheet is its
// monospaced cut) with a deep navy outline and drop shadow, warm
// yellow-to-orange for headings and cool cyan rims on navy plates for
// controls. Pictures the overlay draws over the scene (title,
// buttons, banners) are silhouettes on see-through black; those it adds to
// the scene (meters, counters, life bars) are light on black, with glows.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/world.h"
#include "tools/baker/baker.h"
#include "tools/baker/canvas.h"
#include "tools/baker/text_render.h"

namespace bake {

namespace {

using canvas::Canvas;
using canvas::Mask;
using canvas::Ramp;
using canvas::Rgb;

// The palette.
constexpr Rgb kInk{14, 16, 42};      // outlines
constexpr Rgb kShadow{8, 8, 22};     // drop shadows
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kCyan{70, 215, 255};
constexpr Rgb kBlue{30, 90, 220};
constexpr Rgb kYellow{255, 232, 80};
constexpr Rgb kOrange{255, 136, 24};
constexpr Rgb kRed{232, 40, 48};
constexpr Rgb kPlateTop{44, 70, 150};
constexpr Rgb kPlateBottom{12, 18, 54};

const Ramp kWarm{{0, {255, 250, 190}}, {0.45f, kYellow}, {0.55f, {255, 176, 40}}, {1, kOrange}};
const Ramp kCool{{0, {210, 250, 255}}, {0.45f, kCyan}, {0.55f, {40, 150, 245}}, {1, kBlue}};

int RoundUp4(float v) { return (static_cast<int>(std::ceil(v)) + 3) / 4 * 4; }

struct Faces {
  text::Face bold{text::FontFile("DejaVuSans-Bold.ttf")};
  text::Face condensed{text::FontFile("DejaVuSansCondensed-Bold.ttf")};
};

// Lettering: a drop shadow, an outline, a vertical gradient across the ink
// and a thin bright bevel along the letters' upper edges.
struct Lettering {
  float outline = 4;
  int shadowX = 3, shadowY = 4;
  Ramp fill = kWarm;
  float bevel = 0.55f;  // opacity of the upper-edge highlight
};

void PaintLetters(Canvas* c, const Mask& ink, const Lettering& look) {
  // The gradient runs over the ink's own rows.
  int top = ink.height, bottom = 0;
  for (int y = 0; y < ink.height; y++)
    for (int x = 0; x < ink.width; x++)
      if (ink.At(x, y) > 0.5f) {
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
  const Mask outline = canvas::Grow(ink, look.outline);
  if (look.shadowX || look.shadowY)
    c->Paint(canvas::Shift(outline, look.shadowX, look.shadowY), kShadow);
  c->Paint(outline, kInk);
  c->Paint(ink, canvas::Vertical(static_cast<float>(top), static_cast<float>(bottom), look.fill));
  if (look.bevel > 0) c->Paint(canvas::Subtract(ink, canvas::Shift(ink, 0, 2)), kWhite, look.bevel);
}

// A rounded navy plate with a bright rim: the body of buttons and boxes.
void PaintPlate(Canvas* c, float x0, float y0, float x1, float y1, float radius, Rgb rim) {
  const int w = c->Width(), h = c->Height();
  const Mask outer = canvas::RoundRect(w, h, x0, y0, x1, y1, radius);
  const Mask inner = canvas::RoundRect(w, h, x0 + 2.5f, y0 + 2.5f, x1 - 2.5f, y1 - 2.5f, radius - 2.5f);
  c->Paint(canvas::Grow(outer, 1.5f), kInk);
  c->Paint(outer, canvas::Vertical(y0, y1, {{0, canvas::Shade(rim, 1.5f)}, {0.5f, rim}, {1, canvas::Shade(rim, 0.55f)}}));
  c->Paint(inner, canvas::Vertical(y0, y1, {{0, kPlateTop}, {1, kPlateBottom}}));
  // A soft sheen over the upper half.
  const Mask upper = canvas::RoundRect(w, h, x0 + 5, y0 + 4, x1 - 5, (y0 + y1) / 2, radius - 4);
  c->Paint(upper, canvas::Vertical(y0, (y0 + y1) / 2, {{0, kWhite}, {1, kPlateTop}}), 0.22f);
}

// A menu button: a pill-shaped plate with its caption in white.
Canvas Button(const Faces& f, const std::string& caption, int w, int h) {
  Canvas c(w, h);
  PaintPlate(&c, 4, 5, static_cast<float>(w - 4), static_cast<float>(h - 7), (h - 12) / 2.0f, kCyan);
  text::Style style;
  // A low button's caption is smaller, to stay inside the plate.
  style.size = std::min(26.0f, (static_cast<float>(h) - 12) * 0.65f);
  style.tracking = 1.5f;
  style.size = f.bold.FitSize(caption, static_cast<float>(w - 56), style);
  const Mask ink = f.bold.Centered(w, h, caption, w / 2.0f, (h - 2) / 2.0f, style);
  Lettering look;
  look.outline = 2.5f;
  look.shadowX = 2;
  look.shadowY = 2;
  look.fill = {{0, kWhite}, {0.6f, kWhite}, {1, {190, 230, 255}}};
  look.bevel = 0;
  PaintLetters(&c, ink, look);
  return c;
}

// The title logo: "WOBBLE" bouncing along a wavy baseline over "RACER",
// with speed streaks and the version line.
Canvas Title(const Faces& f) {
  const int w = 512, h = 192;
  Canvas c(w, h);

  text::Style wobble;
  wobble.size = 100;
  wobble.slant = 0.16f;
  wobble.tracking = -2;
  // Each letter rides a wave and leans with its slope.
  wobble.rise = [](size_t i) { return 8.0f * std::sin(static_cast<float>(i) * 1.25f + 0.6f); };
  wobble.turn = [](size_t i) { return 0.14f * std::cos(static_cast<float>(i) * 1.25f + 0.6f); };
  const text::Box wb = f.bold.Measure("WOBBLE", wobble);
  const float wx = std::round((w - wb.Width()) / 2 - wb.left - 10), wy = 98;
  Mask wobbleInk(w, h);
  f.bold.Draw(&wobbleInk, "WOBBLE", wx, wy, wobble);

  text::Style racer;
  racer.size = 64;
  racer.slant = 0.16f;
  racer.tracking = 6;
  const text::Box rb = f.bold.Measure("RACER", racer);
  const float rx = std::round(w - 26 - rb.right), ry = 164;
  Mask racerInk(w, h);
  f.bold.Draw(&racerInk, "RACER", rx, ry, racer);

  // Speed streaks trailing off to the left of "RACER".
  Mask streaks(w, h);
  const float streakY[] = {122, 135, 148};
  const float streakLen[] = {150, 190, 130};
  for (int i = 0; i < 3; i++) {
    const float x1 = rx + rb.left - 14 - i * 4;
    streaks = canvas::Union(streaks, canvas::Line(w, h, x1 - streakLen[i], streakY[i], x1, streakY[i], 6));
  }

  Lettering warm;
  warm.outline = 5;
  warm.shadowX = 4;
  warm.shadowY = 6;
  Lettering cool = warm;
  cool.fill = kCool;
  cool.outline = 4.5f;

  // Streaks and "RACER" sit behind "WOBBLE", whose shadow falls on them.
  const Mask streakOutline = canvas::Grow(streaks, 3);
  c.Paint(canvas::Shift(streakOutline, 3, 4), kShadow);
  c.Paint(streakOutline, kInk);
  c.Paint(streaks, canvas::Horizontal(rx - 200, rx + rb.left, {{0, kBlue}, {0.6f, kCyan}, {1, kWhite}}));
  PaintLetters(&c, racerInk, cool);
  PaintLetters(&c, wobbleInk, warm);

  // The version line, bottom left, as in an arcade attract screen.
  text::Style small;
  small.size = 15;
  small.tracking = 1;
  small.hinting = true;
  const std::string version = "ver" + world::VersionID;
  const Mask ver = f.bold.Centered(w, h, version, 66, 178, small);
  Lettering plain;
  plain.outline = 2;
  plain.shadowX = 1;
  plain.shadowY = 1;
  plain.fill = {{0, kWhite}, {1, {200, 210, 230}}};
  plain.bevel = 0;
  PaintLetters(&c, ver, plain);
  return c;
}

// The vehicle-selection heading: gold lettering between two cyan rules.
Canvas SelectHeading(const Faces& f) {
  const int w = 576, h = 48;
  Canvas c(w, h);
  text::Style style;
  style.size = 30;
  style.slant = 0.12f;
  style.tracking = 1;
  const std::string caption = "SELECT YOUR VEHICLE";
  const text::Box box = f.bold.Measure(caption, style);
  const Mask ink = f.bold.Centered(w, h, caption, w / 2.0f, h / 2.0f - 1, style);
  const float half = box.Width() / 2 + 14;
  Mask rules(w, h);
  for (float side : {-1.0f, 1.0f}) {
    const float inner = w / 2.0f + side * half, outer = w / 2.0f + side * (w / 2.0f - 8);
    rules = canvas::Union(rules, canvas::Line(w, h, inner, 20, outer, 20, 3));
    rules = canvas::Union(rules, canvas::Line(w, h, inner - side * 6, 28, outer - side * 18, 28, 3));
  }
  const Mask rulesOutline = canvas::Grow(rules, 2);
  c.Paint(rulesOutline, kInk);
  c.Paint(rules, kCyan);
  Lettering look;
  look.outline = 3.5f;
  look.shadowX = 2;
  look.shadowY = 3;
  PaintLetters(&c, ink, look);
  return c;
}

// One part of the address: a dark box the digits are written into, followed
// by the dot that separates it from the next part (the last part has none).
Canvas AddressBox(bool dot) {
  const int w = 64, h = 32;
  Canvas c(w, h);
  const Mask outer = canvas::RoundRect(w, h, 2, 2, 55, 30, 6);
  const Mask inner = canvas::RoundRect(w, h, 4, 4, 53, 28, 4);
  c.Paint(canvas::Grow(outer, 1.5f), kInk);
  c.Paint(outer, canvas::Vertical(2, 30, {{0, {170, 240, 255}}, {1, {30, 120, 210}}}));
  c.Paint(inner, canvas::Vertical(4, 28, {{0, {10, 14, 38}}, {1, {22, 32, 72}}}));
  if (dot) {
    const Mask d = canvas::Ellipse(w, h, 59.5f, 20.0f, 2.6f, 2.6f);
    c.Paint(canvas::Grow(d, 1.5f), kInk);
    c.Paint(d, kWhite);
  }
  return c;
}

// A stat meter: sixteen lamps that run from cyan through green and yellow
// to orange; the empty meter shows the same lamps unlit.
Canvas Meter(bool filled) {
  const int w = 128, h = 32;
  Canvas c(w, h);
  Mask lamps(w, h);
  for (int k = 0; k < 16; k++)
    lamps = canvas::Union(lamps, canvas::RoundRect(w, h, 8.0f * k + 1, 9, 8.0f * k + 7, 23, 1.5f));
  if (filled) {
    const Ramp hue{{0, {50, 220, 120}}, {0.4f, {160, 240, 60}}, {0.72f, {255, 210, 40}}, {1, {255, 100, 30}}};
    c.Glow(canvas::Blur(lamps, 2), canvas::At(hue, 0.5f), 0.55f);
    c.Paint(lamps, [&](int x, int y) {
      const Rgb base = canvas::At(hue, (x + 0.5f) / w);
      return y < 13 ? canvas::Shade(base, 1.12f) : canvas::Shade(base, 0.92f - (y - 13) * 0.035f);
    });
  } else {
    c.Paint(lamps, Rgb{56, 74, 118});
    for (int k = 0; k < 16; k++)
      c.Paint(canvas::RoundRect(w, h, 8.0f * k + 2, 10, 8.0f * k + 6, 22, 1), Rgb{22, 30, 52});
  }
  return c;
}

// A four-pointed glint centred at (cx, cy).
Mask Sparkle(int w, int h, float cx, float cy, float size) {
  std::vector<float> xy;
  for (int i = 0; i < 8; i++) {
    const float a = static_cast<float>(i) * 0.7853982f, r = i % 2 ? size * 0.16f : size * 0.5f;
    xy.push_back(cx + std::sin(a) * r);
    xy.push_back(cy - std::cos(a) * r);
  }
  return canvas::Polygon(w, h, xy);
}

// A match banner: big slanted lettering in its own colours; the happy ones
// glint. Long captions take the condensed face rather than shrink much.
Canvas Banner(const Faces& f, const std::string& caption, const Ramp& fill, bool glints) {
  const int h = 96;
  const float widest = 380;
  text::Style style;
  style.size = 72;
  style.slant = 0.14f;
  style.tracking = 2;
  const text::Face* face = &f.bold;
  if (face->FitSize(caption, widest, style) < 62) face = &f.condensed;
  style.size = face->FitSize(caption, widest, style);
  const text::Box box = face->Measure(caption, style);
  const int w = RoundUp4(box.Width() + (glints ? 44 : 32));
  Canvas c(w, h);
  const Mask ink = face->Centered(w, h, caption, w / 2.0f - 2, h / 2.0f - 3, style);
  Lettering look;
  look.outline = 5;
  look.shadowX = 3;
  look.shadowY = 5;
  look.fill = fill;
  PaintLetters(&c, ink, look);
  if (glints) {
    const float left = (w - box.Width()) / 2, right = left + box.Width();
    const Mask stars = canvas::Union(canvas::Union(Sparkle(w, h, left + 6, 22, 26), Sparkle(w, h, right - 4, 70, 22)),
                                     Sparkle(w, h, right - 30, 14, 14));
    c.Paint(canvas::Grow(stars, 2), kInk);
    c.Paint(stars, canvas::Vertical(8, 84, {{0, kWhite}, {1, {255, 240, 170}}}));
  }
  return c;
}

// The symbols of the counter tags, drawn in a w x h mask around (cx, cy).
Mask Heart(int w, int h, float cx, float cy, float size) {
  std::vector<float> xy;
  for (int i = 0; i < 64; i++) {
    const float t = static_cast<float>(i) / 64 * 6.2831853f;
    const float x = 16 * std::pow(std::sin(t), 3.0f);
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    xy.push_back(cx + x * size / 34);
    xy.push_back(cy - y * size / 34 - size * 0.04f);
  }
  return canvas::Polygon(w, h, xy);
}

Mask Mine(int w, int h, float cx, float cy, float size) {
  Mask m = canvas::Ellipse(w, h, cx, cy, size * 0.3f, size * 0.3f);
  for (int i = 0; i < 8; i++) {
    const float a = static_cast<float>(i) * 0.7853982f;
    m = canvas::Union(m, canvas::Line(w, h, cx, cy, cx + std::cos(a) * size * 0.47f,
                                      cy + std::sin(a) * size * 0.47f, size * 0.11f));
  }
  return canvas::Subtract(m, canvas::Ellipse(w, h, cx - size * 0.08f, cy - size * 0.08f, size * 0.08f,
                                             size * 0.08f));
}

Mask Bolt(int w, int h, float cx, float cy, float size) {
  const float s = size / 32;
  const float pts[] = {4, -16, -9, 2, -1, 2, -5, 16, 9, -3, 1, -3, 6, -16};
  std::vector<float> xy;
  for (int i = 0; i < 14; i += 2) {
    xy.push_back(cx + pts[i] * s);
    xy.push_back(cy + pts[i + 1] * s);
  }
  return canvas::Polygon(w, h, xy);
}

Mask Chevrons(int w, int h, float cx, float cy, float size) {
  Mask m(w, h);
  for (int i = 0; i < 2; i++) {
    const float x = cx - size * 0.3f + i * size * 0.36f;
    m = canvas::Union(m, canvas::Line(w, h, x - size * 0.15f, cy - size * 0.35f, x + size * 0.15f, cy, size * 0.14f));
    m = canvas::Union(m, canvas::Line(w, h, x + size * 0.15f, cy, x - size * 0.15f, cy + size * 0.35f, size * 0.14f));
  }
  return m;
}

// A counter tag, added to the screen behind its number: a glowing frame,
// the symbol on the left and the label over the number's place. The
// overlay writes the number over the right part, rows 20 to 41.
Canvas CounterTag(const Faces& f, const std::string& label, const Mask& symbol, Rgb hue,
                  const std::string& word = "") {
  const int w = 128, h = 64;
  Canvas c(w, h);
  const Mask frame = canvas::RoundRect(w, h, 2, 4, 126, 60, 10);
  const Mask hole = canvas::RoundRect(w, h, 4, 6, 124, 58, 8);
  c.Paint(hole, canvas::Vertical(6, 58, {{0, canvas::Shade(hue, 0.26f)}, {1, canvas::Shade(hue, 0.07f)}}));
  c.Glow(canvas::Blur(canvas::Subtract(frame, hole), 2), hue, 0.6f);
  c.Paint(canvas::Subtract(frame, hole), canvas::Shade(hue, 0.85f));
  c.Glow(canvas::Blur(symbol, 3), hue, 0.7f);
  c.Paint(symbol, canvas::Vertical(14, 52, {{0, canvas::Shade(hue, 1.6f)}, {0.5f, hue}, {1, canvas::Shade(hue, 0.7f)}}));

  text::Style small;
  small.size = 13;
  small.tracking = 2;
  small.hinting = true;
  Mask tag(w, h);
  f.bold.Draw(&tag, label, 48, 17, small);
  c.Paint(tag, canvas::Shade(hue, 1.35f));
  if (!word.empty()) {
    text::Style big;
    big.size = 19;
    big.slant = 0.12f;
    big.tracking = 1;
    const Mask ink = f.bold.Centered(w, h, word, 84, 34, big);
    c.Glow(canvas::Blur(ink, 2), hue, 0.6f);
    c.Paint(ink, canvas::Shade(hue, 1.5f));
  }
  return c;
}

// A computer driver's life bar, 256 pixels long, added to the screen. The
// overlay shows the first picture ("enN_life") over the share of life the
// driver has LOST, from the left, and the second ("enN_nolife") over the
// rest: so the first is the dim, spent bar and the second the lit one.
Canvas LifeBar(Rgb hue, bool lit) {
  const int w = 256, h = 32;
  Canvas c(w, h);
  const Mask body = canvas::RoundRect(w, h, 1, 8, 255, 25, 4);
  const Mask inside = canvas::RoundRect(w, h, 3, 10, 253, 23, 3);
  if (lit) {
    c.Glow(canvas::Blur(body, 3), hue, 0.35f);
    c.Paint(body, canvas::Shade(hue, 1.15f));
    c.Paint(inside, canvas::Vertical(10, 23, {{0, canvas::Shade(hue, 1.2f)}, {0.3f, canvas::Shade(hue, 0.85f)},
                                              {1, canvas::Shade(hue, 0.4f)}}));
  } else {
    c.Paint(body, canvas::Shade(hue, 0.42f));
    c.Paint(inside, canvas::Vertical(10, 23, {{0, canvas::Shade(hue, 0.2f)}, {1, canvas::Shade(hue, 0.1f)}}));
  }
  // Dividers every 32 pixels, an eighth of the driver's life each.
  for (int k = 1; k < 8; k++) c.FillRect(32 * k, 11, 1, 12, canvas::Solid(canvas::Shade(hue, lit ? 0.45f : 0.28f)));
  return c;
}

}  // namespace

void Pictures(const Out& out) {
  const Faces f;
  out.Write("hud/title.bmp", Title(f).Bmp24());

  out.Write("hud/menu_stage.bmp", Button(f, "SINGLE PLAY", 256, 56).Bmp24());
  out.Write("hud/menu_net.bmp", Button(f, "NETWORK", 256, 56).Bmp24());
  out.Write("hud/menu_exit.bmp", Button(f, "EXIT", 256, 56).Bmp24());
  // Two players on this machine: below EXIT, in the room left above the
  // screen's foot, so a lower button.
  out.Write("hud/menu_2p.bmp", Button(f, "2 PLAYERS", 256, 40).Bmp24());
  out.Write("hud/menu_host.bmp", Button(f, "HOST", 224, 56).Bmp24());
  out.Write("hud/menu_client.bmp", Button(f, "CLIENT", 224, 56).Bmp24());
  out.Write("hud/ip1.bmp", AddressBox(true).Bmp24());
  out.Write("hud/ip2.bmp", AddressBox(false).Bmp24());

  out.Write("hud/menu_vehsel.bmp", SelectHeading(f).Bmp24());
  out.Write("hud/sel_meterF.bmp", Meter(true).AdditiveBmp24());
  out.Write("hud/sel_meterE.bmp", Meter(false).AdditiveBmp24());

  const Ramp green{{0, {230, 255, 200}}, {0.45f, {120, 240, 90}}, {0.55f, {40, 200, 70}}, {1, {10, 140, 60}}};
  const Ramp red{{0, {255, 220, 200}}, {0.45f, {255, 100, 80}}, {0.55f, kRed}, {1, {150, 10, 30}}};
  const Ramp violet{{0, {240, 220, 255}}, {0.45f, {190, 130, 255}}, {0.55f, {140, 70, 230}}, {1, {80, 30, 170}}};
  out.Write("hud/str_ready.bmp", Banner(f, "READY", kWarm, false).Bmp24());
  out.Write("hud/str_start.bmp", Banner(f, "START!", green, false).Bmp24());
  out.Write("hud/str_clear.bmp", Banner(f, "STAGE CLEAR", kWarm, true).Bmp24());
  out.Write("hud/str_gover.bmp", Banner(f, "GAME OVER", red, false).Bmp24());
  out.Write("hud/str_win.bmp", Banner(f, "YOU WIN", kCool, true).Bmp24());
  out.Write("hud/str_lose.bmp", Banner(f, "YOU LOSE", violet, false).Bmp24());

  const int w = 128, h = 64;
  out.Write("hud/life.bmp", CounterTag(f, "LIFE", Heart(w, h, 23, 34, 30), {255, 80, 110}).AdditiveBmp24());
  out.Write("hud/trap.bmp", CounterTag(f, "TRAP", Mine(w, h, 23, 34, 32), {255, 160, 40}).AdditiveBmp24());
  out.Write("hud/ammo.bmp", CounterTag(f, "POWER", Bolt(w, h, 23, 34, 34), {255, 226, 60}).AdditiveBmp24());
  out.Write("hud/megab.bmp", CounterTag(f, "BOOST", Chevrons(w, h, 23, 34, 30), kCyan, "READY").AdditiveBmp24());

  const Rgb drivers[] = {{255, 64, 64}, {255, 190, 40}, {190, 96, 255}};
  for (int k = 0; k < 3; k++) {
    const std::string n = std::to_string(k + 1);
    out.Write("hud/en" + n + "_life.bmp", LifeBar(drivers[k], false).AdditiveBmp24());
    out.Write("hud/en" + n + "_nolife.bmp", LifeBar(drivers[k], true).AdditiveBmp24());
  }

  // The shade behind the end-of-match panel, stretched over the screen:
  // the darkest colour the game still draws.
  out.Write("hud/black.bmp", Canvas(80, 60, Rgb{10, 12, 24}).Bmp24());
}

}  // namespace bake
