// Solids for the data baker's meshes.
#include "tools/baker/mesh_builder.h"

#include <cmath>
#include <stdexcept>

namespace {
// Solids are broken down into loose triangles that pile up in the part opened last, and Encode
// turns the collected materials and parts into a mesh file. Boxes go through Quad and the other
// shapes straight to Triangle, the one place that stores vertices and settles their winding. Shape
// code therefore only supplies a rough outward direction and need not care about corner order.
// BeginPart has to come before the first solid.
constexpr float kPi = 3.14159265358979f;

// The game's flat normal of a triangle: unit((a - b) x (c - b)).
Vector GameNormal(const Vector& a, const Vector& b, const Vector& c) {
  // With the usual cross product this points the opposite way to (b - a) x (c - a): (0,0,0),
  // (1,0,0), (0,1,0) gives (0, 0, -1). Winding must be judged by this formula, or the lighting
  // would be inverted.
  return vector::Cross(a - b, c - b).unit();
}
}  // namespace

void MeshBuilder::AddMaterial(const std::string& name, const Color& diffuse, const Color& specular,
                              const Color& emission, float shininess, const std::string& texture) {
  NamedMaterial m;
  m.Name = name;
  // The two arrays run in parallel, so their order must match.
  const Color* colours[3] = {&diffuse, &specular, &emission};
  float* targets[3] = {m.M.Diffuse, m.M.Specular, m.M.Emission};
  for (int i = 0; i < 3; i++) {
    targets[i][0] = colours[i]->R;
    targets[i][1] = colours[i]->G;
    targets[i][2] = colours[i]->B;
    targets[i][3] = colours[i]->A;
  }
  m.M.Shininess = shininess;
  m.M.TextureName = texture;
  materials_.push_back(m);
}

// Neither the material nor the parent name is checked against what has been added so far.
void MeshBuilder::BeginPart(const std::string& name, const std::string& material, const std::string& parent,
                            const Vector& location) {
  NamedObject o;
  o.Name = name;
  o.O.MaterialName = material;
  o.O.ParentName = parent;
  o.O.Location = location;
  o.O.BaseLocation = location;
  objects_.push_back(o);
}

// The reference points into objects_, so it must not be kept across a BeginPart, which may move
// the elements.
MeshObject& MeshBuilder::Current() {
  if (objects_.empty()) throw std::logic_error("MeshBuilder: BeginPart first");
  return objects_.back().O;
}

void MeshBuilder::Triangle(const Vector& a, const Vector& b, const Vector& c, const Vector& outward, float u0,
                           float v0, float u1, float v1, float u2, float v2) {
  MeshObject& o = Current();
  Vector p[3] = {a, b, c};
  float uv[6] = {u0, v0, u1, v1, u2, v2};
  // Only the sign of the dot product counts, so outward may have any length and be approximate. A
  // flip swaps b and c along with their texture coordinates, which keeps the picture attached to
  // its corners.
  if (vector::Dot(GameNormal(a, b, c), outward) < 0) {
    std::swap(p[1], p[2]);
    std::swap(uv[2], uv[4]);
    std::swap(uv[3], uv[5]);
  }
  // Corners are never shared between triangles: each call appends 9 vertex floats and 6 texture
  // floats.
  for (const Vector& v : p) {
    o.Vertices.push_back(v.X);
    o.Vertices.push_back(v.Y);
    o.Vertices.push_back(v.Z);
  }
  for (float f : uv) o.TexCoords.push_back(f);
}

void MeshBuilder::Quad(const Vector& a, const Vector& b, const Vector& c, const Vector& d, const Vector& outward,
                       float uRepeat, float vRepeat) {
  // The split runs along the diagonal a-c, so the four corners should lie in one plane and form a
  // convex outline.
  Triangle(a, b, c, outward, 0, 0, uRepeat, 0, uRepeat, vRepeat);
  Triangle(a, c, d, outward, 0, 0, uRepeat, vRepeat, 0, vRepeat);
}

void MeshBuilder::Box(const Vector& c, const Vector& h, float uvScale) {
  auto corner = [&](float sx, float sy, float sz) { return Vector{c.X + sx * h.X, c.Y + sy * h.Y, c.Z + sz * h.Z}; };
  // Repeats across a full side: half extent 3 with uvScale 2 gives 3. A scale of zero or less
  // gives one repeat.
  auto rep = [&](float extent) { return uvScale > 0 ? 2 * extent / uvScale : 1.0f; };
  // +X, -X, +Y, -Y, +Z, -Z
  Quad(corner(1, -1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(1, -1, 1), {1, 0, 0}, rep(h.Z), rep(h.Y));
  Quad(corner(-1, -1, 1), corner(-1, 1, 1), corner(-1, 1, -1), corner(-1, -1, -1), {-1, 0, 0}, rep(h.Z), rep(h.Y));
  Quad(corner(-1, 1, -1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, 1, -1), {0, 1, 0}, rep(h.X), rep(h.Z));
  Quad(corner(-1, -1, 1), corner(-1, -1, -1), corner(1, -1, -1), corner(1, -1, 1), {0, -1, 0}, rep(h.X), rep(h.Z));
  Quad(corner(-1, -1, 1), corner(1, -1, 1), corner(1, 1, 1), corner(-1, 1, 1), {0, 0, 1}, rep(h.X), rep(h.Y));
  Quad(corner(1, -1, -1), corner(-1, -1, -1), corner(-1, 1, -1), corner(1, 1, -1), {0, 0, -1}, rep(h.X), rep(h.Y));
}

// A cylinder about an axis given by a function that maps (along, cos, sin) to a point.
template <class Map>
static void Cylinder(MeshBuilder& b, Map at, const Vector& axis, int sides) {
  // Each side adds four triangles, two for the wall and one for each cap, so 8 sides make 32.
  for (int i = 0; i < sides; i++) {
    float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    Vector p0 = at(-1, a0), p1 = at(-1, a1), p2 = at(1, a1), p3 = at(1, a0);
    // Subtracting the opposite point cancels the centre, leaving a purely radial vector wherever
    // the cylinder stands.
    Vector mid = at(0, (a0 + a1) / 2) - at(0, (a0 + a1) / 2 + kPi);  // points outward
    float u0 = static_cast<float>(i) / sides, u1 = static_cast<float>(i + 1) / sides;
    b.Triangle(p0, p1, p2, mid, u0, 0, u1, 0, u1, 1);
    b.Triangle(p0, p2, p3, mid, u0, 0, u1, 1, u0, 1);
    // The cap centres are the midpoints of two opposite rim points, since the map offers no direct
    // way to reach the axis.
    Vector c0 = at(-1, 0) * 0.5f + at(-1, kPi) * 0.5f, c1 = at(1, 0) * 0.5f + at(1, kPi) * 0.5f;
    b.Triangle(c0, p1, p0, axis * -1.0f, 0.5f, 0.5f, 0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1),
               0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0));
    b.Triangle(c1, p3, p2, axis, 0.5f, 0.5f, 0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0),
               0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1));
  }
}

void MeshBuilder::CylinderX(const Vector& c, float r, float half, int sides) {
  Cylinder(*this, [&](float along, float a) { return Vector{c.X + along * half, c.Y + r * std::cos(a), c.Z + r * std::sin(a)}; },
           {1, 0, 0}, sides);
}

void MeshBuilder::CylinderY(const Vector& base, float r, float height, int sides) {
  float half = height / 2;
  // Unlike the X and Z versions, this one takes the base: base Y 0 and height 4 become centre 2
  // and half 2.
  Vector c{base.X, base.Y + half, base.Z};
  Cylinder(*this, [&](float along, float a) { return Vector{c.X + r * std::cos(a), c.Y + along * half, c.Z + r * std::sin(a)}; },
           {0, 1, 0}, sides);
}

void MeshBuilder::CylinderZ(const Vector& c, float r, float half, int sides) {
  Cylinder(*this, [&](float along, float a) { return Vector{c.X + r * std::cos(a), c.Y + r * std::sin(a), c.Z + along * half}; },
           {0, 0, 1}, sides);
}

void MeshBuilder::ConeY(const Vector& base, float r, float height, int sides) {
  Vector apex{base.X, base.Y + height, base.Z};
  for (int i = 0; i < sides; i++) {
    float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    Vector p0{base.X + r * std::cos(a0), base.Y, base.Z + r * std::sin(a0)};
    Vector p1{base.X + r * std::cos(a1), base.Y, base.Z + r * std::sin(a1)};
    float am = (a0 + a1) / 2;
    // This is perpendicular to the slope: radius 1 and height 2 give (2, 1) across and up, against
    // a slope of (-1, 2), whose dot product is 0.
    Vector out{std::cos(am) * height, r, std::sin(am) * height};
    Triangle(p0, p1, apex, out, 0, 0, 1, 0, 0.5f, 1);
    Triangle(base, p1, p0, {0, -1, 0});
  }
}

void MeshBuilder::Sphere(const Vector& c, const Vector& radii, int slices, int stacks) {
  auto at = [&](int i, int j) {
    float theta = 2 * kPi * i / slices;
    // Latitude climbs from the bottom pole at j = 0 to the top pole at j = stacks.
    float phi = kPi * j / stacks - kPi / 2;
    return Vector{std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta)};
  };
  auto place = [&](const Vector& n) { return Vector{c.X + n.X * radii.X, c.Y + n.Y * radii.Y, c.Z + n.Z * radii.Z}; };
  for (int j = 0; j < stacks; j++)
    for (int i = 0; i < slices; i++) {
      Vector n00 = at(i, j), n10 = at(i + 1, j), n11 = at(i + 1, j + 1), n01 = at(i, j + 1);
      // Taken from the unit sphere before the radii are applied, which is enough to choose the
      // winding.
      Vector out = (n00 + n10 + n11 + n01) * 0.25f;
      float u0 = static_cast<float>(i) / slices, u1 = static_cast<float>(i + 1) / slices;
      float v0 = static_cast<float>(j) / stacks, v1 = static_cast<float>(j + 1) / stacks;
      // At each pole two corners of the patch coincide, so the triangle that would have no area is
      // left out. With 8 slices and 4 stacks this gives 48 triangles.
      if (j > 0) Triangle(place(n00), place(n10), place(n11), out, u0, v0, u1, v0, u1, v1);
      if (j < stacks - 1) Triangle(place(n00), place(n11), place(n01), out, u0, v0, u1, v1, u0, v1);
    }
}

void MeshBuilder::RingY(const Vector& c, float inner, float outer, int sides) {
  for (int i = 0; i < sides; i++) {
    float a0 = 2 * kPi * i / sides, a1 = 2 * kPi * (i + 1) / sides;
    Vector i0{c.X + inner * std::cos(a0), c.Y, c.Z + inner * std::sin(a0)};
    Vector i1{c.X + inner * std::cos(a1), c.Y, c.Z + inner * std::sin(a1)};
    Vector o0{c.X + outer * std::cos(a0), c.Y, c.Z + outer * std::sin(a0)};
    Vector o1{c.X + outer * std::cos(a1), c.Y, c.Z + outer * std::sin(a1)};
    float u0 = static_cast<float>(i) / sides, u1 = static_cast<float>(i + 1) / sides;
    // Both triangles face up and there is no underside; v runs from 0 at the inner edge to 1 at
    // the outer.
    Triangle(i0, o0, o1, {0, 1, 0}, u0, 0, u0, 1, u1, 1);
    Triangle(i0, o1, i1, {0, 1, 0}, u0, 0, u1, 1, u1, 0);
  }
}

std::string MeshBuilder::Encode() const { return EncodeMeshFile(materials_, objects_); }

int MeshBuilder::TriangleCount() const {
  size_t n = 0;
  // Nine floats make a triangle, so a box with 108 counts as 12.
  for (const auto& o : objects_) n += o.O.Vertices.size() / 9;
  return static_cast<int>(n);
}
