// The arenas' textures (tex/st_*.bmp): floor tiles, plates, wall panels,
// hazard stripes, grass, water, lava, the neon grid, containers, concrete,
// chevrons, lit windows, rock and a round glow. Most are grey so that one
// picture serves several arenas in the colour of each arena's material. All
// are powers of two; all but the glow tile seamlessly and hold no pure black,
// the see-through colour.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "render/bmp.h"
#include "tools/baker/baker.h"

namespace bake {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Rgb {
  float r = 0, g = 0, b = 0;
};

Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Grey(float v) { return {v, v, v}; }
Rgb Times(Rgb a, float f) { return {a.r * f, a.g * f, a.b * f}; }
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float Smooth(float t) { return t * t * (3 - 2 * t); }

// A picture with y = 0 at the bottom row, the way the game maps v.
class Pic {
 public:
  Pic(int w, int h, Rgb fill) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, fill) {}
  int W() const { return w_; }
  int H() const { return h_; }
  Rgb& At(int x, int y) {
    x = ((x % w_) + w_) % w_;
    y = ((y % h_) + h_) % h_;
    return px_[static_cast<size_t>(y) * w_ + x];
  }
  template <class F>
  void Each(F f) {
    for (int y = 0; y < h_; y++)
      for (int x = 0; x < w_; x++) f(x, y, At(x, y));
  }
  // 24-bit BMP; every channel clamped, and a pixel that would be pure black
  // is lifted to a dark blue-grey so that it stays opaque, unless the
  // picture is one that is only ever added onto the scene (glows), where
  // black is wanted: it adds nothing.
  std::string Bmp(bool keepBlack = false) const {
    std::vector<uint8_t> rows(static_cast<size_t>(bmp::Stride24(w_)) * h_, 0);
    for (int y = 0; y < h_; y++)
      for (int x = 0; x < w_; x++) {
        const Rgb& p = px_[static_cast<size_t>(y) * w_ + x];
        uint8_t c[3] = {Byte(p.r), Byte(p.g), Byte(p.b)};
        if (!keepBlack && c[0] < 12 && c[1] < 12 && c[2] < 16) c[0] = 12, c[1] = 12, c[2] = 16;
        uint8_t* out = &rows[static_cast<size_t>(y) * bmp::Stride24(w_) + x * 3];
        out[0] = c[0];
        out[1] = c[1];
        out[2] = c[2];
      }
    return bmp::Encode24(w_, h_, rows);
  }

 private:
  static uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255)); }
  int w_, h_;
  std::vector<Rgb> px_;
};

uint32_t Hash(uint32_t x, uint32_t y, uint32_t s) {
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ s * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}
float Hash01(uint32_t x, uint32_t y, uint32_t s) { return (Hash(x, y, s) & 0xffffff) / 16777216.0f; }

// Smooth value noise in 0..1 that tiles over `period` pixels (a multiple of cell).
float Noise(float x, float y, int cell, int period, uint32_t randomSeed) {
  int n = period / cell;
  float fx = x / cell, fy = y / cell;
  int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  float tx = Smooth(fx - ix), ty = Smooth(fy - iy);
  auto v = [&](int i, int j) {
    return Hash01(static_cast<uint32_t>(((i % n) + n) % n), static_cast<uint32_t>(((j % n) + n) % n), randomSeed);
  };
  float a = v(ix, iy) + (v(ix + 1, iy) - v(ix, iy)) * tx;
  float b = v(ix, iy + 1) + (v(ix + 1, iy + 1) - v(ix, iy + 1)) * tx;
  return a + (b - a) * ty;
}

// Octaves of noise, 0..1, tiling over period.
float Fractal(float x, float y, int cell, int period, int octaves, uint32_t randomSeed) {
  float sum = 0, weight = 1, total = 0;
  for (int o = 0; o < octaves && cell >= 1; o++, cell /= 2, weight *= 0.5f) {
    sum += Noise(x, y, cell, period, randomSeed + o) * weight;
    total += weight;
  }
  return sum / total;
}

// Distance from v to the nearest multiple of step (0..step/2).
float ToGrid(float v, float step) {
  float m = std::fmod(v, step);
  if (m < 0) m += step;
  return std::min(m, step - m);
}

// Square floor tiles, 2 x 2 to the picture, with bevelled edges and grout.
Pic Tiles() {
  Pic p(128, 128, Grey(0.8f));
  p.Each([&](int x, int y, Rgb& c) {
    float tx = x % 64 + 0.5f, ty = y % 64 + 0.5f;
    float grain = Fractal(x, y, 16, 128, 3, 11) * 0.08f - 0.04f;
    int tile = (x / 64) + 2 * (y / 64);
    float base = 0.76f + (tile == 0 || tile == 3 ? 0.03f : -0.02f) + grain;
    float edge = std::min(std::min(tx, 64 - tx), std::min(ty, 64 - ty));
    if (edge < 1.5f) base = 0.5f;  // grout
    else if (edge < 4.5f) base += (tx < ty ? 0.06f : -0.06f) * (tx + ty < 64 ? 1 : -1);  // bevel
    c = Grey(base);
  });
  return p;
}

// Floor plates with a raised diamond tread and a seam round the plate.
Pic Plate() {
  Pic p(128, 128, Grey(0.6f));
  p.Each([&](int x, int y, Rgb& c) {
    float grain = Fractal(x, y, 32, 128, 3, 21) * 0.1f - 0.05f;
    float v = 0.62f + grain;
    // Tread: short raised bars on a 16-pixel lattice, alternating direction.
    int cx = x / 16, cy = y / 16;
    float lx = x % 16 - 7.5f, ly = y % 16 - 7.5f;
    float along = (cx + cy) % 2 ? (lx + ly) : (lx - ly), across = (cx + cy) % 2 ? (lx - ly) : (lx + ly);
    if (std::fabs(along) < 7 && std::fabs(across) < 2.2f) v += across > 0 ? 0.12f : 0.04f;
    float edge = std::min(ToGrid(x + 0.5f, 128), ToGrid(y + 0.5f, 128));
    if (edge < 1.5f) v = 0.38f;
    else if (edge < 3) v += 0.08f;
    c = Grey(v);
  });
  return p;
}

// Wall panels: a dark kick plate at the bottom, seams, rivets, a light band on top.
Pic Panel() {
  Pic p(64, 64, Grey(0.7f));
  p.Each([&](int x, int y, Rgb& c) {
    float v = 0.72f + Fractal(x, y, 16, 64, 2, 31) * 0.08f;
    if (y < 14) v = 0.45f + Fractal(x, y, 8, 64, 2, 32) * 0.06f;  // kick plate
    if (y == 14 || y == 15) v = 0.3f;
    if (y > 55) v = 0.86f;  // top band
    if (x == 0 || x == 63) v = 0.35f;  // seam
    if (x == 1) v = 0.82f;
    for (int ry : {22, 50})
      for (int rx : {6, 58}) {
        float d = std::hypot(x - rx + 0.5f, y - ry + 0.5f);
        if (d < 2.5f) v = 0.9f - d * 0.12f;
      }
    c = Grey(v);
  });
  return p;
}

// Yellow and near-black diagonal warning stripes.
Pic Hazard() {
  Pic p(64, 64, Grey(0.1f));
  Rgb yellow{0.96f, 0.74f, 0.1f}, dark{0.09f, 0.09f, 0.1f};
  p.Each([&](int x, int y, Rgb& c) {
    float t = std::fmod(x + y + 0.5f, 32.0f);
    float wear = Fractal(x, y, 8, 64, 2, 41);
    c = t < 16 ? Times(yellow, 0.85f + wear * 0.15f) : Times(dark, 0.8f + wear * 0.4f);
  });
  return p;
}

Pic Grass() {
  Pic p(128, 128, {0.3f, 0.5f, 0.2f});
  p.Each([&](int x, int y, Rgb& c) {
    float n = Fractal(x, y, 32, 128, 4, 51);
    float blade = Hash01(x, y, 52);
    Rgb lo{0.18f, 0.36f, 0.12f}, hi{0.42f, 0.62f, 0.24f};
    c = Mix(lo, hi, Clamp01(n * 1.2f - 0.1f + (blade > 0.85f ? 0.2f : 0)));
  });
  return p;
}

Pic Water() {
  Pic p(128, 128, {0.1f, 0.3f, 0.5f});
  p.Each([&](int x, int y, Rgb& c) {
    float n = Fractal(x, y, 32, 128, 3, 61);
    float wave = 0.5f + 0.5f * std::sin((y / 128.0f) * 2 * kPi * 4 + n * 5);
    Rgb deep{0.08f, 0.24f, 0.42f}, light{0.3f, 0.56f, 0.72f};
    float crest = wave > 0.93f ? (wave - 0.93f) * 6 : 0;
    c = Mix(Mix(deep, light, wave * 0.6f), Grey(0.9f), crest);
  });
  return p;
}

// Dark crust with glowing cracks along the ridges of two noise fields.
Pic Lava() {
  Pic p(128, 128, {0.3f, 0.08f, 0.04f});
  p.Each([&](int x, int y, Rgb& c) {
    float a = Fractal(x, y, 32, 128, 3, 71), b = Fractal(x, y, 16, 128, 2, 72);
    float crack = std::max(1 - std::fabs(a - 0.5f) * 14, 1 - std::fabs(b - 0.5f) * 18);
    crack = Clamp01(crack);
    Rgb crust = Mix(Rgb{0.22f, 0.07f, 0.05f}, Rgb{0.36f, 0.12f, 0.06f}, Fractal(x, y, 8, 128, 2, 73));
    Rgb glow = Mix(Rgb{1.0f, 0.35f, 0.05f}, Rgb{1.0f, 0.85f, 0.35f}, crack * crack);
    c = Mix(crust, glow, crack);
  });
  return p;
}

// Bright lines round the picture's edge with a soft glow on a dark field.
Pic Grid() {
  Pic p(128, 128, Grey(0.08f));
  p.Each([&](int x, int y, Rgb& c) {
    float d = std::min(ToGrid(x + 0.5f, 128), ToGrid(y + 0.5f, 128));
    float fine = std::min(ToGrid(x + 0.5f, 32), ToGrid(y + 0.5f, 32));
    float v = 0.07f + Fractal(x, y, 32, 128, 2, 81) * 0.03f;
    v += 0.25f * std::exp(-fine * fine / 1.2f);
    v += 0.9f * std::exp(-d * d / 3.0f) + 0.15f * std::exp(-d / 6.0f);
    c = Grey(v);
  });
  return p;
}

// Corrugated container sides: ridges, top and bottom rails, and rust streaks.
Pic Container() {
  Pic p(128, 128, Grey(0.6f));
  p.Each([&](int x, int y, Rgb& c) {
    float ridge = 0.5f + 0.5f * std::sin((x + 0.5f) / 128.0f * 2 * kPi * 8);
    float v = 0.5f + ridge * 0.3f;
    float streak = Fractal(x, 0, 8, 128, 2, 91) * 0.7f + Fractal(x, y, 32, 128, 2, 92) * 0.3f;
    v *= 0.85f + streak * 0.2f;
    if (y < 8 || y > 119) v = 0.45f + (y == 8 || y == 119 ? 0.25f : 0);
    c = Grey(v);
  });
  return p;
}

Pic Concrete() {
  Pic p(128, 128, Grey(0.7f));
  p.Each([&](int x, int y, Rgb& c) {
    float v = 0.62f + Fractal(x, y, 32, 128, 4, 101) * 0.18f;
    if (Hash01(x, y, 102) > 0.97f) v -= 0.1f;
    if (ToGrid(y + 0.5f, 64) < 1) v -= 0.12f;  // formwork joints
    c = Grey(v);
  });
  return p;
}

// Chevrons pointing along +u on a dark band; scrolled along u they run that way.
Pic Chevron() {
  Pic p(64, 64, Grey(0.12f));
  p.Each([&](int x, int y, Rgb& c) {
    float fy = std::fabs(y + 0.5f - 32);
    float t = std::fmod(x + 0.5f + fy * 0.8f, 32.0f);
    float v = (t > 4 && t < 16 && fy < 24) ? 0.95f : 0.12f;
    if (y < 4 || y > 59) v = 0.5f;
    c = Grey(v);
  });
  return p;
}

// A building's face: rows of windows, most of them lit.
Pic Windows() {
  Pic p(64, 64, Grey(0.15f));
  p.Each([&](int x, int y, Rgb& c) {
    int wx = x / 8, wy = y / 8, lx = x % 8, ly = y % 8;
    bool glass = lx >= 2 && lx <= 6 && ly >= 2 && ly <= 6;
    float lit = Hash01(wx, wy, 111);
    float v = 0.16f + Fractal(x, y, 16, 64, 2, 112) * 0.04f;
    if (glass) v = lit > 0.3f ? 0.75f + lit * 0.25f : 0.25f;
    c = Grey(v);
  });
  return p;
}

Pic Rock() {
  Pic p(128, 128, Grey(0.5f));
  p.Each([&](int x, int y, Rgb& c) {
    float n = Fractal(x, y, 64, 128, 5, 121);
    float strata = 0.5f + 0.5f * std::sin((y + n * 40) / 128.0f * 2 * kPi * 3);
    c = Grey(0.42f + n * 0.3f + strata * 0.08f);
  });
  return p;
}

// A round glow for additive sprites: bright in the middle, fading to black
// (which adds nothing) well inside the picture's edge.
Pic Glow() {
  Pic p(64, 64, Grey(0));
  p.Each([&](int x, int y, Rgb& c) {
    float r = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 30;
    float v = r >= 1 ? 0 : (1 - r) * (1 - r);
    v = v * 0.8f + (r < 0.25f ? (0.25f - r) * 0.8f : 0);
    c = Grey(v < 1.0f / 255 ? 0 : v);
  });
  return p;
}

}  // namespace

void StageTextures(const Out& out) {
  out.Write("tex/st_tiles.bmp", Tiles().Bmp());
  out.Write("tex/st_plate.bmp", Plate().Bmp());
  out.Write("tex/st_panel.bmp", Panel().Bmp());
  out.Write("tex/st_hazard.bmp", Hazard().Bmp());
  out.Write("tex/st_grass.bmp", Grass().Bmp());
  out.Write("tex/st_water.bmp", Water().Bmp());
  out.Write("tex/st_lava.bmp", Lava().Bmp());
  out.Write("tex/st_grid.bmp", Grid().Bmp());
  out.Write("tex/st_container.bmp", Container().Bmp());
  out.Write("tex/st_concrete.bmp", Concrete().Bmp());
  out.Write("tex/st_chevron.bmp", Chevron().Bmp());
  out.Write("tex/st_windows.bmp", Windows().Bmp());
  out.Write("tex/st_rock.bmp", Rock().Bmp());
  out.Write("tex/st_glow.bmp", Glow().Bmp(true));
}

}  // namespace bake
