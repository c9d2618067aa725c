// The prop shop's materials and solids (see prop_kit.h).
#include "tools/baker/prop_kit.h"

#include <cmath>

namespace props {

namespace {

// Solids and flat cards are built as loose triangles in a Tris list, then turned into materials
// and parts of a MeshBuilder. The shape functions only append to the list, so several shapes can
// share one part; the part functions read it and leave it unchanged. Each triangle carries its own
// outward direction, which fixes the side it faces whatever its corner order. WriteMesh comes
// last, once the builder holds its parts.
constexpr float kPi = 3.14159265358979f;

// The soft light the solids are shaded for: from above, a little ahead and
// to the left (the one the vehicles' paint sheets are painted with).
const Vector kLight = Vector{0.25f, 1.0f, 0.35f}.unit();

// The game's flat normal of a triangle turned to the side it faces.
Vector FacingNormal(const Tris::Tri& t) {
  // Corner order decides only the sign of the cross product, and outward corrects that. So outward
  // need not be exact or of unit length, just on the right side of the triangle.
  Vector n = vector::Cross(t.p[0] - t.p[1], t.p[2] - t.p[1]).unit();
  return vector::Dot(n, t.outward) < 0 ? n * -1.0f : n;
}

void Add(MeshBuilder& b, const Tris::Tri& t) {
  b.Triangle(t.p[0], t.p[1], t.p[2], t.outward, t.uv[0], t.uv[1], t.uv[2], t.uv[3], t.uv[4], t.uv[5]);
}

// Alpha is set to 1, not scaled, so darkening a colour leaves it opaque.
Color Times(const Color& c, float f) { return {c.R * f, c.G * f, c.B * f, 1}; }

// The colour goes almost wholly into emission, with the rest near black; the emission's own alpha
// is replaced by 1.
void GlowMaterial(MeshBuilder& b, const std::string& name, const Color& emission, const std::string& texture) {
  b.AddMaterial(name, {0.04f, 0.04f, 0.04f, 1}, {0, 0, 0, 1}, {emission.R, emission.G, emission.B, 1}, 0,
                texture);
}

}  // namespace

void Tris::Triangle(const Vector& a, const Vector& b, const Vector& c, const Vector& outward, float u0, float v0,
                    float u1, float v1, float u2, float v2) {
  list.push_back({{a, b, c}, {u0, v0, u1, v1, u2, v2}, outward});
}

// Corners must run round the edge, since the quad is split along a to c. The texture spans it
// once, from (0, 0) at a to (1, 1) at c.
void Tris::Quad(const Vector& a, const Vector& b, const Vector& c, const Vector& d, const Vector& outward) {
  Triangle(a, b, c, outward, 0, 0, 1, 0, 1, 1);
  Triangle(a, c, d, outward, 0, 0, 1, 1, 0, 1);
}

void GlowPart(MeshBuilder& b, const std::string& name, const Color& emission, const std::string& texture,
              const Tris& tris) {
  GlowMaterial(b, name, emission, texture);
  b.BeginPart(name, name);
  for (const Tris::Tri& t : tris.list) Add(b, t);
}

// The shading is baked into the materials, so one solid becomes up to three parts, each named with
// its step's suffix.
void ShadedPart(MeshBuilder& b, const std::string& name, const Color& colour, const Tris& tris, float shininess) {
  // Three steps of brightness: turned to the light, to the side, away.
  struct Step {
    const char* suffix;
    float light;
  };
  const Step steps[3] = {{"", 1.0f}, {"_side", 0.72f}, {"_under", 0.45f}};
  // These point into tris.list, which must not change until the parts are written.
  std::vector<const Tris::Tri*> sorted[3];
  for (const Tris::Tri& t : tris.list) {
    const float d = vector::Dot(FacingNormal(t), kLight);
    // For an upright box the top scores about 0.92 and takes the first step, +Z (0.32) and +X
    // (0.23) the second, and the other three faces the last.
    sorted[d > 0.75f ? 0 : d > 0.2f ? 1 : 2].push_back(&t);
  }
  for (int s = 0; s < 3; s++) {
    // An empty step would otherwise leave a material and a part without triangles.
    if (sorted[s].empty()) continue;
    const std::string part = name + steps[s].suffix;
    b.AddMaterial(part, Times(colour, 0.35f), {0.25f, 0.25f, 0.25f, 1}, Times(colour, 0.9f * steps[s].light),
                  shininess);
    b.BeginPart(part, part);
    for (const Tris::Tri* t : sorted[s]) Add(b, *t);
  }
}

void TexturedPart(MeshBuilder& b, const std::string& name, const std::string& material, const Color& colour,
                  const std::string& texture, const Tris& tris) {
  b.AddMaterial(material, Times(colour, 0.35f), {0.25f, 0.25f, 0.25f, 1}, Times(colour, 0.85f), 20, texture);
  b.BeginPart(name, material);
  for (const Tris::Tri& t : tris.list) Add(b, t);
}

// Each profile point is a position along the axis and a radius. Any axis letter other than x or y
// means z. Fewer than two points add nothing.
void Lathe(Tris& t, const Vector& centre, char axis, const Profile& profile, int sides, float uRepeat,
           float phase) {
  Vector along{0, 0, 1}, e1{1, 0, 0}, e2{0, 1, 0};
  if (axis == 'x') {
    along = {1, 0, 0};
    e1 = {0, 1, 0};
    e2 = {0, 0, 1};
  } else if (axis == 'y') {
    along = {0, 1, 0};
    e1 = {0, 0, 1};
    e2 = {1, 0, 0};
  }
  auto radial = [&](float angle) { return e1 * std::cos(angle) + e2 * std::sin(angle); };
  auto at = [&](size_t k, float angle) { return centre + along * profile[k].first + radial(angle) * profile[k].second; };
  const float last = static_cast<float>(profile.size() - 1);
  for (size_t k = 0; k + 1 < profile.size(); k++) {
    // The order of the profile decides which side is out: it must run towards the positive end of
    // the axis. From (10, 0) to (36, 13), da is 26 and dr 13, so out leans away from the axis and
    // backwards; reversed, it would point inwards.
    const float da = profile[k + 1].first - profile[k].first, dr = profile[k + 1].second - profile[k].second;
    // v advances evenly per profile point, not by length: four points give 0, 1/3, 2/3 and 1.
    const float v0 = k / last, v1 = (k + 1) / last;
    for (int i = 0; i < sides; i++) {
      const float a0 = phase + 2 * kPi * i / sides, a1 = phase + 2 * kPi * (i + 1) / sides;
      const float u0 = uRepeat * i / sides, u1 = uRepeat * (i + 1) / sides;
      // The profile's own normal (-dr, da), turned round to this side.
      const Vector out = along * -dr + radial((a0 + a1) / 2) * da;
      const Vector p00 = at(k, a0), p01 = at(k, a1), p10 = at(k + 1, a0), p11 = at(k + 1, a1);
      // At radius 0 two corners coincide, so the triangle that would have no area is left out and
      // a pointed end closes as a fan.
      if (profile[k].second > 0) t.Triangle(p00, p01, p11, out, u0, v0, u1, v0, u1, v1);
      if (profile[k + 1].second > 0) t.Triangle(p00, p11, p10, out, u0, v0, u1, v1, u0, v1);
    }
  }
}

// h holds half sizes: {14, 4.5, 6.5} makes a box 28 by 9 by 13.
void Box(Tris& t, const Vector& c, const Vector& h) {
  auto corner = [&](float sx, float sy, float sz) { return Vector{c.X + sx * h.X, c.Y + sy * h.Y, c.Z + sz * h.Z}; };
  t.Quad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), {1, 0, 0});
  t.Quad(corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), corner(-1, -1, -1), {-1, 0, 0});
  t.Quad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), {0, 1, 0});
  t.Quad(corner(-1, -1, 1), corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), {0, -1, 0});
  t.Quad(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), {0, 0, 1});
  t.Quad(corner(1, -1, -1), corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), {0, 0, -1});
}

// e1 and e2 should be perpendicular unit vectors, or the ring is stretched. Their order sets the
// facing: Z then X faces up. v runs from 0 at the inner edge to 1 at the outer.
void Ring(Tris& t, const Vector& centre, const Vector& e1, const Vector& e2, float inner, float outer, int sides,
          float uRepeat) {
  const Vector facing = vector::Cross(e1, e2);
  for (int i = 0; i < sides; i++) {
    const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    const Vector d0 = e1 * std::cos(a0) + e2 * std::sin(a0), d1 = e1 * std::cos(a1) + e2 * std::sin(a1);
    const float u0 = uRepeat * i / sides, u1 = uRepeat * (i + 1) / sides;
    const Vector i0 = centre + d0 * inner, i1 = centre + d1 * inner;
    const Vector o0 = centre + d0 * outer, o1 = centre + d1 * outer;
    t.Triangle(i0, o0, o1, facing, u0, 0, u0, 1, u1, 1);
    t.Triangle(i0, o1, i1, facing, u0, 0, u1, 1, u1, 0);
  }
}

// A single quad centred on c, facing e1 x e2, so swapping the two directions turns it over.
void Card(Tris& t, const Vector& c, const Vector& e1, const Vector& e2, float half1, float half2) {
  const Vector a = e1 * half1, d = e2 * half2;
  t.Quad(c - a - d, c + a - d, c + a + d, c - a + d, vector::Cross(e1, e2));
}

// An open wall without caps, standing on base; vRepeat is how often the texture repeats up its
// height.
void TubeY(Tris& t, const Vector& base, float radius, float height, int sides, float uRepeat, float vRepeat) {
  for (int i = 0; i < sides; i++) {
    const float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    const Vector d0{std::cos(a0), 0, std::sin(a0)}, d1{std::cos(a1), 0, std::sin(a1)};
    const Vector up{0, height, 0};
    const float u0 = uRepeat * i / sides, u1 = uRepeat * (i + 1) / sides;
    const Vector p0 = base + d0 * radius, p1 = base + d1 * radius;
    const Vector out = (d0 + d1) * 0.5f;
    t.Triangle(p0, p1, p1 + up, out, u0, 0, u1, 0, u1, vRepeat);
    t.Triangle(p0, p1 + up, p0 + up, out, u0, 0, u1, vRepeat, u0, vRepeat);
  }
}

void Sheaf(Tris& t, int planes, float z0, float z1, float halfWidth, float phase) {
  for (int p = 0; p < planes; p++) {
    // Each plane reaches both sides of the Z axis, so half a turn is enough: three planes stand at
    // 0, 60 and 120 degrees. Over a full turn, an even count would lay planes on top of each
    // other.
    const float a = phase + kPi * p / planes;
    const Vector across{std::cos(a) * halfWidth, std::sin(a) * halfWidth, 0};
    const Vector n0{0, 0, z0}, n1{0, 0, z1};
    const Vector facing{-std::sin(a), std::cos(a), 0};
    // v is 0 at z0 and 1 at z1, so the texture runs along the sheaf from its z0 end.
    t.Triangle(n0 - across, n0 + across, n1 + across, facing, 0, 0, 1, 0, 1, 1);
    t.Triangle(n0 - across, n1 + across, n1 - across, facing, 0, 0, 1, 1, 0, 1);
  }
}

void WriteMesh(const bake::Out& out, const std::string& name, const MeshBuilder& b) {
  out.Write("mesh/" + name, b.Encode());
}

}  // namespace props
