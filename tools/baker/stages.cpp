// The arenas: the single-play stages "stage01.stg" to "stage04.stg", the
// network arena "stage05.stg", and their level meshes "level01.msh" to
// "level05.msh".
//
// Each arena is one drivable rectangle with obstacles standing in it. The
// walls stand exactly on the rectangle's border and every obstacle is a block
// exactly on its rectangle, so what the player sees is what the map collides
// with. Everything near the drivable ground stays below the follow camera
// (128 above the ground, up to 256 behind the vehicle), so the camera never
// ends up inside a solid; tall scenery stands farther out. The level is lit
// mostly by emission (the one game light is a small point light near the
// middle), so each material comes in a few shades: tops brightest, faces
// along Z a little darker, faces along X darker again, which makes the
// solids read as solids.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena/stage_file.h"
#include "tools/baker/baker.h"
#include "tools/baker/mesh_builder.h"

namespace bake {

void StageTextures(const Out& out);  // stage_textures.cpp

namespace {

constexpr float kPi = 3.14159265358979f;

// Faces of a box.
constexpr unsigned kPX = 1, kNX = 2, kTop = 4, kBottom = 8, kPZ = 16, kNZ = 32;
constexpr unsigned kSides = kPX | kNX | kPZ | kNZ;

enum class Look {
  Lit,   // shaded by the direction it faces
  Glow,  // one flat self-lit colour
  Add,   // added onto what is behind it (the material name carries "#A")
};

// A level mesh being put together: materials by name, and geometry sorted
// into one part per material shade.
class LevelKit {
 public:
  void Material(const std::string& name, Color colour, const std::string& texture = "", Look look = Look::Lit,
                float alpha = 1) {
    materials_.push_back({name, colour, texture, look, alpha});
  }

  // A horizontal rectangle at height y, split into cells no larger than
  // `cell`, facing up (or down); the texture repeats every `period` world
  // units, fixed to the world so that neighbouring pieces line up.
  void Flat(const std::string& mat, float x0, float z0, float x1, float z1, float y, float period, float cell = 0,
            bool down = false) {
    int nx = cell > 0 ? std::max(1, static_cast<int>(std::ceil((x1 - x0) / cell - 1e-3f))) : 1;
    int nz = cell > 0 ? std::max(1, static_cast<int>(std::ceil((z1 - z0) / cell - 1e-3f))) : 1;
    Vector out{0, down ? -1.0f : 1.0f, 0};
    Part& part = PartOf(mat, down ? "b" : "t");
    for (int i = 0; i < nx; i++)
      for (int j = 0; j < nz; j++) {
        float ax = x0 + (x1 - x0) * i / nx, bx = i + 1 == nx ? x1 : x0 + (x1 - x0) * (i + 1) / nx;
        float az = z0 + (z1 - z0) * j / nz, bz = j + 1 == nz ? z1 : z0 + (z1 - z0) * (j + 1) / nz;
        part.ops.push_back([=](MeshBuilder& b) {
          Vector a{ax, y, az}, c{bx, y, bz}, p{bx, y, az}, q{ax, y, bz};
          b.Triangle(a, p, c, out, ax / period, az / period, bx / period, az / period, bx / period, bz / period);
          b.Triangle(a, c, q, out, ax / period, az / period, bx / period, bz / period, ax / period, bz / period);
        });
      }
  }

  // An upright rectangle standing on the ground line from `from` to `to`
  // (their Y is ignored), from height y0 to y1, facing `out`. The texture
  // runs along the line every uPeriod units and up every vPeriod units
  // (0: once over the whole height).
  void Upright(const std::string& mat, Vector from, Vector to, float y0, float y1, const Vector& out, float uPeriod,
               float vPeriod) {
    float length = std::hypot(to.X - from.X, to.Z - from.Z);
    float u = uPeriod > 0 ? length / uPeriod : 1;
    float v0 = vPeriod > 0 ? y0 / vPeriod : 0, v1 = vPeriod > 0 ? y1 / vPeriod : 1;
    PartOf(mat, std::fabs(out.Z) >= std::fabs(out.X) ? "z" : "x").ops.push_back([=](MeshBuilder& b) {
      Vector a{from.X, y0, from.Z}, p{to.X, y0, to.Z}, c{to.X, y1, to.Z}, d{from.X, y1, from.Z};
      b.Triangle(a, p, c, out, 0, v0, u, v0, u, v1);
      b.Triangle(a, c, d, out, 0, v0, u, v1, 0, v1);
    });
  }

  // One upright face of the box footprint lo..hi, from height y0 to y1; the
  // texture runs left to right as seen from outside.
  void BoxFace(const std::string& mat, const Vector& lo, const Vector& hi, unsigned face, float y0, float y1,
               float uPeriod, float vPeriod) {
    switch (face) {
      case kPX: Upright(mat, {hi.X, 0, hi.Z}, {hi.X, 0, lo.Z}, y0, y1, {1, 0, 0}, uPeriod, vPeriod); break;
      case kNX: Upright(mat, {lo.X, 0, lo.Z}, {lo.X, 0, hi.Z}, y0, y1, {-1, 0, 0}, uPeriod, vPeriod); break;
      case kPZ: Upright(mat, {lo.X, 0, hi.Z}, {hi.X, 0, hi.Z}, y0, y1, {0, 0, 1}, uPeriod, vPeriod); break;
      case kNZ: Upright(mat, {hi.X, 0, lo.Z}, {lo.X, 0, lo.Z}, y0, y1, {0, 0, -1}, uPeriod, vPeriod); break;
      default: break;
    }
  }

  // The chosen faces of the box lo..hi.
  void Box(const std::string& mat, const Vector& lo, const Vector& hi, float uPeriod, float vPeriod,
           unsigned faces = kSides | kTop) {
    for (unsigned face : {kPX, kNX, kPZ, kNZ})
      if (faces & face) BoxFace(mat, lo, hi, face, lo.Y, hi.Y, uPeriod, vPeriod);
    float period = uPeriod > 0 ? uPeriod : std::max(hi.X - lo.X, hi.Z - lo.Z);
    if (faces & kTop) Flat(mat, lo.X, lo.Z, hi.X, hi.Z, hi.Y, period);
    if (faces & kBottom) Flat(mat, lo.X, lo.Z, hi.X, hi.Z, lo.Y, period, 0, true);
  }

  // A square sprite standing upright at `centre`, turned to face the point
  // `toward` across the ground, the texture once over it (glows: one layer,
  // so an additive sprite adds evenly whatever order it is drawn in).
  void Sprite(const std::string& mat, const Vector& centre, float size, const Vector& toward) {
    Vector n = Vector{toward.X - centre.X, 0, toward.Z - centre.Z}.unit();
    Vector right{-n.Z * size / 2, 0, n.X * size / 2}, up{0, size / 2, 0};
    PartOf(mat, "z").ops.push_back([=](MeshBuilder& b) {
      Vector a = centre - right - up, p = centre + right - up, c = centre + right + up, d = centre - right + up;
      b.Triangle(a, p, c, n, 0, 0, 1, 0, 1, 1);
      b.Triangle(a, c, d, n, 0, 0, 1, 1, 0, 1);
    });
  }

  // Round solids made by the mesh builder (cylinders, cones, spheres).
  void Solid(const std::string& mat, std::function<void(MeshBuilder&)> make) {
    PartOf(mat, "r").ops.push_back(std::move(make));
  }

  std::string Encode() const {
    MeshBuilder b;
    for (const Part& part : parts_) {
      const Mat& m = materials_[part.material];
      Color diffuse{0, 0, 0, 1}, emission{0, 0, 0, 1};
      if (m.look == Look::Lit) {
        float f = part.shade;
        diffuse = {m.colour.R * f, m.colour.G * f, m.colour.B * f, 1};
        emission = {diffuse.R * 0.8f, diffuse.G * 0.8f, diffuse.B * 0.8f, 1};
      } else {
        diffuse.A = m.alpha;
        emission = {m.colour.R, m.colour.G, m.colour.B, 1};
      }
      b.AddMaterial(part.name, diffuse, {0, 0, 0, 1}, emission, 0, m.texture);
      b.BeginPart(part.name, part.name);
      for (const auto& op : part.ops) op(b);
    }
    return b.Encode();
  }

 private:
  struct Mat {
    std::string name;
    Color colour;
    std::string texture;
    Look look;
    float alpha;
  };
  struct Part {
    std::string name;
    size_t material;
    float shade;
    std::vector<std::function<void(MeshBuilder&)>> ops;
  };

  Part& PartOf(const std::string& mat, const std::string& shade) {
    size_t m = 0;
    while (m < materials_.size() && materials_[m].name != mat) m++;
    if (m == materials_.size()) throw std::logic_error("level: no material " + mat);
    bool shaded = materials_[m].look == Look::Lit;
    std::string name = shaded ? mat + "_" + shade : mat;
    for (Part& p : parts_)
      if (p.name == name) return p;
    float f = 1;
    if (shaded) f = shade == "z" ? 0.84f : shade == "x" ? 0.7f : shade == "r" ? 0.86f : shade == "b" ? 0.5f : 1.0f;
    parts_.push_back({name, m, f, {}});
    return parts_.back();
  }

  std::vector<Mat> materials_;
  std::vector<Part> parts_;
};

// --- Building blocks shared by the arenas -----------------------------------

constexpr float kWallThick = 60;

struct WallStyle {
  std::string body, cap, band;  // cap and band may be empty
  float height = 100, capHeight = 8, bandHeight = 0, uPeriod = 200;
};

// The four walls round the drivable rectangle, their inner faces exactly on
// its border: the south and north walls run the full width, the west and east
// ones fit between them.
void Walls(LevelKit& k, const Area& a, const WallStyle& w) {
  float sx = a[0], sz = a[1], ex = a[2], ez = a[3], t = kWallThick, h = w.height;
  struct Piece {
    Vector lo, hi;
    unsigned faces, inner;
  };
  const Piece pieces[4] = {
      {{sx - t, 0, sz - t}, {ex + t, h, sz}, kSides, kPZ},
      {{sx - t, 0, ez}, {ex + t, h, ez + t}, kSides, kNZ},
      {{sx - t, 0, sz}, {sx, h, ez}, kPX | kNX, kPX},
      {{ex, 0, sz}, {ex + t, h, ez}, kPX | kNX, kNX},
  };
  for (const Piece& p : pieces) {
    unsigned faces = p.faces | (w.cap.empty() ? kTop : 0);
    if (!w.band.empty()) {
      faces &= ~p.inner;
      k.BoxFace(w.body, p.lo, p.hi, p.inner, 0, h - w.bandHeight, w.uPeriod, 0);
      k.BoxFace(w.band, p.lo, p.hi, p.inner, h - w.bandHeight, h, w.bandHeight * 2, 0);
    }
    k.Box(w.body, p.lo, p.hi, w.uPeriod, 0, faces);
    if (!w.cap.empty()) k.Box(w.cap, {p.lo.X, h, p.lo.Z}, {p.hi.X, h + w.capHeight, p.hi.Z}, w.capHeight * 5, 0, p.faces | kTop);
  }
}

// The drivable ground at Y = 0: cells of `cell` units, alternating between
// two materials so that speed reads from the floor.
void Ground(LevelKit& k, const Area& a, const std::string& matA, const std::string& matB, float period, float cell) {
  int i = 0;
  for (float x = a[0]; x < a[2] - 1; x += cell, i++) {
    int j = 0;
    for (float z = a[1]; z < a[3] - 1; z += cell, j++)
      k.Flat((i + j) % 2 ? matB : matA, x, z, std::min(x + cell, a[2]), std::min(z + cell, a[3]), 0, period);
  }
}

// The rectangle grown by d on every side.
Area Grown(const Area& a, float d) { return {a[0] - d, a[1] - d, a[2] + d, a[3] + d}; }

// Flat ground round the rectangle `hole`, reaching `reach` beyond it, at height y.
void Frame(LevelKit& k, const std::string& mat, const Area& hole, float reach, float y, float period) {
  Area o = Grown(hole, reach);
  float cell = 2000;
  k.Flat(mat, o[0], o[1], o[2], hole[1], y, period, cell);
  k.Flat(mat, o[0], hole[3], o[2], o[3], y, period, cell);
  k.Flat(mat, o[0], hole[1], hole[0], hole[3], y, period, cell);
  k.Flat(mat, hole[2], hole[1], o[2], hole[3], y, period, cell);
}

// The four outward faces of a rectangle between two heights (quay edges, skirts).
void Edge(LevelKit& k, const std::string& mat, const Area& r, float y0, float y1, float uPeriod) {
  Vector lo{r[0], y0, r[1]}, hi{r[2], y1, r[3]};
  k.Box(mat, lo, hi, uPeriod, 0, kSides);
}

// An obstacle exactly on its rectangle; `top` (if given) covers its top and
// `band` (if given) runs round its sides below the top.
void Block(LevelKit& k, const Area& r, float height, const std::string& sides, const std::string& top,
           float uPeriod, float topPeriod, const std::string& band = "", float bandHeight = 0) {
  Vector lo{r[0], 0, r[1]}, hi{r[2], height, r[3]};
  float bandFrom = band.empty() ? height : height - bandHeight;
  k.Box(sides, lo, {hi.X, bandFrom, hi.Z}, uPeriod, 0, kSides);
  if (!band.empty()) k.Box(band, {lo.X, bandFrom, lo.Z}, hi, bandHeight * 4, 0, kSides);
  k.Flat(top.empty() ? sides : top, r[0], r[1], r[2], r[3], height, topPeriod);
}

void Tree(LevelKit& k, float x, float z, float s) {
  k.Solid("bark", [=](MeshBuilder& b) { b.CylinderY({x, 0, z}, 16 * s, 150 * s, 6); });
  k.Solid("leaves", [=](MeshBuilder& b) {
    b.ConeY({x, 110 * s, z}, 120 * s, 300 * s, 8);
    b.ConeY({x, 260 * s, z}, 85 * s, 240 * s, 8);
  });
}

// A mast with a lamp head on top; an optional glow sprite round the lamp,
// turned to the middle of the arena.
void Lamp(LevelKit& k, float x, float z, float base, float height, const std::string& pole,
          const std::string& lamp, const std::string& glow = "", float glowSize = 0) {
  k.Solid(pole, [=](MeshBuilder& b) { b.CylinderY({x, base, z}, 18, height, 6); });
  k.Box(lamp, {x - 50, base + height, z - 50}, {x + 50, base + height + 40, z + 50}, 0, 0, kSides | kTop | kBottom);
  if (!glow.empty()) k.Sprite(glow, {x, base + height + 20, z}, glowSize, {0, 0, 0});
}

// A hill half sunk into the ground.
void Hill(LevelKit& k, const std::string& mat, float x, float z, float rx, float ry, float rz, float ground = 0) {
  k.Solid(mat, [=](MeshBuilder& b) { b.Sphere({x, ground - ry * 0.2f, z}, {rx, ry, rz}, 16, 8); });
}

// A tall building standing on `base`, with its window texture at a fixed size.
void Building(LevelKit& k, const std::string& mat, const std::string& roof, float x, float z, float w, float d,
              float base, float height) {
  Vector lo{x - w / 2, base, z - d / 2}, hi{x + w / 2, base + height, z + d / 2};
  k.Box(mat, lo, hi, 320, 320, kSides);
  k.Flat(roof, lo.X, lo.Z, hi.X, hi.Z, hi.Y, 500);
}

// Points round a rectangle at `out` units beyond it, about `spacing` apart,
// leaving the corners free.
std::vector<Vector> Around(const Area& a, float out, float spacing) {
  std::vector<Vector> points;
  Area o = Grown(a, out);
  for (int side = 0; side < 4; side++) {
    bool alongX = side < 2;
    float from = alongX ? o[0] : o[1], to = alongX ? o[2] : o[3];
    int n = static_cast<int>((to - from) / spacing);
    for (int i = 1; i < n; i++) {
      float t = from + (to - from) * i / n;
      if (alongX) points.push_back({t, 0, side == 0 ? o[1] : o[3]});
      else points.push_back({side == 2 ? o[0] : o[2], 0, t});
    }
  }
  return points;
}

// A small fixed hash for placing scenery the same way on every bake.
float Jitter(int i, int salt) {
  uint32_t h = static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(salt) * 40503u;
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return (h & 0xffff) / 65535.0f;
}

// --- The arenas -------------------------------------------------------------

struct Arena {
  const char* stage;
  const char* mesh;
  const char* next;
  const char* title;
  Area bounds;
  std::vector<Area> blocks;
  Vector player;
  Vector drivers[3];
  int enemies;
  float back[3];
  float fogStart, fogEnd;
  void (*dress)(LevelKit&, const Arena&);
};

// Beyond the walls, scenery that reaches above the ground stays this far out
// (the follow camera can be 256 units behind a vehicle touching a wall).
constexpr float kClear = 320;

// Stage 1: a sunny yard with lawns round it, four planters and trees.
void GreenYard(LevelKit& k, const Arena& a) {
  k.Material("yard", {0.86f, 0.82f, 0.72f}, "st_tiles.bmp");
  k.Material("yard_b", {0.8f, 0.78f, 0.7f}, "st_tiles.bmp");
  k.Material("fence", {0.82f, 0.86f, 0.82f}, "st_panel.bmp");
  k.Material("fence_cap", {1, 1, 1}, "st_hazard.bmp");
  k.Material("lawn", {0.95f, 1, 0.95f}, "st_grass.bmp");
  k.Material("planter", {0.82f, 0.8f, 0.76f}, "st_concrete.bmp");
  k.Material("bush", {0.6f, 0.85f, 0.5f}, "st_grass.bmp");
  k.Material("bark", {0.45f, 0.32f, 0.22f});
  k.Material("leaves", {0.42f, 0.7f, 0.36f}, "st_grass.bmp");
  k.Material("mast", {0.72f, 0.74f, 0.78f});
  k.Material("lamp", {1, 0.97f, 0.85f}, "", Look::Glow);
  k.Material("hill", {0.55f, 0.68f, 0.5f}, "st_rock.bmp");

  Ground(k, a.bounds, "yard", "yard_b", 250, 1000);
  Walls(k, a.bounds, {"fence", "fence_cap", "", 100, 8, 0, 200});
  Frame(k, "lawn", Grown(a.bounds, kWallThick), 9000, 0, 400);
  for (const Area& r : a.blocks) {
    Block(k, r, 80, "planter", "lawn", 200, 400);
    float cx = (r[0] + r[2]) / 2, cz = (r[1] + r[3]) / 2, w = (r[2] - r[0]) / 2;
    for (int i = 0; i < 5; i++) {
      float dx = i == 4 ? 0 : (i % 2 ? 1 : -1) * w * 0.5f, dz = i == 4 ? 0 : (i / 2 ? 1 : -1) * w * 0.5f;
      float s = i == 4 ? 1.3f : 0.9f;
      k.Solid("bush", [=](MeshBuilder& b) { b.Sphere({cx + dx, 80, cz + dz}, {90 * s, 30, 90 * s}, 10, 5); });
    }
  }
  int i = 0;
  for (const Vector& p : Around(a.bounds, kClear + 200, 520)) Tree(k, p.X, p.Z, 0.9f + 0.4f * Jitter(i++, 1));
  for (const Vector& p : Around(a.bounds, kClear + 700, 610)) Tree(k, p.X, p.Z, 1.1f + 0.5f * Jitter(i++, 2));
  for (int cx : {-1, 1})
    for (int cz : {-1, 1}) {
      float x = cx > 0 ? a.bounds[2] + 650 : a.bounds[0] - 650, z = cz > 0 ? a.bounds[3] + 650 : a.bounds[1] - 650;
      Lamp(k, x, z, 0, 700, "mast", "lamp");
    }
  for (int h = 0; h < 9; h++) {
    float angle = 2 * kPi * h / 9 + 0.3f * Jitter(h, 3);
    float r = 9000 + 1500 * Jitter(h, 4);
    Hill(k, "hill", std::sin(angle) * r, std::cos(angle) * r, 2400 + 800 * Jitter(h, 5), 600 + 500 * Jitter(h, 6),
         2000 + 600 * Jitter(h, 7));
  }
}

// Stage 2: a container quay at dusk, water round it and cranes beyond.
void HarbourDocks(LevelKit& k, const Arena& a) {
  k.Material("dock", {0.74f, 0.72f, 0.68f}, "st_concrete.bmp");
  k.Material("dock_b", {0.67f, 0.65f, 0.62f}, "st_concrete.bmp");
  k.Material("barrier", {0.86f, 0.84f, 0.8f}, "st_concrete.bmp");
  k.Material("barrier_cap", {1, 1, 1}, "st_hazard.bmp");
  k.Material("quay", {0.6f, 0.58f, 0.55f}, "st_concrete.bmp");
  k.Material("sea#V", {0.9f, 0.85f, 0.9f}, "st_water.bmp");
  k.Material("bollard", {0.3f, 0.3f, 0.32f});
  const Color boxes[5] = {{0.78f, 0.24f, 0.18f}, {0.22f, 0.4f, 0.72f}, {0.88f, 0.52f, 0.2f},
                          {0.26f, 0.56f, 0.36f}, {0.2f, 0.6f, 0.62f}};
  for (int c = 0; c < 5; c++) k.Material("container" + std::to_string(c), boxes[c], "st_container.bmp");
  k.Material("crane", {0.92f, 0.72f, 0.2f}, "st_panel.bmp");
  k.Material("dock_lamp", {1, 0.86f, 0.55f}, "", Look::Glow);
  k.Material("hull", {0.3f, 0.26f, 0.28f}, "st_panel.bmp");
  k.Material("skyline", {0.42f, 0.34f, 0.36f}, "st_windows.bmp");
  k.Material("roof", {0.36f, 0.3f, 0.32f});

  Ground(k, a.bounds, "dock", "dock_b", 500, 1000);
  Walls(k, a.bounds, {"barrier", "barrier_cap", "", 100, 8, 0, 300});
  Area wallOut = Grown(a.bounds, kWallThick), quay = Grown(wallOut, 360);
  Frame(k, "quay", wallOut, 360, 0, 500);
  Edge(k, "quay", quay, -40, 0, 500);
  Frame(k, "sea#V", quay, 9000, -40, 600);
  int i = 0;
  for (const Vector& p : Around(a.bounds, kWallThick + 200, 450))
    k.Solid("bollard", [=](MeshBuilder& b) { b.CylinderY(p, 14, 30, 6); });
  for (const Area& r : a.blocks) {
    float w = r[2] - r[0], d = r[3] - r[1];
    float h = w * d > 600000 ? 115 : 110;
    Block(k, r, h, "container" + std::to_string(i++ % 5), "", 300, 300);
  }
  for (const Vector& p : Around(quay, -20, 700)) Lamp(k, p.X, p.Z, 0, 420, "bollard", "dock_lamp");
  // Gantry cranes standing in the water beyond the north quay, jibs out to sea.
  for (float x : {-2200.0f, 0.0f, 2200.0f}) {
    float z = quay[3] + 500;
    for (float lx : {-300.0f, 300.0f})
      for (float lz : {-250.0f, 250.0f})
        k.Box("crane", {x + lx - 30, -40, z + lz - 30}, {x + lx + 30, 1100, z + lz + 30}, 200, 0, kSides);
    k.Box("crane", {x - 340, 1100, z - 290}, {x + 340, 1220, z + 290}, 200, 0, kSides | kTop | kBottom);
    k.Box("crane", {x - 60, 1140, z - 300}, {x + 60, 1220, z + 2600}, 200, 0, kSides | kTop | kBottom);
    k.Box("crane", {x - 120, 1220, z - 200}, {x + 120, 1420, z + 100}, 200, 0, kSides | kTop);
  }
  // A ship at anchor and a far shore of buildings.
  k.Box("hull", {-3500, -40, 9000}, {2500, 500, 9900}, 400, 0, kSides | kTop);
  for (int b = 0; b < 18; b++) {
    float angle = 0.35f * kPi + 1.3f * kPi * b / 17 + 0.05f * Jitter(b, 8);  // all round but the ship's side
    float r = 11000 + 1500 * Jitter(b, 9);
    Building(k, "skyline", "roof", std::sin(angle) * r, std::cos(angle) * r, 900 + 600 * Jitter(b, 10), 900, -40,
             1200 + 2000 * Jitter(b, 11));
  }
}

// Stage 3: a neon platform over a glowing void, with a skyline round it.
void NeonGrid(LevelKit& k, const Arena& a) {
  k.Material("neon_floor", {0.25f, 0.85f, 1.0f}, "st_grid.bmp");
  k.Material("neon_floor_b", {0.55f, 0.45f, 1.0f}, "st_grid.bmp");
  k.Material("neon_wall", {0.32f, 0.27f, 0.48f}, "st_panel.bmp");
  k.Material("neon_band#U", {1.0f, 0.3f, 0.85f}, "st_chevron.bmp", Look::Glow);
  k.Material("neon_cap", {1.0f, 0.35f, 0.9f}, "", Look::Glow);
  k.Material("neon_skirt", {0.26f, 0.22f, 0.42f}, "st_panel.bmp");
  k.Material("neon_void#V", {0.55f, 0.22f, 0.95f}, "st_grid.bmp", Look::Glow);
  k.Material("neon_block", {0.24f, 0.22f, 0.4f}, "st_panel.bmp");
  k.Material("neon_block_top", {0.2f, 0.95f, 1.0f}, "st_grid.bmp", Look::Glow);
  k.Material("tower", {0.55f, 0.62f, 1.0f}, "st_windows.bmp");
  k.Material("tower_roof", {0.2f, 0.18f, 0.35f});
  k.Material("beacon", {1.0f, 0.4f, 0.9f}, "", Look::Glow);
  k.Material("halo#A", {1.0f, 0.35f, 0.9f}, "st_glow.bmp", Look::Add, 0.9f);
  k.Material("halo_cyan#A", {0.3f, 0.9f, 1.0f}, "st_glow.bmp", Look::Add, 0.9f);

  Ground(k, a.bounds, "neon_floor", "neon_floor_b", 500, 1000);
  Walls(k, a.bounds, {"neon_wall", "neon_cap", "neon_band#U", 100, 6, 36, 200});
  Area wallOut = Grown(a.bounds, kWallThick);
  Edge(k, "neon_skirt", wallOut, -600, 0, 200);
  Frame(k, "neon_void#V", wallOut, 9000, -600, 1000);
  for (const Area& r : a.blocks) Block(k, r, 110, "neon_block", "neon_block_top", 200, 250);
  // The skyline stands in the void, well clear of the platform.
  for (int b = 0; b < 28; b++) {
    float angle = 2 * kPi * b / 28 + 0.08f * Jitter(b, 12);
    float r = 5200 + 3500 * Jitter(b, 13);
    float x = std::sin(angle) * r * 1.1f, z = std::cos(angle) * r;
    float w = 500 + 500 * Jitter(b, 14), h = 1200 + 2600 * Jitter(b, 15);
    Building(k, "tower", "tower_roof", x, z, w, w, -600, h + 600);
    if (b % 2 == 0) {
      k.Box("beacon", {x - 40, h, z - 40}, {x + 40, h + 120, z + 40}, 0, 0, kSides | kTop);
      k.Sprite(b % 4 ? "halo#A" : "halo_cyan#A", {x, h + 60, z}, 900, {0, 0, 0});
    }
  }
}

// Stage 4: a foundry floor on a lake of lava, furnaces, chimneys and smoke-red sky.
void FoundryCore(LevelKit& k, const Arena& a) {
  k.Material("foundry_floor", {0.64f, 0.6f, 0.56f}, "st_plate.bmp");
  k.Material("foundry_floor_b", {0.56f, 0.53f, 0.5f}, "st_plate.bmp");
  k.Material("foundry_wall", {0.58f, 0.52f, 0.48f}, "st_panel.bmp");
  k.Material("foundry_cap", {1, 1, 1}, "st_hazard.bmp");
  k.Material("rim", {0.46f, 0.43f, 0.42f}, "st_plate.bmp");
  k.Material("lava#U", {1, 1, 1}, "st_lava.bmp", Look::Glow);
  k.Material("furnace", {0.48f, 0.42f, 0.4f}, "st_panel.bmp");
  k.Material("reactor", {0.72f, 0.74f, 0.78f}, "st_plate.bmp");
  k.Material("reactor_top", {1.0f, 0.55f, 0.15f}, "st_grid.bmp", Look::Glow);
  k.Material("stripes", {1, 1, 1}, "st_hazard.bmp");
  k.Material("crate", {0.62f, 0.46f, 0.3f}, "st_container.bmp");
  k.Material("chimney", {0.5f, 0.45f, 0.42f}, "st_concrete.bmp");
  k.Material("chimney_glow", {1.0f, 0.5f, 0.15f}, "", Look::Glow);
  k.Material("fire#A", {1.0f, 0.5f, 0.15f}, "st_glow.bmp", Look::Add, 0.9f);
  k.Material("pipe", {0.55f, 0.5f, 0.48f}, "st_panel.bmp");
  k.Material("volcano", {0.4f, 0.3f, 0.28f}, "st_rock.bmp");

  Ground(k, a.bounds, "foundry_floor", "foundry_floor_b", 400, 1000);
  Walls(k, a.bounds, {"foundry_wall", "foundry_cap", "", 100, 8, 0, 200});
  Area wallOut = Grown(a.bounds, kWallThick), rim = Grown(wallOut, 360);
  Frame(k, "rim", wallOut, 360, 0, 400);
  Edge(k, "rim", rim, -60, 0, 400);
  Frame(k, "lava#U", rim, 9000, -60, 800);
  for (const Area& r : a.blocks) {
    float w = r[2] - r[0], d = r[3] - r[1];
    if (w >= 1000 && d >= 1000) {
      Block(k, r, 115, "reactor", "reactor_top", 250, 500);
    } else if (w >= 800 && d >= 800) {
      Block(k, r, 110, "furnace", "lava#U", 200, 800);
    } else if (w == d) {
      Block(k, r, 110, "crate", "", 400, 400);
    } else {
      Block(k, r, 90, "stripes", "", 60, 60);
    }
  }
  // Chimneys and a pipe run beyond the lava's edge.
  const float chimneys[8][2] = {{-5200, -1200}, {-5600, 1800}, {5200, 1200}, {5600, -1800},
                                {-2500, 4600},  {2400, 4900},  {-1800, -4800}, {2600, -4500}};
  for (int c = 0; c < 8; c++) {
    float x = chimneys[c][0], z = chimneys[c][1], r = 220 + 100 * Jitter(c, 16), h = 1800 + 1400 * Jitter(c, 17);
    k.Solid("chimney", [=](MeshBuilder& b) { b.CylinderY({x, -60, z}, r, h + 60, 12); });
    k.Solid("chimney_glow", [=](MeshBuilder& b) { b.CylinderY({x, h, z}, r * 1.08f, 50, 12); });
    k.Sprite("fire#A", {x, h + 150, z}, r * 5, {0, 0, 0});
  }
  for (float z : {-5200.0f, 5400.0f}) {
    k.Solid("pipe", [=](MeshBuilder& b) { b.CylinderX({0, 420, z}, 90, 6000, 10); });
    for (float x = -5400; x <= 5400; x += 1800)
      k.Box("pipe", {x - 50, -60, z - 50}, {x + 50, 420, z + 50}, 200, 0, kSides);
  }
  for (int v = 0; v < 7; v++) {
    float angle = 2 * kPi * v / 7 + 0.4f;
    float r = 10500 + 1500 * Jitter(v, 18);
    float x = std::sin(angle) * r, z = std::cos(angle) * r, rad = 2600 + 1200 * Jitter(v, 19);
    k.Solid("volcano", [=](MeshBuilder& b) { b.ConeY({x, -60, z}, rad, 1400 + 1400 * Jitter(v, 20), 14); });
  }
}

// Stage 5 (network): a floodlit duel arena, mirror-symmetric left and right,
// blue for the host's half and red for the client's.
void TwinDuel(LevelKit& k, const Arena& a) {
  k.Material("duel_blue", {0.55f, 0.64f, 0.86f}, "st_tiles.bmp");
  k.Material("duel_red", {0.86f, 0.6f, 0.55f}, "st_tiles.bmp");
  k.Material("duel_wall", {0.62f, 0.66f, 0.76f}, "st_panel.bmp");
  k.Material("duel_band#U", {0.85f, 0.95f, 1.0f}, "st_chevron.bmp", Look::Glow);
  k.Material("duel_cap", {0.7f, 0.9f, 1.0f}, "", Look::Glow);
  k.Material("duel_apron", {0.36f, 0.38f, 0.45f}, "st_plate.bmp");
  k.Material("duel_block", {0.58f, 0.62f, 0.7f}, "st_plate.bmp");
  k.Material("top_blue", {0.3f, 0.6f, 1.0f}, "st_grid.bmp", Look::Glow);
  k.Material("top_red", {1.0f, 0.38f, 0.3f}, "st_grid.bmp", Look::Glow);
  k.Material("top_white", {0.85f, 0.88f, 1.0f}, "st_grid.bmp", Look::Glow);
  k.Material("band_blue", {0.3f, 0.6f, 1.0f}, "", Look::Glow);
  k.Material("band_red", {1.0f, 0.38f, 0.3f}, "", Look::Glow);
  k.Material("band_white", {0.85f, 0.88f, 1.0f}, "", Look::Glow);
  k.Material("stand", {0.5f, 0.52f, 0.6f}, "st_concrete.bmp");
  k.Material("seats_blue", {0.25f, 0.4f, 0.85f}, "st_container.bmp");
  k.Material("seats_red", {0.85f, 0.28f, 0.24f}, "st_container.bmp");
  k.Material("mast", {0.7f, 0.72f, 0.78f});
  k.Material("flood", {0.95f, 0.97f, 1.0f}, "", Look::Glow);
  k.Material("flood_halo#A", {0.7f, 0.85f, 1.0f}, "st_glow.bmp", Look::Add, 0.8f);
  k.Material("hill", {0.3f, 0.34f, 0.42f}, "st_rock.bmp");

  const Area& b = a.bounds;
  k.Flat("duel_blue", b[0], b[1], 0, b[3], 0, 250, 1000);
  k.Flat("duel_red", 0, b[1], b[2], b[3], 0, 250, 1000);
  Walls(k, b, {"duel_wall", "duel_cap", "duel_band#U", 100, 6, 36, 200});
  Frame(k, "duel_apron", Grown(b, kWallThick), 9000, 0, 500);
  for (const Area& r : a.blocks) {
    float cx = (r[0] + r[2]) / 2;
    std::string team = cx < -1 ? "blue" : cx > 1 ? "red" : "white";
    Block(k, r, 110, "duel_block", "top_" + team, 200, 250, "band_" + team, 14);
  }
  // Grandstands along both sides, stepping up away from the arena.
  for (int side : {-1, 1}) {
    float inner = side < 0 ? b[0] - kClear - 100 : b[2] + kClear + 100;
    for (int step = 0; step < 6; step++) {
      float x0 = inner + side * step * 120, x1 = x0 + side * 120;
      Vector lo{std::min(x0, x1), 0, -2000}, hi{std::max(x0, x1), 60.0f + step * 70, 2000};
      k.Box("stand", lo, hi, 400, 0, kSides);
      k.Flat(side < 0 ? "seats_blue" : "seats_red", lo.X, lo.Z, hi.X, hi.Z, hi.Y, 240);
    }
  }
  for (int sx : {-1, 1})
    for (int sz : {-1, 1}) {
      float x = sx * (b[2] + 700), z = sz * (b[3] + 700);
      Lamp(k, x, z, 0, 900, "mast", "flood", "flood_halo#A", 700);
    }
  for (int h = 0; h < 10; h++) {
    float angle = 2 * kPi * h / 10;
    float r = 10000;
    Hill(k, "hill", std::sin(angle) * r, std::cos(angle) * r, 2800, 900 + 300 * (h % 3), 2200);
  }
}

// The stages in play order, then the network arena. Each single-play stage
// has more computer drivers or more obstacles than the one before, and a
// colour of its own. Start points: the player stands on the X = 0 line at the
// south end, so that the game's start rotation (the negated direction of the
// start point) is upright and faces +Z into the arena; the computer drivers
// start at the north end. Unused driver starts are valid points as well.
const std::vector<Arena>& Arenas() {
  static const std::vector<Arena> arenas = {
      {"stage01.stg", "level01.msh", "stage02.stg", "Green Yard",
       {-2500, -2500, 2500, 2500},
       {{-1500, -1500, -900, -900}, {900, -1500, 1500, -900}, {-1500, 900, -900, 1500}, {900, 900, 1500, 1500}},
       {0, 0, -2000},
       {{500, 0, 1900}, {-1900, 0, 1900}, {1900, 0, 1900}},
       1,
       {0.62f, 0.77f, 0.92f},
       3000,
       13000,
       GreenYard},
      {"stage02.stg", "level02.msh", "stage03.stg", "Harbour Docks",
       {-3000, -3000, 3000, 3000},
       {{-2200, -1700, -1000, -1400},
        {1000, -1700, 2200, -1400},
        {-400, -600, 400, 600},
        {-2200, 1400, -1000, 1700},
        {1000, 1400, 2200, 1700},
        {-2500, -300, -2200, 700},
        {2200, -700, 2500, 300}},
       {0, 0, -2400},
       {{-1600, 0, 2300}, {1600, 0, 2300}, {300, 0, 2500}},
       2,
       {0.88f, 0.56f, 0.38f},
       2500,
       12500,
       HarbourDocks},
      {"stage03.stg", "level03.msh", "stage04.stg", "Neon Grid",
       {-3500, -3000, 3500, 3000},
       {{-2250, -1750, -1750, -1250},
        {-1250, -1750, -750, -1250},
        {750, -1750, 1250, -1250},
        {1750, -1750, 2250, -1250},
        {-2250, -250, -1750, 250},
        {1750, -250, 2250, 250},
        {-2250, 1250, -1750, 1750},
        {-1250, 1250, -750, 1750},
        {750, 1250, 1250, 1750},
        {1750, 1250, 2250, 1750},
        {-400, -400, 400, 400}},
       {0, 0, -2500},
       {{-2800, 0, 2400}, {2800, 0, 2400}, {300, 0, 2500}},
       3,
       {0.1f, 0.05f, 0.2f},
       2000,
       12500,
       NeonGrid},
      {"stage04.stg", "level04.msh", "FIN", "Foundry Core",
       {-4000, -3000, 4000, 3000},
       {{-3000, -2000, -2200, -1200},
        {2200, -2000, 3000, -1200},
        {-3000, 1200, -2200, 2000},
        {2200, 1200, 3000, 2000},
        {-500, -500, 500, 500},
        {-1700, -1900, -500, -1650},
        {500, -1900, 1700, -1650},
        {-1700, 1650, -500, 1900},
        {500, 1650, 1700, 1900},
        {-1500, -200, -1100, 200},
        {1100, -200, 1500, 200},
        {-3700, -300, -3400, 300},
        {3400, -300, 3700, 300},
        {-2000, -2600, -1600, -2200},
        {1600, -2600, 2000, -2200}},
       {0, 0, -2500},
       {{-3300, 0, 2500}, {3300, 0, 2500}, {200, 0, 2500}},
       3,
       {0.32f, 0.13f, 0.08f},
       1500,
       13000,
       FoundryCore},
      {"stage05.stg", "level05.msh", "FIN", "Twin Duel",
       {-3000, -3000, 3000, 3000},
       {{-350, -350, 350, 350},
        {-1900, -1900, -1300, -1300},
        {1300, -1900, 1900, -1300},
        {-1900, 1300, -1300, 1900},
        {1300, 1300, 1900, 1900},
        {-2600, -250, -2000, 250},
        {2000, -250, 2600, 250},
        {-250, -2200, 250, -1500},
        {-250, 1500, 250, 2200}},
       {-1000, 0, -2400},
       {{1000, 0, -2400}, {-1000, 0, 2400}, {1000, 0, 2400}},
       1,
       {0.14f, 0.2f, 0.3f},
       2500,
       12500,
       TwinDuel},
  };
  return arenas;
}

}  // namespace

void Stages(const Out& out) {
  StageTextures(out);
  for (const Arena& a : Arenas()) {
    LevelKit kit;
    a.dress(kit, a);
    out.Write(std::string("mesh/") + a.mesh, kit.Encode());

    StageFile s;
    s.LevelMesh = a.mesh;
    s.NextStage = a.next;
    s.Title = a.title;
    s.bFog = true;
    s.FogStart = a.fogStart;
    s.FogEnd = a.fogEnd;
    s.Scale = 1;
    for (int c = 0; c < 3; c++) s.BackColor[c] = a.back[c];
    for (int d = 0; d < 3; d++) s.EnemyStart[d] = a.drivers[d];
    s.PlayerStart = a.player;
    s.EnemyNum = static_cast<uint8_t>(a.enemies);
    s.InAreas = {a.bounds};
    s.OutAreas = a.blocks;
    out.Write(std::string("stage/") + a.stage, EncodeStage(s));
  }
}

}  // namespace bake
