// The baker's scenery: "selback.msh", the showroom behind the title and the
// vehicle selection (and, drawn eight times larger, behind the ending), and
// "cleared.msh", the block-letter title that rises in the ending.
//
// The showroom is round: a turntable where the selection's vehicles stand
// (on a circle of radius 256 round (0, 0, -256)), a floor of rings round it,
// and a ring wall all round, so that the selection camera at (0, 40, 128)
// looking along -Z sees the wall behind the vehicles, and the ending camera
// at (0, 32, -512) looking along +Z at eight times the size sees its far side
// beyond the cars that race across the floor (within 4096 of the middle, that
// is 512 model units). The floor is one level at Y = 0, cut into rings that
// meet edge to edge, so no two surfaces lie on top of each other.
#include <cmath>
#include <string>
#include <vector>

#include "tools/baker/baker.h"
#include "tools/baker/mesh_builder.h"

namespace bake {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTableZ = -256;  // the turntable's middle on Z
constexpr int kSides = 64;       // segments round every ring
constexpr float kWallRadius = 900;
constexpr float kWallHeight = 480;

Color Times(Color c, float f) { return {c.R * f, c.G * f, c.B * f, 1}; }

// A material that reads as lit (its colour mostly from emission, the game's
// one light being small and near the middle) or as glowing.
void Lit(MeshBuilder& b, const std::string& name, Color c, const std::string& texture = "") {
  b.AddMaterial(name, c, {0, 0, 0, 1}, Times(c, 0.8f), 0, texture);
}
void Glow(MeshBuilder& b, const std::string& name, Color c, const std::string& texture = "") {
  b.AddMaterial(name, {0, 0, 0, 1}, {0, 0, 0, 1}, c, 0, texture);
}

Vector OnRing(float radius, int i, float y = 0) {
  float a = 2 * kPi * i / kSides;
  return {radius * std::sin(a), y, kTableZ + radius * std::cos(a)};
}

// A flat ring (or disc, inner 0) round the turntable's middle at Y = 0,
// facing up, its texture fixed to the floor every `period` units.
void FloorRing(MeshBuilder& b, float inner, float outer, float period) {
  for (int i = 0; i < kSides; i++) {
    Vector o0 = OnRing(outer, i), o1 = OnRing(outer, i + 1);
    auto tri = [&](const Vector& p, const Vector& q, const Vector& r) {
      b.Triangle(p, q, r, {0, 1, 0}, p.X / period, p.Z / period, q.X / period, q.Z / period, r.X / period,
                 r.Z / period);
    };
    if (inner <= 0) {
      tri(OnRing(0, 0), o0, o1);
    } else {
      Vector i0 = OnRing(inner, i), i1 = OnRing(inner, i + 1);
      tri(i0, o0, o1);
      tri(i0, o1, i1);
    }
  }
}

// A band of the ring wall from y0 to y1, facing the middle; the texture
// repeats `repeats` times round the ring and once over the band's height.
void WallBand(MeshBuilder& b, float radius, float y0, float y1, float repeats) {
  for (int i = 0; i < kSides; i++) {
    Vector a = OnRing(radius, i, y0), p = OnRing(radius, i + 1, y0), c = OnRing(radius, i + 1, y1),
           d = OnRing(radius, i, y1);
    Vector in = Vector{0, 0, kTableZ} - (a + p) * 0.5f;
    in.Y = 0;
    float u0 = repeats * i / kSides, u1 = repeats * (i + 1) / kSides;
    b.Triangle(a, p, c, in, u0, 0, u1, 0, u1, 1);
    b.Triangle(a, c, d, in, u0, 0, u1, 1, u0, 1);
  }
}

std::string Showroom() {
  MeshBuilder b;
  Lit(b, "table", {0.74f, 0.77f, 0.84f}, "st_plate.bmp");
  Lit(b, "track", {0.3f, 0.33f, 0.42f}, "st_plate.bmp");
  Glow(b, "track_glow", {0.3f, 0.85f, 1.0f});
  Glow(b, "rim_glow", {0.9f, 0.96f, 1.0f});
  Lit(b, "floor", {0.3f, 0.33f, 0.44f}, "st_tiles.bmp");
  Glow(b, "floor_line", {0.2f, 0.42f, 0.85f});
  Lit(b, "skirting", {0.3f, 0.32f, 0.4f}, "st_panel.bmp");
  Glow(b, "screen", {0.3f, 0.5f, 1.0f}, "st_grid.bmp");
  Glow(b, "band#U", {0.35f, 0.9f, 1.0f}, "st_chevron.bmp");
  Lit(b, "cornice", {0.5f, 0.54f, 0.64f}, "st_panel.bmp");
  Glow(b, "pillar_glow", {0.75f, 0.9f, 1.0f});
  Lit(b, "arch", {0.36f, 0.38f, 0.48f}, "st_plate.bmp");
  Glow(b, "arch_glow", {1.0f, 0.45f, 0.85f});

  // The turntable: a plate, the track the vehicles turn on between two glowing
  // lines, an outer plate and a bright rim.
  b.BeginPart("table", "table");
  FloorRing(b, 0, 230, 64);
  FloorRing(b, 282, 320, 64);
  b.BeginPart("track", "track");
  FloorRing(b, 240, 272, 64);
  b.BeginPart("track_glow", "track_glow");
  FloorRing(b, 230, 240, 64);
  FloorRing(b, 272, 282, 64);
  b.BeginPart("rim_glow", "rim_glow");
  FloorRing(b, 320, 336, 64);

  // The floor out to the wall, with two faint rings of light.
  b.BeginPart("floor", "floor");
  FloorRing(b, 336, 550, 128);
  FloorRing(b, 558, 750, 128);
  FloorRing(b, 758, kWallRadius, 128);
  b.BeginPart("floor_line", "floor_line");
  FloorRing(b, 550, 558, 128);
  FloorRing(b, 750, 758, 128);

  // The ring wall: skirting, a glowing grid, a running band of chevrons and a cornice.
  b.BeginPart("skirting", "skirting");
  WallBand(b, kWallRadius, 0, 60, 48);
  b.BeginPart("screen", "screen");
  WallBand(b, kWallRadius, 60, 400, 24);
  b.BeginPart("band#U", "band#U");
  WallBand(b, kWallRadius, 400, 436, 96);
  b.BeginPart("cornice", "cornice");
  WallBand(b, kWallRadius, 436, kWallHeight, 48);

  // Columns of light round the wall, just in front of it.
  b.BeginPart("pillar_glow", "pillar_glow");
  for (int i = 0; i < 12; i++) {
    float a = 2 * kPi * (i + 0.5f) / 12;
    Vector c{(kWallRadius - 14) * std::sin(a), 230, kTableZ + (kWallRadius - 14) * std::cos(a)};
    b.Box(c, {8, 170, 8});
  }

  // An arch behind the turntable framing the vehicles on the selection screen.
  b.BeginPart("arch", "arch");
  float back = kTableZ - 760;
  b.Box({-470, 280, back}, {40, 280, 40});
  b.Box({470, 280, back}, {40, 280, 40});
  b.Box({0, 540, back}, {510, 24, 40});
  b.BeginPart("arch_glow", "arch_glow");
  b.Box({-470, 260, back + 42}, {6, 240, 2});
  b.Box({470, 260, back + 42}, {6, 240, 2});
  b.Box({0, 540, back + 42}, {440, 5, 2});
  return b.Encode();
}

// The ending's title in block letters, five by seven cells each, built of
// boxes: bright gold faces, paler tops, deeper sides. It reads left to right
// from the ending camera, which looks along +Z (its right is -X), and spins
// about its middle; its foot is at Y = 0 so that it rises out of the floor.
std::string ClearedTitle() {
  static const char* const kGlyphs[8][7] = {
      {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."},  // C
      {"#....", "#....", "#....", "#....", "#....", "#....", "#####"},  // L
      {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
      {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // A
      {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
      {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
      {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."},  // D
      {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."},  // !
  };
  constexpr float cell = 5, depth = 4;
  constexpr int columns = 8 * 5 + 7;
  const float left = columns * cell / 2;  // the first letter's X edge; letters run toward -X

  struct Run {
    float x0, x1, y0, y1;
  };
  std::vector<Run> runs;
  for (int g = 0; g < 8; g++)
    for (int row = 0; row < 7; row++) {
      const char* line = kGlyphs[g][row];
      for (int c = 0; c < 5;) {
        if (line[c] != '#') {
          c++;
          continue;
        }
        int end = c;
        while (end < 5 && line[end] == '#') end++;
        float xa = left - (g * 6 + c) * cell, xb = left - (g * 6 + end) * cell;
        runs.push_back({xb, xa, (6 - row) * cell + 4, (7 - row) * cell + 4});
        c = end;
      }
    }

  MeshBuilder b;
  b.AddMaterial("gold_face", {0.2f, 0.15f, 0.05f, 1}, {0, 0, 0, 1}, {1.0f, 0.78f, 0.18f, 1});
  b.AddMaterial("gold_top", {0.2f, 0.18f, 0.1f, 1}, {0, 0, 0, 1}, {1.0f, 0.93f, 0.6f, 1});
  b.AddMaterial("gold_side", {0.15f, 0.1f, 0.02f, 1}, {0, 0, 0, 1}, {0.78f, 0.46f, 0.08f, 1});
  b.AddMaterial("underline", {0.2f, 0.05f, 0.05f, 1}, {0, 0, 0, 1}, {1.0f, 0.3f, 0.2f, 1});
  auto faces = [&](const char* part, auto emit) {
    b.BeginPart(part, part);
    for (const Run& r : runs) emit(r);
  };
  faces("gold_face", [&](const Run& r) {
    b.Quad({r.x0, r.y0, -depth}, {r.x1, r.y0, -depth}, {r.x1, r.y1, -depth}, {r.x0, r.y1, -depth}, {0, 0, -1});
    b.Quad({r.x0, r.y0, depth}, {r.x1, r.y0, depth}, {r.x1, r.y1, depth}, {r.x0, r.y1, depth}, {0, 0, 1});
  });
  faces("gold_top", [&](const Run& r) {
    b.Quad({r.x0, r.y1, -depth}, {r.x1, r.y1, -depth}, {r.x1, r.y1, depth}, {r.x0, r.y1, depth}, {0, 1, 0});
  });
  faces("gold_side", [&](const Run& r) {
    b.Quad({r.x0, r.y0, -depth}, {r.x1, r.y0, -depth}, {r.x1, r.y0, depth}, {r.x0, r.y0, depth}, {0, -1, 0});
    b.Quad({r.x0, r.y0, -depth}, {r.x0, r.y1, -depth}, {r.x0, r.y1, depth}, {r.x0, r.y0, depth}, {-1, 0, 0});
    b.Quad({r.x1, r.y0, -depth}, {r.x1, r.y1, -depth}, {r.x1, r.y1, depth}, {r.x1, r.y0, depth}, {1, 0, 0});
  });
  b.BeginPart("underline", "underline");
  b.Box({0, 1.5f, 0}, {left, 1.5f, depth * 0.75f});
  return b.Encode();
}

}  // namespace

void Scenery(const Out& out) {
  out.Write("mesh/selback.msh", Showroom());
  out.Write("mesh/cleared.msh", ClearedTitle());
}

}  // namespace bake
