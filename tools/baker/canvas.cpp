// The baker's raster: masks, painting and the silhouetted 24-bit BMP output.
#include "tools/baker/canvas.h"

#include "render/bmp.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>


namespace canvas {

namespace {

// The dimmest light an additive picture keeps.
constexpr uint8_t kFaintest = 4;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Rounds to nearest, so 254.6 gives 255. The clamp comes before the cast, which would otherwise
// wrap 256 round to 0.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 255.0f))); }

// A small integer hash: the same inputs give the same value everywhere.
uint32_t Hash(uint32_t x, uint32_t y, uint32_t s) {
  // Unsigned arithmetic wraps by definition, so the overflowing products are the same on every
  // platform.
  uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ s * 0xcb1ab31fu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return h;
}

// Applies f pixel by pixel. The result takes a's size, so whatever b has beyond that is dropped.
template <typename F>
Mask Combine(const Mask& a, const Mask& b, F f) {
  Mask out(a.width, a.height);
  for (int y = 0; y < a.height; y++)
    for (int x = 0; x < a.width; x++) out(x, y) = f(a.At(x, y), b.At(x, y));
  return out;
}

// One box blur pass along x (horizontal) or y; outside the mask is empty.
Mask BoxPass(const Mask& m, int r, bool horizontal) {
  Mask out(m.width, m.height);
  const int n = horizontal ? m.width : m.height;
  const int lines = horizontal ? m.height : m.width;
  // The divisor is the full window even at the borders, so a mask touching the edge fades there.
  const float norm = 1.0f / static_cast<float>(2 * r + 1);
  for (int line = 0; line < lines; line++) {
    auto at = [&](int i) { return horizontal ? m.At(i, line) : m.At(line, i); };
    // A running sum makes the cost of a line independent of r. It starts as the window around
    // pixel 0, from -r to r.
    float sum = 0;
    for (int i = -r; i <= r; i++) sum += at(i);
    for (int i = 0; i < n; i++) {
      if (horizontal) out(i, line) = sum * norm;
      else out(line, i) = sum * norm;
      // Slides the window to pixel i + 1. With r = 1 and i = 0 it held -1, 0, 1; it gains 2 and
      // loses -1.
      sum += at(i + r + 1) - at(i - r);
    }
  }
  return out;
}

}  // namespace

// Clamps t, so the result never leaves the span between a and b. Channel 200 toward 100 at t =
// 0.25 gives 175.
Rgb Mix(Rgb a, Rgb b, float t) {
  t = Clamp01(t);
  return {Byte(a.r + (b.r - a.r) * t), Byte(a.g + (b.g - a.g) * t), Byte(a.b + (b.b - a.b) * t)};
}

// Up to 1 the factor darkens toward black; above 1 the excess mixes toward white, so 2 and more is
// pure white. Channel 100 at 1.5 becomes 177.5, rounded to 178.
Rgb Shade(Rgb c, float f) {
  if (f <= 1) return {Byte(c.r * f), Byte(c.g * f), Byte(c.b * f)};
  return Mix(c, Rgb{255, 255, 255}, f - 1);
}

// Stops must be in ascending order of position; t outside them takes the nearest end's colour. Two
// stops at one position make a hard edge: t exactly there takes the first one's colour, and
// anything beyond blends onward from the second.
Rgb At(const Ramp& ramp, float t) {
  if (ramp.empty()) return kClear;
  if (t <= ramp.front().at) return ramp.front().color;
  for (size_t i = 1; i < ramp.size(); i++)
    if (t <= ramp[i].at) {
      float span = ramp[i].at - ramp[i - 1].at;
      return Mix(ramp[i - 1].color, ramp[i].color, span > 0 ? (t - ramp[i - 1].at) / span : 1);
    }
  return ramp.back().color;
}

bool Mask::Empty() const {
  return std::all_of(a.begin(), a.end(), [](float v) { return v <= 0; });
}

// Coverage comes from the signed distance d to the outline, negative inside. A pixel whose centre
// lies on the outline gets 0.5, and the edge fades over one pixel. With square corners and x1 =
// 10, pixel 9 has d = -0.5 and is full, pixel 10 has d = 0.5 and is empty.
Mask RoundRect(int w, int h, float x0, float y0, float x1, float y1, float radius) {
  Mask m(w, h);
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // Capping the radius at half of each side keeps hx and hy from going negative; an oversized
  // radius gives a pill or a circle.
  const float r = std::min({radius, (x1 - x0) / 2, (y1 - y0) / 2});
  const float hx = (x1 - x0) / 2 - r, hy = (y1 - y0) / 2 - r;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      float qx = std::fabs(x + 0.5f - cx) - hx, qy = std::fabs(y + 0.5f - cy) - hy;
      float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      float d = outside + std::min(std::max(qx, qy), 0.0f) - r;
      m(x, y) = Clamp01(0.5f - d);
    }
  return m;
}

// The distance is exact only for a circle. On an ellipse the edge softens along the longer axis:
// with radii 20 and 10 it fades over two pixels there and one along the shorter. Both radii
// divide, so they must be above zero.
Mask Ellipse(int w, int h, float cx, float cy, float rx, float ry) {
  Mask m(w, h);
  const float rmin = std::min(rx, ry);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      float nx = (x + 0.5f - cx) / rx, ny = (y + 0.5f - cy) / ry;
      float d = (std::sqrt(nx * nx + ny * ny) - 1) * rmin;
      m(x, y) = Clamp01(0.5f - d);
    }
  return m;
}

// Takes x, y pairs and closes the outline from the last point to the first. Fewer than three
// points give an empty mask.
Mask Polygon(int w, int h, const std::vector<float>& xy) {
  Mask m(w, h);
  const size_t n = xy.size() / 2;
  if (n < 3) return m;
  float minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
  for (size_t i = 0; i < n; i++) {
    minX = std::min(minX, xy[2 * i]);
    maxX = std::max(maxX, xy[2 * i]);
    minY = std::min(minY, xy[2 * i + 1]);
    maxY = std::max(maxY, xy[2 * i + 1]);
  }
  // Only pixels in the outline's bounding box, cut to the mask, are sampled; the rest stay as the
  // mask began.
  const int bx0 = std::max(0, static_cast<int>(std::floor(minX))), bx1 = std::min(w - 1, static_cast<int>(maxX));
  const int by0 = std::max(0, static_cast<int>(std::floor(minY))), by1 = std::min(h - 1, static_cast<int>(maxY));
  for (int y = by0; y <= by1; y++)
    for (int x = bx0; x <= bx1; x++) {
      int inside = 0;
      // Sixteen samples a pixel, at 1/8, 3/8, 5/8 and 7/8 each way, give the soft edge.
      for (int sy = 0; sy < 4; sy++)
        for (int sx = 0; sx < 4; sx++) {
          const float px = x + (sx + 0.5f) / 4, py = y + (sy + 0.5f) / 4;
          int winding = 0;
          for (size_t i = 0; i < n; i++) {
            const float ax = xy[2 * i], ay = xy[2 * i + 1];
            const float bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
            // The half-open test counts a vertex shared by two edges once when the outline passes
            // through it. It also skips horizontal edges, so by - ay below is never zero.
            if ((ay <= py) != (by <= py)) {
              const float cross = ax + (py - ay) / (by - ay) * (bx - ax);
              // Only crossings to the right of the sample count, signed by the edge's direction.
              if (px < cross) winding += by > ay ? 1 : -1;
            }
          }
          // Any non-zero winding is inside, so an outline that overlaps itself in the same
          // direction stays filled where an even-odd rule would leave a hole.
          inside += winding != 0;
        }
      m(x, y) = inside / 16.0f;
    }
  return m;
}

Mask Line(int w, int h, float x0, float y0, float x1, float y1, float width) {
  Mask m(w, h);
  const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const float px = x + 0.5f - x0, py = y + 0.5f - y0;
      // Limiting t to the segment gives round ends. A segment of no length has t = 0 and draws a
      // dot.
      const float t = len2 > 0 ? Clamp01((px * dx + py * dy) / len2) : 0;
      const float d = std::hypot(px - t * dx, py - t * dy);
      // With width 3 coverage is full up to 1 pixel from the segment and gone at 2.
      m(x, y) = Clamp01(width / 2 + 0.5f - d);
    }
  return m;
}

// Taking the larger value rather than the sum keeps shared soft edges from thickening: 0.5 with
// 0.5 stays 0.5.
Mask Union(const Mask& a, const Mask& b) { return Combine(a, b, [](float p, float q) { return std::max(p, q); }); }
Mask Intersect(const Mask& a, const Mask& b) { return Combine(a, b, [](float p, float q) { return p * q; }); }
Mask Subtract(const Mask& a, const Mask& b) { return Combine(a, b, [](float p, float q) { return p * (1 - q); }); }

// Positive dx moves right and positive dy down. The size stays, so what is pushed over the border
// is lost.
Mask Shift(const Mask& m, int dx, int dy) {
  Mask out(m.width, m.height);
  for (int y = 0; y < m.height; y++)
    for (int x = 0; x < m.width; x++) out(x, y) = m.At(x - dx, y - dy);
  return out;
}

// Each pixel takes the strongest pen-weighted source around it. From radius 0.5 up the pen's
// centre weighs 1, so no pixel gets weaker.
Mask Grow(const Mask& m, float radius) {
  Mask out(m.width, m.height);
  // Rounding up is wide enough: the next offset out is at least radius + 1 away, where the pen's
  // weight is already 0.
  const int r = static_cast<int>(std::ceil(radius));
  // The pen: how much a source pixel at each offset covers the target.
  std::vector<float> pen;
  for (int dy = -r; dy <= r; dy++)
    for (int dx = -r; dx <= r; dx++) pen.push_back(Clamp01(radius + 0.5f - std::hypot(float(dx), float(dy))));
  for (int y = 0; y < m.height; y++)
    for (int x = 0; x < m.width; x++) {
      float best = 0;
      for (int dy = -r, k = 0; dy <= r; dy++)
        for (int dx = -r; dx <= r; dx++, k++) {
          const float p = pen[k];
          // Mask values are at most 1, so a pen weight no larger than best cannot improve it.
          // Values above 1 would break this shortcut.
          if (p > best) best = std::max(best, m.At(x + dx, y + dy) * p);
        }
      out(x, y) = best;
    }
  return out;
}

// Three box blurs in a row come close to a Gaussian. The result spreads up to three times the
// radius, so radius 2 reaches 6 pixels.
Mask Blur(const Mask& m, int radius) {
  if (radius <= 0) return m;
  Mask out = m;
  for (int pass = 0; pass < 3; pass++) out = BoxPass(BoxPass(out, radius, true), radius, false);
  return out;
}

Mask Scale(const Mask& m, float f) {
  Mask out = m;
  for (float& v : out.a) v = Clamp01(v * f);
  return out;
}

// Stretches from..to onto 0..1: with 0.2 and 0.6, a value of 0.4 becomes 0.5. When to is not above
// from it is a hard step at from.
Mask Levels(const Mask& m, float from, float to) {
  Mask out = m;
  for (float& v : out.a) v = to > from ? Clamp01((v - from) / (to - from)) : (v >= from ? 1.0f : 0.0f);
  return out;
}

// Sums layers of smoothed lattice noise, each with half the cell and half the weight of the one
// before, and stops early once the cell falls below one pixel.
Mask Noise(int w, int h, float cell, int octaves, uint32_t randomSeed) {
  Mask out(w, h);
  float weight = 1, total = 0;
  for (int o = 0; o < octaves && cell >= 1; o++, cell /= 2, weight /= 2) {
    // A whole number of cells across, with lattice indices wrapped, makes the noise tile: with w =
    // 64 and cell = 16, column 4 reads column 0.
    const int gx = std::max(1, static_cast<int>(std::lround(w / cell)));
    const int gy = std::max(1, static_cast<int>(std::lround(h / cell)));
    auto lattice = [&](int ix, int iy) {
      return (Hash(static_cast<uint32_t>((ix % gx + gx) % gx), static_cast<uint32_t>((iy % gy + gy) % gy),
                   randomSeed * 31u + static_cast<uint32_t>(o)) & 0xFFFF) / 65535.0f;
    };
    for (int y = 0; y < h; y++)
      for (int x = 0; x < w; x++) {
        const float fx = (x + 0.5f) * gx / w, fy = (y + 0.5f) * gy / h;
        const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
        float tx = fx - ix, ty = fy - iy;
        // Easing the fraction flattens the slope at lattice points, which hides the grid's
        // creases.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        const float top = lattice(ix, iy) + (lattice(ix + 1, iy) - lattice(ix, iy)) * tx;
        const float bottom = lattice(ix, iy + 1) + (lattice(ix + 1, iy + 1) - lattice(ix, iy + 1)) * tx;
        out(x, y) += (top + (bottom - top) * ty) * weight;
      }
    total += weight;
  }
  // Dividing by the summed weights, 1.75 for three octaves, returns the values to 0..1. If no
  // octave ran, the mask stays blank and nothing is divided.
  if (total > 0)
    for (float& v : out.a) v /= total;
  return out;
}

Shader Solid(Rgb c) {
  return [c](int, int) { return c; };
}

// The lambda holds its own copy of the ramp, so the shader may outlive this call. With y0 above y1
// the ramp runs backwards; equal ends use t = 0.
Shader Vertical(float y0, float y1, Ramp ramp) {
  return [=](int, int y) { return At(ramp, y1 != y0 ? (y + 0.5f - y0) / (y1 - y0) : 0); };
}

Shader Horizontal(float x0, float x1, Ramp ramp) {
  return [=](int x, int) { return At(ramp, x1 != x0 ? (x + 0.5f - x0) / (x1 - x0) : 0); };
}

// Four floats a pixel: colour in 0..255, not multiplied by alpha, then alpha in 0..1. The canvas
// starts fully transparent.
Canvas::Canvas(int width, int height)
    : width_(width), height_(height), rgba_(static_cast<size_t>(width) * height * 4, 0.0f) {}

Canvas::Canvas(int width, int height, Rgb fill) : Canvas(width, height) {
  FillRect(0, 0, width, height, Solid(fill));
}

// Returns the stored colour whatever its alpha. Neither this nor Alpha checks bounds, so the
// caller must stay inside the canvas.
Rgb Canvas::Get(int x, int y) const {
  const float* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {Byte(p[0]), Byte(p[1]), Byte(p[2])};
}

float Canvas::Alpha(int x, int y) const { return rgba_[(static_cast<size_t>(y) * width_ + x) * 4 + 3]; }

// Replaces the pixel without blending; positions off the canvas are ignored.
void Canvas::Set(int x, int y, Rgb c, float alpha) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  float* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = Clamp01(alpha);
}

void Canvas::Paint(const Mask& m, Rgb c, float opacity) { Paint(m, Solid(c), opacity); }

void Canvas::Paint(const Mask& m, const Shader& shader, float opacity) {
  for (int y = 0; y < height_; y++)
    for (int x = 0; x < width_; x++) {
      const float s = Clamp01(m.At(x, y) * opacity);
      if (s <= 0) continue;
      const Rgb c = shader(x, y);
      float* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
      // Source-over blending on unmultiplied colour, hence the division by the new alpha, which is
      // at least s and so above zero. White at s = 0.5 over black at alpha 0.5 gives keep 0.25,
      // alpha 0.75 and channel 170.
      const float keep = p[3] * (1 - s), a = s + keep;
      p[0] = (c.r * s + p[0] * keep) / a;
      p[1] = (c.g * s + p[1] * keep) / a;
      p[2] = (c.b * s + p[2] * keep) / a;
      p[3] = a;
    }
}

void Canvas::Glow(const Mask& m, Rgb c, float strength) {
  for (int y = 0; y < height_; y++)
    for (int x = 0; x < width_; x++) {
      // Left unclamped, so a strength above 1 keeps adding light; only the alpha and the final
      // channels are limited.
      const float s = m.At(x, y) * strength;
      if (s <= 0) continue;
      float* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
      // Light adds up but alpha only rises to the stronger of the two. Channel 200 at s = 0.5 over
      // an opaque 100 gives 200; over an empty pixel it gives 200 at alpha 0.5.
      const float a = std::max(p[3], Clamp01(s));
      p[0] = std::min(255.0f, (p[0] * p[3] + c.r * s) / a);
      p[1] = std::min(255.0f, (p[1] * p[3] + c.g * s) / a);
      p[2] = std::min(255.0f, (p[2] * p[3] + c.b * s) / a);
      p[3] = a;
    }
}

// Cut to the canvas. The shader gets canvas coordinates, not ones relative to the rectangle.
void Canvas::FillRect(int x, int y, int w, int h, const Shader& shader) {
  for (int py = std::max(0, y); py < std::min(height_, y + h); py++)
    for (int px = std::max(0, x); px < std::min(width_, x + w); px++) Set(px, py, shader(px, py));
}

// Multiplies colour by a factor running from lo where the field is 0 to hi where it is 1, and
// leaves alpha alone. With 0.8 and 1.2, a field of 0.5 changes nothing.
void Canvas::Modulate(const Mask& field, float lo, float hi) {
  for (int y = 0; y < height_; y++)
    for (int x = 0; x < width_; x++) {
      const float f = lo + (hi - lo) * field.At(x, y);
      float* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
      for (int k = 0; k < 3; k++) p[k] = std::clamp(p[k] * f, 0.0f, 255.0f);
    }
}

// Same blend as Paint, with the source pixel's own alpha as the strength. The offset may be
// negative; parts off this canvas are skipped.
void Canvas::Blit(const Canvas& src, int x, int y) {
  for (int sy = 0; sy < src.height_; sy++)
    for (int sx = 0; sx < src.width_; sx++) {
      const int dx = x + sx, dy = y + sy;
      if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
      const float* q = &src.rgba_[(static_cast<size_t>(sy) * src.width_ + sx) * 4];
      const float s = q[3];
      if (s <= 0) continue;
      float* p = &rgba_[(static_cast<size_t>(dy) * width_ + dx) * 4];
      const float keep = p[3] * (1 - s), a = s + keep;
      for (int k = 0; k < 3; k++) p[k] = (q[k] * s + p[k] * keep) / a;
      p[3] = a;
    }
}

Mask Canvas::Coverage() const {
  Mask m(width_, height_);
  for (size_t i = 0; i < m.a.size(); i++) m.a[i] = rgba_[i * 4 + 3];
  return m;
}

std::vector<Rgb> Canvas::Flatten(float threshold, Rgb backdrop) const {
  std::vector<Rgb> out(static_cast<size_t>(width_) * height_, kClear);
  for (size_t i = 0; i < out.size(); i++) {
    const float* p = &rgba_[i * 4];
    const float a = p[3];
    // The first test keeps empty pixels clear even with a threshold of 0.
    if (a <= 0 || a < threshold) continue;
    Rgb c{Byte(p[0] * a + backdrop.r * (1 - a)), Byte(p[1] * a + backdrop.g * (1 - a)),
          Byte(p[2] * a + backdrop.b * (1 - a))};
    // Runs after rounding, so a covered pixel that merely rounds to 0, 0, 0 is replaced too, while
    // 1, 0, 0 stays.
    if (c.r == 0 && c.g == 0 && c.b == 0) c = kNearBlack;
    out[i] = c;
  }
  return out;
}

std::vector<Rgb> Canvas::FlattenAdditive() const {
  std::vector<Rgb> out(static_cast<size_t>(width_) * height_, kClear);
  for (size_t i = 0; i < out.size(); i++) {
    const float* p = &rgba_[i * 4];
    // Colour is scaled by alpha with no backdrop, because black adds nothing. Channel 200 at alpha
    // 0.015 comes to 3 and is dropped below; at 0.02 it is 4 and stays.
    const Rgb c{Byte(p[0] * p[3]), Byte(p[1] * p[3]), Byte(p[2] * p[3])};
    // The faint tail of a glow would show the picture's rectangle.
    if (std::max({c.r, c.g, c.b}) >= kFaintest) out[i] = c;
  }
  return out;
}

std::string Canvas::Bmp24(float threshold, Rgb backdrop) const { return Encode(Flatten(threshold, backdrop)); }

std::string Canvas::AdditiveBmp24() const { return Encode(FlattenAdditive()); }

std::string Canvas::Encode(const std::vector<Rgb>& flat) const {
  // The game reads rows unpadded, which is right only for such widths.
  if (width_ <= 0 || height_ <= 0 || width_ % 4 != 0)
    throw std::runtime_error("a picture's width must be a positive multiple of 4, not " + std::to_string(width_));
  // The rounding adds nothing for the widths let through above: 64 pixels make 192 bytes.
  const int stride = (width_ * 3 + 3) / 4 * 4;
  std::vector<uint8_t> rows(static_cast<size_t>(stride) * height_, 0);
  for (int y = 0; y < height_; y++) {
    uint8_t* row = &rows[static_cast<size_t>(height_ - 1 - y) * stride];  // bottom row first
    for (int x = 0; x < width_; x++) {
      const Rgb c = flat[static_cast<size_t>(y) * width_ + x];
      row[x * 3 + 0] = c.r;
      row[x * 3 + 1] = c.g;
      row[x * 3 + 2] = c.b;
    }
  }
  return bmp::Encode24(width_, height_, rows);
}

std::string GreyBmp8(int width, int height, const std::vector<uint8_t>& values) {
  // The signs are checked before the size, so the casts to size_t never see a negative number.
  if (width <= 0 || height <= 0 || width % 4 != 0 || values.size() != static_cast<size_t>(width) * height)
    throw std::runtime_error("a grey picture needs a width that is a multiple of 4 and one value a pixel");
  std::vector<uint8_t> palette(768);
  // Three equal bytes an entry, entry 0 black to entry 255 white, so each pixel's index is its
  // brightness.
  for (int i = 0; i < 768; i++) palette[i] = static_cast<uint8_t>(i / 3);
  std::vector<uint8_t> rows(values.size());
  // The values come top row first and are stored bottom row first, as in Encode. A width that is a
  // multiple of 4 needs no padding at one byte a pixel.
  for (int y = 0; y < height; y++)
    std::copy_n(values.begin() + static_cast<ptrdiff_t>(y) * width, width,
                rows.begin() + static_cast<ptrdiff_t>(height - 1 - y) * width);
  return bmp::Encode8(width, height, palette, rows);
}

}  // namespace canvas
