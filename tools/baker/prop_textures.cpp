// The props' pictures in tex/: soft greyscale glows, rays, flame tongues,
// ring bands, light columns and motes for the additive effects (the effect's
// material gives the colour), a coloured fireball, and the traps' warning
// stripes. Every glow falls off to pure black, which the game takes as
// see-through; the faintest tail is cut to black as well, so a glow card
// never shows its rectangle (not even tinted by fog).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "render/bmp.h"
#include "tools/baker/prop_kit.h"

namespace props {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Rgb {
  float r, g, b;
};
Rgb Grey(float v) { return {v, v, v}; }

float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
float Smooth(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

// A picture from a function of (u, v) at pixel centres, v = 0 at the bottom
// row as the game maps it. Colours below 5 / 255 become pure black.
std::string Picture(int w, int h, const std::function<Rgb(float u, float v)>& f) {
  const int stride = bmp::Stride24(w);
  std::vector<uint8_t> rows(static_cast<size_t>(stride) * h, 0);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const Rgb c = f((x + 0.5f) / w, (y + 0.5f) / h);
      uint8_t* p = &rows[static_cast<size_t>(y) * stride + x * 3];
      const float top = std::max({c.r, c.g, c.b});
      if (top * 255 < 5) continue;
      p[0] = static_cast<uint8_t>(std::lround(Clamp01(c.r) * 255));
      p[1] = static_cast<uint8_t>(std::lround(Clamp01(c.g) * 255));
      p[2] = static_cast<uint8_t>(std::lround(Clamp01(c.b) * 255));
    }
  return bmp::Encode24(w, h, rows);
}

// Smooth value noise in 0..1 on a lattice of `cells` per side that wraps
// round, so the picture tiles; the same random seed gives the same field.
class Noise {
 public:
  Noise(int cells, uint32_t randomSeed) : cells_(cells), values_(static_cast<size_t>(cells) * cells) {
    uint32_t s = randomSeed;
    for (float& v : values_) {
      s = s * 1664525u + 1013904223u;
      v = static_cast<float>(s >> 8) / 16777216.0f;
    }
  }
  float At(float u, float v) const {
    const float x = u * cells_, y = v * cells_;
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = Smooth(0, 1, x - x0), fy = Smooth(0, 1, y - y0);
    auto cell = [&](int i, int j) {
      i = ((i % cells_) + cells_) % cells_;
      j = ((j % cells_) + cells_) % cells_;
      return values_[static_cast<size_t>(j) * cells_ + i];
    };
    const float a = cell(x0, y0) + (cell(x0 + 1, y0) - cell(x0, y0)) * fx;
    const float b = cell(x0, y0 + 1) + (cell(x0 + 1, y0 + 1) - cell(x0, y0 + 1)) * fx;
    return a + (b - a) * fy;
  }

 private:
  int cells_;
  std::vector<float> values_;
};

// Distance from the picture's centre, 1 at the middle of each edge.
float Radius(float u, float v) { return std::hypot(u * 2 - 1, v * 2 - 1); }

// The round glow: a hot centre and a long soft skirt, gone at the edge.
float GlowAt(float d) {
  const float f = Clamp01(1 - d);
  return 0.8f * f * f + 0.2f * std::pow(f, 10.0f);
}

Rgb Glow(float u, float v) { return Grey(GlowAt(Radius(u, v))); }

// A ray along one axis: thin, brightest at the centre, fading to the tip.
float Ray(float along, float across, float width) {
  const float fade = Clamp01(1 - std::fabs(along));
  return std::exp(-(across * across) / (width * width)) * fade * fade;
}

Rgb Star(float u, float v) {
  const float x = u * 2 - 1, y = v * 2 - 1;
  const float d = std::hypot(x, y);
  float i = 0.85f * std::pow(Clamp01(1 - d * 1.6f), 2.0f);
  i += 0.75f * Ray(x, y, 0.035f) + 0.75f * Ray(y, x, 0.035f);
  const float s = 0.70710678f;
  i += 0.3f * Ray((x + y) * s, (x - y) * s, 0.025f) * Clamp01(1 - d) + 0.3f * Ray((x - y) * s, (x + y) * s, 0.025f) * Clamp01(1 - d);
  return Grey(Clamp01(i) * Clamp01((1 - d) * 8));
}

// A flame tongue: widest a quarter of the way out, licked by noise, gone at
// the tip; faded in over the first few rows so the nozzle has no hard line.
Rgb Flame(float u, float v) {
  static const Noise licks(8, 0x5eedf1a3u);
  const float width = 0.92f * (v < 0.3f ? 0.45f + 0.55f * std::sin(v / 0.3f * kPi / 2) : std::pow((1 - v) / 0.7f, 0.8f));
  const float across = std::fabs(u * 2 - 1) / std::max(width, 0.001f);
  if (across >= 1) return Grey(0);
  const float body = std::pow(1 - across * across, 1.2f);
  const float along = std::pow(1 - v, 0.55f) * Smooth(0, 0.08f, v);
  const float flicker = 0.6f + 0.4f * licks.At(u * 0.5f, v * 2 - u * 0.25f);
  return Grey(body * along * flicker);
}

// A ring's band: a bright front near the outer edge, a soft wake inside,
// gently uneven round the ring so that a turning ring shows it turn.
Rgb RingBand(float u, float v) {
  static const Noise uneven(8, 0x0a17f00du);
  const float front = 0.78f;
  const float i = v < front ? std::pow(v / front, 2.5f) : std::pow(1 - (v - front) / (1 - front), 1.5f);
  return Grey(i * (0.75f + 0.25f * uneven.At(u, 0.5f)) * Smooth(0, 0.05f, v) * Smooth(1, 0.95f, v));
}

// The shock wave's band: the outer 2 of a ring band from 12.5 to 17.3
// (the inner part is too faint to show on a ring that large, and fills the
// screen as the wave passes the camera), faded in over its first rows.
Rgb WaveBand(float u, float v) {
  const Rgb c = RingBand(u, (2.8f + v * 2.0f) / 4.8f);
  const float in = Smooth(0, 0.15f, v);
  return {c.r * in, c.g * in, c.b * in};
}

// A light column on a card: soft across, a brighter core line, strongest at
// the foot and fading out toward the top.
Rgb Beam(float u, float v) {
  const float x = std::fabs(u * 2 - 1);
  const float across = 0.7f * std::pow(Clamp01(1 - x), 2.0f) + 0.3f * std::exp(-x * x / 0.01f);
  const float up = std::pow(1 - v, 1.4f) * Smooth(0, 0.03f, v);
  return Grey(across * up);
}

// Streaks rising round a tube: uneven vertical lines (wrapping round), each
// fading toward the top.
Rgb Streaks(float u, float v) {
  static const Noise lines(16, 0x57ea4b5u);
  const float lit = std::pow(lines.At(u, 0.0f), 2.0f);
  const float up = std::pow(1 - v, 1.2f) * Smooth(0, 0.04f, v);
  return Grey((0.25f + 0.75f * lit) * up);
}

// Scattered soft motes; the picture tiles both ways, so it can scroll.
Rgb Sparkle(float u, float v) {
  struct Mote {
    float u, v, r, b;
  };
  static const std::vector<Mote> motes = [] {
    std::vector<Mote> m;
    uint32_t s = 0x0badc0deu;
    auto next = [&] {
      s = s * 1664525u + 1013904223u;
      return static_cast<float>(s >> 8) / 16777216.0f;
    };
    for (int i = 0; i < 14; i++) {
      const float mu = next(), mv = next(), mr = 0.03f + 0.04f * next(), mb = 0.5f + 0.5f * next();
      m.push_back({mu, mv, mr, mb});
    }
    return m;
  }();
  float i = 0;
  for (const Mote& m : motes) {
    float du = std::fabs(u - m.u), dv = std::fabs(v - m.v);
    du = std::min(du, 1 - du);
    dv = std::min(dv, 1 - dv);
    const float f = Clamp01(1 - std::hypot(du, dv) / m.r);
    i = std::max(i, m.b * f * f);
  }
  return Grey(i);
}

// A billowing fireball: white-hot centre, orange body, dark red rim, with
// puffs of noise so that it is not a plain disc.
Rgb Fireball(float u, float v) {
  static const Noise puffs(6, 0xf1ebau);
  static const Noise detail(16, 0xb0b0u);
  const float x = u * 2 - 1, y = v * 2 - 1;
  const float angle = std::atan2(y, x) / (2 * kPi) + 0.5f;
  const float d = std::hypot(x, y) / (0.78f + 0.22f * puffs.At(angle, 0.3f));
  const float heat = Clamp01(1 - d) * (0.7f + 0.3f * detail.At(u, v)) * 1.25f;
  if (heat <= 0) return Grey(0);
  // Ramp: deep red, orange, yellow, near white.
  const Rgb stops[4] = {{0.45f, 0.05f, 0.0f}, {1.0f, 0.42f, 0.05f}, {1.0f, 0.8f, 0.25f}, {1.0f, 0.96f, 0.8f}};
  const float t = Clamp01(heat) * 3;
  const int k = std::min(2, static_cast<int>(t));
  const float f = t - k;
  const Rgb a = stops[k], b = stops[k + 1];
  const float fade = Smooth(0, 0.2f, heat);
  return {(a.r + (b.r - a.r) * f) * fade, (a.g + (b.g - a.g) * f) * fade, (a.b + (b.b - a.b) * f) * fade};
}

// A spark on one card: an orange streak, brightest at its middle, with a
// white-hot head three quarters of the way along (u from the tail to the
// head, v across). The head is a thin spindle, hotter toward its axis, so a
// spark needs no second part to show it.
Rgb SparkStreak(float u, float v) {
  const float x = u * 2 - 1, y = v * 2 - 1;
  const float edges = Smooth(0.97f, 0.8f, std::fabs(x)) * Smooth(0.92f, 0.7f, std::fabs(y));
  const float streak = GlowAt(std::hypot(x, 0.56f * y));
  // The spindle: from 0.21 to 0.98 of the length, widest (a third of the
  // card's half width) at 0.71.
  const float spindle = u < 0.71f ? Clamp01((u - 0.21f) / 0.5f) : Clamp01((0.98f - u) / 0.27f);
  const float width = 0.78f * spindle;
  const float head = width > 0 ? std::pow(Clamp01(1 - std::fabs(y) / width), 0.6f) : 0.0f;
  const Rgb warm{1.0f, 0.62f, 0.22f}, hot{1.2f, 0.9f, 0.44f};
  return {Clamp01((warm.r * streak + hot.r * head) * edges), Clamp01((warm.g * streak + hot.g * head) * edges),
          Clamp01((warm.b * streak + hot.b * head) * edges)};
}

// Yellow and black warning stripes, slanting, eight round the band; the black
// is lifted just above pure black so that it is never see-through.
Rgb Hazard(float u, float v) {
  const float t = std::fmod(u * 8 + v * 0.5f, 1.0f);
  const float edge = Smooth(0.46f, 0.54f, t) * (1 - Smooth(0.96f, 1.0f, t));
  const float rim = Smooth(0, 0.15f, v) * Smooth(1, 0.85f, v);
  const Rgb yellow{0.98f, 0.78f, 0.1f}, black{0.09f, 0.09f, 0.1f};
  const float k = edge * (0.6f + 0.4f * rim);
  return {black.r + (yellow.r - black.r) * k, black.g + (yellow.g - black.g) * k, black.b + (yellow.b - black.b) * k};
}

}  // namespace

void Textures(const bake::Out& out) {
  out.Write("tex/" + kGlowTex, Picture(64, 64, Glow));
  out.Write("tex/" + kStarTex, Picture(128, 128, Star));
  out.Write("tex/" + kFlameTex, Picture(32, 64, Flame));
  out.Write("tex/" + kRingTex, Picture(64, 32, RingBand));
  out.Write("tex/" + kBeamTex, Picture(32, 64, Beam));
  out.Write("tex/" + kStreakTex, Picture(64, 64, Streaks));
  out.Write("tex/" + kSparkleTex, Picture(64, 64, Sparkle));
  out.Write("tex/" + kFireballTex, Picture(64, 64, Fireball));
  out.Write("tex/" + kHazardTex, Picture(64, 16, Hazard));
  out.Write("tex/" + kWaveTex, Picture(64, 32, WaveBand));
  out.Write("tex/" + kSparkTex, Picture(64, 16, SparkStreak));
}

}  // namespace props
