// The vehicle workshop's solids, paint sheet and animation sheets.
#include "tools/baker/vehicle_kit.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace garage {

namespace {

// Builds vehicle meshes out of simple solids, together with the one texture they share. Nearly
// every solid becomes rings of points joined by Sides and ends in Tri, which picks one texel by
// paint and by how the face is lit, so the shading is baked into the texture coordinates. Plates
// reserve their own area of the sheet and record a painter that runs when TextureBytes draws the
// sheet. Paints must be added before the shapes that use them, and TextureBytes called after the
// last paint and plate. AnimSheet separately gathers keyed poses for a fixed list of parts.
constexpr float kPi = 3.14159265358979f;

// The paint sheet: 16 brightness steps of 4 pixels for up to 32 paints on the
// left, decals on the right.
constexpr int kSheetW = 256;
constexpr int kSheetH = 128;
constexpr int kCell = 4;
constexpr int kSteps = 16;
// The paint cells take the left 64 columns, which leaves 192 for decals.
constexpr int kPaletteW = kSteps * kCell;
constexpr int kMaxPaints = kSheetH / kCell;
constexpr float kDarkest = 0.3f;  // brightness of step 0; each step adds 1/15
constexpr canvas::Rgb kSheetBack{10, 10, 14};

// The soft light the sheet is painted with: from above, a little ahead and
// to the vehicle's left; and the direction gloss shines back along.
const Vector kLight = Vector{0.25f, 1.0f, 0.35f}.unit();
// Both directions have unit length, so a dot product with a unit normal is the cosine of the angle
// between them.
const Vector kSheen = Vector{0.1f, 1.0f, 0.7f}.unit();

// Runs from 0.3 at column 0 to 1.3 at column 15. PaletteUV does the reverse, so the two must
// change together.
float Step(int column) { return kDarkest + column / float(kSteps - 1); }

canvas::Rgb Lit(canvas::Rgb c, float s) {
  if (s <= 1) return canvas::Shade(c, s);
  // Brightness above 1 goes towards white instead of clipping: the top step of 1.3 mixes by 0.24.
  return canvas::Mix(c, {255, 255, 255}, std::min(1.0f, (s - 1) * 0.8f));
}

Vector Centre(const std::vector<Vector>& ring) {
  Vector c;
  for (const Vector& p : ring) c += p;
  return c * (1.0f / ring.size());
}

}  // namespace

// White and nearly all emission: the sheet's colours as painted, whatever the
// lamp adds on top.
Kit::Kit(const std::string& textureName) : shelfX_(kPaletteW) {
  mesh_.AddMaterial("paint", {0.35f, 0.35f, 0.35f, 1}, {0, 0, 0, 1}, {0.93f, 0.93f, 0.93f, 1}, 0, textureName);
}

int Kit::AddPaint(const Paint& paint) {
  // A paint's index is also its row on the sheet, so the limit is the number of rows. Paints are
  // only appended, which keeps the indices already handed out valid.
  if (static_cast<int>(paints_.size()) >= kMaxPaints) throw std::logic_error("garage: too many paints");
  paints_.push_back(paint);
  return static_cast<int>(paints_.size()) - 1;
}

void Kit::Part(const std::string& name, const std::string& parent, const Vector& location) {
  // The shape methods take no part argument, so call this before adding the shapes that belong to
  // the part.
  mesh_.BeginPart(name, "paint", parent, location);
}

float Kit::Light(const Vector& normal) {
  // Maps the cosine from -1..1 to 0..1 and squares it: a face towards the light gets 1, one
  // side-on 0.42 + 0.58 × 0.25 = 0.565, and one facing away still 0.42.
  float h = (vector::Dot(normal, kLight) + 1) * 0.5f;
  return 0.42f + 0.58f * h * h;
}

void Kit::PaletteUV(int paint, const Vector& normal, float* u, float* v) const {
  const Paint& p = paints_.at(static_cast<size_t>(paint));
  // A glowing paint has the same colour in every column, so any column would do and the normal is
  // ignored.
  int column = kSteps - 1;
  if (!p.glow) {
    float s = Light(normal) + p.gloss * 0.6f * std::pow(std::max(0.0f, vector::Dot(normal, kSheen)), 6.0f);
    // The nearest step: 0.565 gives 0.265 × 15 = 3.98, column 4. Full gloss seen along kSheen
    // reaches about 1.57 and is held at column 15. The coordinates below aim at the middle of the
    // cell, so filtering does not pick up its neighbours.
    column = std::clamp(static_cast<int>(std::lround((s - kDarkest) * (kSteps - 1))), 0, kSteps - 1);
  }
  *u = (column * kCell + kCell * 0.5f) / kSheetW;
  *v = 1 - (paint * kCell + kCell * 0.5f) / kSheetH;
}

void Kit::Tri(const Vector& a, const Vector& b, const Vector& c, const Vector& outward, int paint) {
  Vector n = vector::Cross(b - a, c - a);
  // Solids often produce collapsed triangles, for instance where a Hull section has no chamfer and
  // two points coincide. They have no direction to normalise, so they are dropped first.
  if (n.vsize() < 1e-5f) return;  // no area, nothing to see
  n = n.unit();
  // `outward` needs only the right general direction, not unit length, so callers need not care
  // which way round they list the corners. All three corners then share one texel, which makes the
  // face flat-coloured.
  if (vector::Dot(n, outward) < 0) n = n * -1.0f;
  float u, v;
  PaletteUV(paint, n, &u, &v);
  mesh_.Triangle(a, b, c, n, u, v, u, v, u, v);
}

void Kit::Tube(const std::vector<std::vector<Vector>>& rings, int paint, bool capFirst, bool capLast) {
  Sides(rings, {paint}, capFirst, capLast);
}

void Kit::BandedTube(const std::vector<std::vector<Vector>>& rings, const std::vector<int>& bands) {
  Sides(rings, bands, true, true);
}

void Kit::Sides(const std::vector<std::vector<Vector>>& rings, const std::vector<int>& bands, bool capFirst,
                bool capLast) {
  // The caps below each need a neighbouring ring, so fewer than two rings draw nothing.
  if (rings.size() < 2 || bands.empty()) return;
  const int paint = bands[0];
  const size_t n = rings[0].size();
  // Point i of one ring is joined to point i of the next, so rings must match in count and should
  // start at the same corner.
  for (const auto& ring : rings)
    if (ring.size() != n) throw std::logic_error("garage: rings of a tube differ in size");
  std::vector<Vector> centres;
  for (const auto& ring : rings) centres.push_back(Centre(ring));
  for (size_t k = 0; k + 1 < rings.size(); k++) {
    // Outward is measured from the middle of the segment to each triangle's centre, so rings may
    // be listed in either direction along the tube.
    Vector mid = (centres[k] + centres[k + 1]) * 0.5f;
    for (size_t i = 0; i < n; i++) {
      size_t j = (i + 1) % n;
      const Vector &a = rings[k][i], &b = rings[k][j], &c = rings[k + 1][j], &d = rings[k + 1][i];
      // Bands go by side, not by ring, so each colour runs the length of the tube. Fewer bands
      // than sides repeat: two bands on eight sides alternate. The caps take the first band.
      const int band = bands[i % bands.size()];
      Tri(a, b, c, (a + b + c) * (1.0f / 3) - mid, band);
      Tri(a, c, d, (a + c + d) * (1.0f / 3) - mid, band);
    }
  }
  // The end rings are convex: each is closed by a fan from its first point.
  auto cap = [&](size_t k, size_t neighbour) {
    // Pointing away from the neighbouring ring works for both ends, whichever way the tube runs.
    Vector out = centres[k] - centres[neighbour];
    for (size_t i = 1; i + 1 < n; i++) Tri(rings[k][0], rings[k][i], rings[k][i + 1], out, paint);
  };
  if (capFirst) cap(0, 1);
  if (capLast) cap(rings.size() - 1, rings.size() - 2);
}

void Kit::Block(const Vector& lo, const Vector& hi, int paint) {
  auto ring = [&](float z) {
    return std::vector<Vector>{{lo.X, lo.Y, z}, {hi.X, lo.Y, z}, {hi.X, hi.Y, z}, {lo.X, hi.Y, z}};
  };
  // Because Sides works out the facing itself, `lo` and `hi` may be swapped on an axis without
  // turning the box inside out.
  Tube({ring(lo.Z), ring(hi.Z)}, paint);
}

void Kit::SideProfile(const std::vector<std::pair<float, float>>& yz, float x0, float x1, int paint) {
  auto ring = [&](float x) {
    std::vector<Vector> r;
    // The pairs are (y, z), and the outline should be convex, because the caps are fans from its
    // first point.
    for (const auto& [y, z] : yz) r.push_back({x, y, z});
    return r;
  };
  Tube({ring(x0), ring(x1)}, paint);
}

void Kit::Hull(const std::vector<Section>& sections, int paint, float cx) {
  std::vector<std::vector<Vector>> rings;
  for (const Section& s : sections) {
    // The chamfer may not exceed the half width or the height, or the top corners would cross. A
    // half width of 3 with a chamfer of 4 uses 3, and the top closes to a ridge.
    float hw = s.halfWidth, ch = std::min({s.chamfer, hw, s.top - s.bottom});
    rings.push_back({{cx - hw, s.bottom, s.z},
                     {cx + hw, s.bottom, s.z},
                     {cx + hw, s.top - ch, s.z},
                     {cx + hw - ch, s.top, s.z},
                     {cx - hw + ch, s.top, s.z},
                     {cx - hw, s.top - ch, s.z}});
  }
  Tube(rings, paint);
}

void Kit::Rod(char axis, const Vector& c, float radius, float half, int sides, int paint) {
  auto ring = [&](float along) {
    std::vector<Vector> r;
    for (int i = 0; i < sides; i++) {
      // The half step turns flat sides, not corners, towards the axes when `sides` is a multiple
      // of 4. The radius reaches the corners, so the flats of an eight-sided rod lie at 0.92 of
      // it.
      float a = 2 * kPi * (i + 0.5f) / sides, p = radius * std::cos(a), q = radius * std::sin(a);
      if (axis == 'x') r.push_back({c.X + along, c.Y + p, c.Z + q});
      else if (axis == 'y') r.push_back({c.X + p, c.Y + along, c.Z + q});
      else r.push_back({c.X + p, c.Y + q, c.Z + along});
    }
    return r;
  };
  // `half` is half the length: a rod centred at z = 5 with half 9 spans -4 to 14.
  Tube({ring(-half), ring(half)}, paint);
}

void Kit::Wheel(float radius, float width, int sides, float outSide, int tyre, int rim, int spoke) {
  const float s = outSide < 0 ? -1.0f : 1.0f;
  // The sign of `outSide` picks the outer wall along X, with zero counted as positive. For radius
  // 10 and width 8 on the positive side, the tread runs from x = -4 to 1.6, the wall narrows to
  // radius 6.2 at x = 4, and the spokes meet at x = 6.
  const float in = -s * width / 2, out = s * width / 2;
  const float bevel = std::min(radius * 0.3f, width * 0.3f);
  const float rimR = radius * 0.62f, hub = std::min(2.0f, width * 0.3f);
  auto ring = [&](float x, float r) {
    std::vector<Vector> pts;
    for (int i = 0; i < sides; i++) {
      float a = 2 * kPi * i / sides;
      pts.push_back({x, r * std::cos(a), r * std::sin(a)});
    }
    return pts;
  };
  // The tread, rounding over into the outer wall down to the rim.
  std::vector<Vector> lip = ring(out, rimR);
  // The outer end gets no cap because the cone of spokes closes it.
  Tube({ring(in, radius), ring(out - s * bevel, radius), lip}, tyre, true, false);
  // The rim's spokes rising to the hub.
  for (int i = 0; i < sides; i++)
    Tri(lip[i], lip[(i + 1) % sides], {out + s * hub, 0, 0}, {s, 0, 0}, i % 2 == 0 ? spoke : rim);
}

void Kit::Disc(float radius, float width, int sides, float outSide, int rim, int spoke) {
  const float s = outSide < 0 ? -1.0f : 1.0f;
  const float out = s * width / 2, hub = std::min(1.5f, width * 0.5f);
  auto ring = [&](float x) {
    std::vector<Vector> pts;
    for (int i = 0; i < sides; i++) {
      float a = 2 * kPi * i / sides;
      pts.push_back({x, radius * std::cos(a), radius * std::sin(a)});
    }
    return pts;
  };
  std::vector<Vector> face = ring(out);
  // Only the band is drawn here; the spokes close the outer end and the inner end stays open.
  Tube({ring(-out), face}, rim, false, false);
  for (int i = 0; i < sides; i++)
    Tri(face[i], face[(i + 1) % sides], {out + s * hub, 0, 0}, {s, 0, 0}, i % 2 == 0 ? spoke : rim);
}

void Kit::Plate(const Vector& origin, const Vector& right, const Vector& up, float thickness, int w, int h,
                const DecalArt& art, int edge) {
  // Decals fill shelves from left to right, each shelf as tall as its tallest decal. One 128 wide
  // that would start at x = 224 passes 256, so it opens a new shelf at x = 64.
  if (shelfX_ + w > kSheetW) {
    shelfX_ = kPaletteW;
    shelfY_ += shelfH_;
    shelfH_ = 0;
  }
  // Checked after the move to a new shelf, since a decal wider than 192 fits on none.
  if (w > kSheetW - kPaletteW || shelfY_ + h > kSheetH) throw std::logic_error("garage: no room for a decal");
  // right × up sets the side the decal faces: right along +X and up along +Y faces +Z.
  const Vector n = vector::Cross(right, up).unit();
  // A plate owns its area of the sheet, so its light is stored as one shade and applied to the
  // pixels, not chosen by column as for paints.
  decals_.push_back({shelfX_, shelfY_, w, h, art, Light(n)});
  // The half-texel inset keeps filtering from drawing in a neighbouring decal.
  const float u0 = (shelfX_ + 0.5f) / kSheetW, u1 = (shelfX_ + w - 0.5f) / kSheetW;
  const float vTop = 1 - (shelfY_ + 0.5f) / kSheetH, vBottom = 1 - (shelfY_ + h - 0.5f) / kSheetH;
  shelfX_ += w;
  shelfH_ = std::max(shelfH_, h);

  const Vector lift = n * thickness;
  const Vector back[4] = {origin, origin + right, origin + right + up, origin + up};
  Vector front[4];
  // The given corners form the back, and the picture sits `thickness` in front of it. Only the
  // front and the four edges are drawn.
  for (int i = 0; i < 4; i++) front[i] = back[i] + lift;
  mesh_.Triangle(front[0], front[1], front[2], n, u0, vBottom, u1, vBottom, u1, vTop);
  mesh_.Triangle(front[0], front[2], front[3], n, u0, vBottom, u1, vTop, u0, vTop);
  const Vector middle = (back[0] + back[2]) * 0.5f;
  for (int i = 0; i < 4; i++) {
    int j = (i + 1) % 4;
    // From the plate's middle to the middle of this edge, which faces the side strip outward.
    Vector out = (back[i] + back[j]) * 0.5f - middle;
    Tri(back[i], back[j], front[j], out, edge);
    Tri(back[i], front[j], front[i], out, edge);
  }
}

std::string Kit::TextureBytes() const {
  canvas::Canvas sheet(kSheetW, kSheetH, kSheetBack);
  for (size_t p = 0; p < paints_.size(); p++)
    for (int column = 0; column < kSteps; column++) {
      // Each column is painted at the brightness PaletteUV assumes for it.
      canvas::Rgb c = paints_[p].glow ? paints_[p].color : Lit(paints_[p].color, Step(column));
      sheet.FillRect(column * kCell, static_cast<int>(p) * kCell, kCell, kCell, canvas::Solid(c));
    }
  for (const Decal& d : decals_) {
    d.art(sheet, d.x, d.y, d.w, d.h);
    // Shading follows the painter, which lays down unlit colours, and covers just this decal's
    // rectangle.
    for (int y = d.y; y < d.y + d.h; y++)
      for (int x = d.x; x < d.x + d.w; x++) sheet.Set(x, y, canvas::Shade(sheet.Get(x, y), d.shade));
  }
  return sheet.Bmp24();
}

void AnimSheet::Key(const std::string& sequence, float time, float ease,
                    const std::map<std::string, AnimData>& poses) {
  // The first key of a name creates its sequence, so sequences keep the order of first use. Keys
  // are stored in call order and not sorted by time.
  auto it = std::find_if(sequences_.begin(), sequences_.end(),
                         [&](const AnimSequenceRecord& s) { return s.Name == sequence; });
  if (it == sequences_.end()) {
    sequences_.push_back({sequence, {}});
    // Adding to the vector can move its elements, so the old iterator is not reused.
    it = sequences_.end() - 1;
  }
  AnimKeyRecord key;
  key.Time = time;
  key.Ease = ease;
  // Poses are stored in the order of parts_, and a part left out gets a default pose.
  for (const std::string& part : parts_) {
    auto pose = poses.find(part);
    key.Poses.push_back(pose == poses.end() ? AnimData{} : pose->second);
  }
  // Without this check a misspelt part name would be dropped silently, since the loop above looks
  // up only known parts.
  for (const auto& [part, pose] : poses)
    if (std::find(parts_.begin(), parts_.end(), part) == parts_.end())
      throw std::logic_error("garage: " + part + " is not an animated part");
  it->Keys.push_back(key);
}

std::string AnimSheet::Bytes() const { return EncodeAnimFile(parts_, sequences_); }

float Spin(float time, float period) {
  double turns = static_cast<double>(time) / period;
  // Keeps the fraction of a turn, in units of 65536: time 0.06 with period 0.24 gives 16384. The
  // small nudge makes 0.9999999 turns count as a whole one, so the result is 0 and not almost
  // 65536.
  double f = turns - std::floor(turns + 1e-6);
  if (f < 1e-6) f = 0;
  return static_cast<float>(f * 65536.0);
}

AnimData Pose(float pitch, float yaw, float roll, const Vector& offset) {
  AnimData d;
  // Angles use the same units as Spin, 65536 to a full turn.
  d.Rotation = {pitch, yaw, roll};
  d.Location = offset;
  return d;
}

}  // namespace garage
