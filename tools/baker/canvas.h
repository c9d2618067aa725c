// The baker's raster: coverage masks (shapes, grown outlines, blurred glows,
// value noise) and an RGBA canvas they are painted onto with solid colours
// or gradients, written out as a 24-bit BMP the game reads. Coordinates are
// pixels from the TOP-LEFT corner, y growing downward, pixel centres at +0.5.
//
// The game's pictures have no alpha channel: pure black (0, 0, 0) is the
// see-through colour and every other colour is opaque. Bmp24 therefore turns
// the canvas into a silhouette: pixels below a coverage threshold become pure
// black, the rest are blended toward a dark backdrop colour (never toward
// black), and an opaque pixel that would come out pure black is lifted just
// above it. Give a silhouette a dark outline (Grow) so its edge looks clean.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace canvas {

// A colour, 0..255 per channel.
struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
};

// The colour the game would take for see-through, and the darkest colour
// that is still drawn.
inline constexpr Rgb kClear{0, 0, 0};
inline constexpr Rgb kNearBlack{8, 8, 12};

// Channel-wise mix: t = 0 gives a, t = 1 gives b.
Rgb Mix(Rgb a, Rgb b, float t);
// The colour scaled toward black (f < 1) or toward white (f > 1: f - 1 of the way).
Rgb Shade(Rgb c, float f);

// A colour ramp: stops at positions 0..1, in ascending order.
struct Stop {
  float at;
  Rgb color;
};
using Ramp = std::vector<Stop>;
Rgb At(const Ramp& ramp, float t);

// Coverage per pixel, 0 (empty) .. 1 (full).
struct Mask {
  int width = 0, height = 0;
  std::vector<float> a;

  Mask() = default;
  Mask(int w, int h) : width(w), height(h), a(static_cast<size_t>(w) * h, 0.0f) {}
  float At(int x, int y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : a[static_cast<size_t>(y) * width + x];
  }
  float& operator()(int x, int y) { return a[static_cast<size_t>(y) * width + x]; }
  bool Empty() const;
};

// Shapes, anti-aliased, in a w x h mask.
// Rectangle from (x0, y0) to (x1, y1) with corners rounded by radius.
Mask RoundRect(int w, int h, float x0, float y0, float x1, float y1, float radius);
// Ellipse centred at (cx, cy) with radii rx, ry.
Mask Ellipse(int w, int h, float cx, float cy, float rx, float ry);
// A closed polygon (x, y pairs), filled by the non-zero rule, 4 x 4 samples a pixel.
Mask Polygon(int w, int h, const std::vector<float>& xy);
// A straight stroke of the given width from (x0, y0) to (x1, y1), round ends.
Mask Line(int w, int h, float x0, float y0, float x1, float y1, float width);

// Operations on masks (the results have the size of the first argument).
Mask Union(const Mask& a, const Mask& b);      // max
Mask Intersect(const Mask& a, const Mask& b);  // product
Mask Subtract(const Mask& a, const Mask& b);   // a * (1 - b)
Mask Shift(const Mask& m, int dx, int dy);
// The mask widened by radius pixels in every direction (a round pen): the
// shape of an outline drawn around it.
Mask Grow(const Mask& m, float radius);
// A soft copy: three box blurs of the given radius (about a Gaussian).
Mask Blur(const Mask& m, int radius);
// Every value times f, clamped to 1.
Mask Scale(const Mask& m, float f);
// The area where the mask is at least `from` and its pixels above `to` full:
// a clean ramp between the two, e.g. to harden a blurred glow.
Mask Levels(const Mask& m, float from, float to);

// Value noise in 0..1, smooth at the given cell size in pixels, summed over
// octaves (each half the cell, half the weight). The same random seed always
// gives the same field; it tiles when the size is a multiple of the cell.
Mask Noise(int w, int h, float cell, int octaves, uint32_t randomSeed);

// The colour a paint gives at a pixel.
using Shader = std::function<Rgb(int x, int y)>;
Shader Solid(Rgb c);
// A ramp running from y0 (t = 0) down to y1 (t = 1), flat beyond.
Shader Vertical(float y0, float y1, Ramp ramp);
// A ramp running from x0 (t = 0) right to x1 (t = 1), flat beyond.
Shader Horizontal(float x0, float x1, Ramp ramp);

class Canvas {
 public:
  // A fully transparent canvas.
  Canvas(int width, int height);
  // A fully opaque canvas of one colour (a texture).
  Canvas(int width, int height, Rgb fill);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // The straight colour and coverage of a pixel.
  Rgb Get(int x, int y) const;
  float Alpha(int x, int y) const;
  void Set(int x, int y, Rgb c, float alpha = 1.0f);

  // Paints colour over the canvas where the mask covers it, times opacity.
  void Paint(const Mask& m, Rgb c, float opacity = 1.0f);
  void Paint(const Mask& m, const Shader& shader, float opacity = 1.0f);
  // Adds light: colour * mask * strength is added to the colour and the
  // coverage grows to at least the mask's (a glow).
  void Glow(const Mask& m, Rgb c, float strength = 1.0f);
  // Opaque rectangle, x/y/w/h in whole pixels, clipped to the canvas.
  void FillRect(int x, int y, int w, int h, const Shader& shader);
  // Multiplies the colour by lo + (hi - lo) * field where the field is given
  // (grain, dirt, brushed metal).
  void Modulate(const Mask& field, float lo, float hi);
  // Another canvas painted over this one with its top-left at (x, y).
  void Blit(const Canvas& src, int x, int y);
  // The coverage of the canvas as a mask.
  Mask Coverage() const;

  // The picture as a 24-bit BMP, silhouetted as described above: coverage
  // below threshold is see-through, the rest is blended over backdrop.
  std::string Bmp24(float threshold = 0.5f, Rgb backdrop = kNearBlack) const;
  // A picture the game draws with additive blending (meters, counters, life
  // bars): black adds nothing there, so nothing is silhouetted; every pixel
  // is its colour times its coverage, and soft glows survive (their faintest
  // tail, below 4 of 255, is dropped so the picture's rectangle never shows).
  std::string AdditiveBmp24() const;
  // The pixels Bmp24 writes, RGB, top row first.
  std::vector<Rgb> Flatten(float threshold = 0.5f, Rgb backdrop = kNearBlack) const;
  // The pixels AdditiveBmp24 writes.
  std::vector<Rgb> FlattenAdditive() const;

 private:
  std::string Encode(const std::vector<Rgb>& flat) const;

  int width_, height_;
  std::vector<float> rgba_;  // straight colour 0..255, coverage 0..1
};

// An 8-bit greyscale BMP (palette entry i is (i, i, i)) from one value per
// pixel, top row first; the width must be a multiple of 4. Font sheets are
// such pictures, their values the letters' coverage.
std::string GreyBmp8(int width, int height, const std::vector<uint8_t>& values);

}  // namespace canvas
