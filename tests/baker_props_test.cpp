// The baked props (shots, traps, items, effects, particles), read back
// through the game's own mesh reader and drawn the way the game draws them:
// each has parts and a material for every part, is the size its actor shows
// it at, stays within its triangle budget, sits where its actor places it,
// names only pictures that exist, and the glowing ones glow in their colour
// without washing out to white.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "core/registry.h"
#include "render/image.h"
#include "render/v2Mesh.h"
#include "tests/bake_fixture.h"
#include "tests/world_fixture.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Baked() { return BakedDir(); }

MeshFile Load(const std::string& name) {
  MeshFile mesh;
  mesh.Load((Baked() / "mesh" / name).string());
  return mesh;
}

// The box round every corner of the mesh, parts placed through their parents.
struct Box {
  Vector lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  float reach = 0;  // farthest corner from the mesh's origin
  Vector Size() const { return hi - lo; }
  Vector Centre() const { return (lo + hi) * 0.5f; }
  float Largest() const { return std::max({Size().X, Size().Y, Size().Z}); }
};

Box Bounds(const MeshFile& mesh) {
  Box box;
  for (const auto& [name, o] : mesh.Objects) {
    Vector offset;
    std::set<std::string> seen;
    for (auto at = mesh.Objects.find(name); at != mesh.Objects.end() && seen.insert(at->first).second;
         at = mesh.Objects.find(at->second.ParentName))
      offset += at->second.Location;
    for (size_t i = 0; i + 2 < o.Vertices.size(); i += 3) {
      const Vector p = Vector{o.Vertices[i], o.Vertices[i + 1], o.Vertices[i + 2]} + offset;
      box.lo = {std::min(box.lo.X, p.X), std::min(box.lo.Y, p.Y), std::min(box.lo.Z, p.Z)};
      box.hi = {std::max(box.hi.X, p.X), std::max(box.hi.Y, p.Y), std::max(box.hi.Z, p.Z)};
      box.reach = std::max(box.reach, p.vsize());
    }
  }
  return box;
}

// How the game shows each prop: the scale its actor draws it at (an effect's
// final scale), how large that must look in the arena (the largest side of
// its box, in world units), its triangle budget, whether it glows (drawn
// additively), and for the glowing ones the side it is seen from, whether it
// faces the camera, and its colour.
enum class Tint { kWarm, kCool, kGreen, kNone };
struct Prop {
  const char* name;
  float scale;
  float minSize, maxSize;
  int maxTriangles;
  bool glow;
  Vector view;  // from the prop toward the camera
  bool faceCamera;
  Tint tint;
};

const Vector kAbove{0, 0.5f, 1}, kFront{0, 0, 1}, kSide{1, 0.1f, 0};
const Prop kProps[] = {
    // The shot: a streak of 20 to 60 units (it flies 43 a frame).
    {"shot.msh", 1, 20, 60, 400, false, {}, false, Tint::kNone},
    // Traps touch at radius 10: a disc a little wider than that.
    {"trap1.msh", 1, 16, 48, 400, false, {}, false, Tint::kNone},
    // Round a held vehicle (radius 40, free beyond about 65).
    {"traplight.msh", 1, 90, 180, 400, true, kAbove, false, Tint::kCool},
    // Items touch at radius 12 and are drawn at half size.
    {"item_power.msh", 0.5f, 16, 48, 400, false, {}, false, Tint::kNone},
    {"item_repair.msh", 0.5f, 16, 48, 400, false, {}, false, Tint::kNone},
    // The lamp's marker at 1; also the muzzle flash (2) and wall flash (6).
    {"light.msh", 1, 20, 60, 400, true, kFront, false, Tint::kWarm},
    // Explosions end at 5 (10 for the large shot): about a vehicle and a half.
    {"exp.msh", 5, 80, 240, 400, true, kAbove, true, Tint::kWarm},
    // Exhaust flames end at 0.8 (their length varies 0.6 to 1.4 times).
    {"fire.msh", 0.8f, 40, 120, 400, true, kSide, false, Tint::kWarm},
    {"bfire.msh", 0.8f, 40, 140, 400, true, kSide, false, Tint::kWarm},
    // Boost flames: about 1.5 at boosting speed.
    {"cfire.msh", 1.5f, 60, 180, 400, true, kSide, false, Tint::kCool},
    {"wave.msh", 5, 80, 160, 400, true, kAbove, true, Tint::kCool},
    // The repair column towers over the vehicle.
    {"ltower.msh", 5, 200, 400, 400, true, kAbove, true, Tint::kGreen},
    // The shock wave hurts out to 10 * |(80, 80, 80)|, about 1386.
    {"shockwave.msh", 80, 2400, 3000, 400, true, Vector{0.3f, 0.6f, 1}, false, Tint::kCool},
    {"poweref.msh", 5, 100, 200, 400, true, kAbove, true, Tint::kWarm},
    // Particles come by the hundred: a few dozen triangles at most.
    {"spark.msh", 3, 6, 30, 50, true, kSide, false, Tint::kWarm},
    {"gomi.msh", 0.4f, 3, 15, 50, false, {}, false, Tint::kNone},
};

TEST(BakedPropsTest, EveryPropReadsBackAtItsSizeWithinBudget) {
  for (const Prop& prop : kProps) {
    SCOPED_TRACE(prop.name);
    const MeshFile mesh = Load(prop.name);
    ASSERT_FALSE(mesh.Objects.empty());
    size_t triangles = 0;
    for (const auto& [name, o] : mesh.Objects) {
      SCOPED_TRACE(name);
      EXPECT_EQ(mesh.Materials.count(o.MaterialName), 1u) << "part without its material";
      EXPECT_GT(o.Vertices.size(), 0u);
      EXPECT_EQ(o.TexCoords.size() * 3, o.Vertices.size() * 2);
      triangles += o.Vertices.size() / 9;
    }
    EXPECT_LE(triangles, static_cast<size_t>(prop.maxTriangles));
    const float size = Bounds(mesh).Largest() * prop.scale;
    EXPECT_GE(size, prop.minSize);
    EXPECT_LE(size, prop.maxSize);
  }
}

// Glowing props are added onto the scene: their colour must come from the
// emission (the draw alpha fades it through the diffuse alpha, so that is 1)
// over a dark diffuse. Solid props are lit, with a little emission so that
// they still show in fog.
TEST(BakedPropsTest, GlowsAreEmissiveAndSolidsAreLit) {
  for (const Prop& prop : kProps) {
    SCOPED_TRACE(prop.name);
    for (const auto& [name, m] : Load(prop.name).Materials) {
      SCOPED_TRACE(name);
      const float emission = std::max({m.Emission[0], m.Emission[1], m.Emission[2]});
      const float diffuse = std::max({m.Diffuse[0], m.Diffuse[1], m.Diffuse[2]});
      EXPECT_EQ(m.Diffuse[3], 1.0f);
      EXPECT_GT(emission, 0.05f);
      if (prop.glow) {
        EXPECT_LE(diffuse, 0.1f);
        EXPECT_GE(emission, 0.5f);
      } else {
        EXPECT_GE(diffuse, 0.1f);
      }
    }
  }
}

// Where the actors put them: shots and sparks point along their flight
// (+Z); flames trail behind their rider and roll about Z, and flashes roll
// and grow about their centre, so both sit on the axis; things on the ground
// neither sink into it nor float; items float above it.
TEST(BakedPropsTest, PropsSitWhereTheirActorsDrawThem) {
  for (const char* name : {"shot.msh", "spark.msh"}) {
    SCOPED_TRACE(name);
    const Vector s = Bounds(Load(name)).Size();
    EXPECT_GT(s.Z, 2 * std::max(s.X, s.Y));
  }
  for (const char* name : {"fire.msh", "bfire.msh", "cfire.msh", "light.msh"}) {
    SCOPED_TRACE(name);
    const Box box = Bounds(Load(name));
    EXPECT_NEAR(box.Centre().X, 0, 0.5f);
    EXPECT_NEAR(box.Centre().Y, 0, 0.5f);
    if (std::string(name) == "light.msh") {
      EXPECT_NEAR(box.Centre().Z, 0, 0.5f);
    } else {
      EXPECT_LE(box.hi.Z, 0.0f);
      EXPECT_LT(box.lo.Z, -0.5f * box.Largest());
    }
  }
  for (const char* name : {"trap1.msh", "traplight.msh", "wave.msh", "ltower.msh"}) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(Bounds(Load(name)).lo.Y, 0, 1);
  }
  for (const char* name : {"item_power.msh", "item_repair.msh"}) {
    SCOPED_TRACE(name);
    EXPECT_GT(Bounds(Load(name)).lo.Y, 4);
  }
}

// The shock wave's rings end where its damage ends, so a vehicle inside
// the visible wave is hurt and one outside it is not.
TEST(BakedPropsTest, ShockwaveReachesAsFarAsItHurts) {
  const float damage = 10 * Vector{80, 80, 80}.vsize();
  EXPECT_NEAR(Bounds(Load("shockwave.msh")).reach * 80, damage, damage * 0.05f);
}

class BakedPropsDrawTest : public WorldTest {
 protected:
  int ScreenWidth() const override { return 128; }
  int ScreenHeight() const override { return 96; }
  void SetUp() override {
    WorldTest::SetUp();
    fs::create_directory_symlink(Baked() / "mesh", "mesh");
    fs::create_directory_symlink(Baked() / "tex", "tex");
  }
};

// Every picture a prop names is in tex/, readable by the game, with sides
// that are powers of two; the glows that are laid on flat cards fall off to
// pure black (see-through) at the card's edges, so the card never shows.
TEST_F(BakedPropsDrawTest, TexturesNamedExistAndGlowCardsHaveClearEdges) {
  std::set<std::string> named;
  for (const Prop& prop : kProps)
    for (const auto& [name, m] : Load(prop.name).Materials)
      if (!subs::NullCut(m.TextureName).empty()) named.insert(subs::NullCut(m.TextureName));
  ASSERT_FALSE(named.empty());
  for (const std::string& name : named) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(files::IsRegularFile("tex/" + name));
    Image* image = mother::LoadImage(name);
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(std::has_single_bit(image->Width) && std::has_single_bit(image->Height));
  }
  // Which edges must be clear: left, right, bottom, top.
  struct Edges {
    const char* name;
    bool left, right, bottom, top;
  };
  for (const Edges& e : {Edges{"fx_glow.bmp", true, true, true, true}, Edges{"fx_star.bmp", true, true, true, true},
                         Edges{"fx_fireball.bmp", true, true, true, true},
                         Edges{"fx_flame.bmp", true, true, false, true}, Edges{"fx_beam.bmp", true, true, false, true},
                         Edges{"fx_ring.bmp", false, false, true, true}, Edges{"fx_spark.bmp", true, true, true, true},
                         Edges{"fx_wave.bmp", false, false, true, true}}) {
    SCOPED_TRACE(e.name);
    ASSERT_EQ(named.count(e.name), 1u);
    const Image* image = mother::LoadImage(e.name);
    ASSERT_NE(image, nullptr);
    const uint32_t w = image->Width, h = image->Height;
    auto alpha = [&](uint32_t x, uint32_t y) { return image->Pixels[(y * w + x) * 4 + 3]; };
    int opaque = 0;
    for (uint32_t y = 0; y < h; y++) opaque += (e.left && alpha(0, y)) + (e.right && alpha(w - 1, y));
    for (uint32_t x = 0; x < w; x++) opaque += (e.bottom && alpha(x, 0)) + (e.top && alpha(x, h - 1));
    EXPECT_EQ(opaque, 0);
  }
}

// Each glowing prop drawn as its effect draws it (additive, no depth test,
// at its final scale, facing the camera when its actor does) over a black
// screen lights a fair part of the view in its colour, and most of it is
// not burnt out to white.
TEST_F(BakedPropsDrawTest, GlowsLightTheViewInTheirColour) {
  for (const Prop& prop : kProps) {
    if (!prop.glow) continue;
    SCOPED_TRACE(prop.name);
    const Box box = Bounds(Load(prop.name));
    const Vector centre = box.Centre() * prop.scale;
    const float radius = box.Size().vsize() * 0.5f * prop.scale;
    auto actor = Spawn<Actor>(nullptr);
    actor->Mesh(prop.name);
    ASSERT_NE(actor->LoadedMesh, nullptr);
    actor->RenderStyle = 1;
    actor->DrawScale = {prop.scale, prop.scale, prop.scale};
    actor->bFaceCamera = prop.faceCamera;
    mother::CamLook = centre;
    mother::CamPos = centre + prop.view.unit() * (radius * 1.3f / std::tan(0.5236f));
    Frame();
    int lit = 0, white = 0;
    double r = 0, g = 0, b = 0;
    for (int y = 0; y < ScreenHeight(); y++)
      for (int x = 0; x < ScreenWidth(); x++) {
        const auto p = Pixel(x, y);
        if (std::max({p[0], p[1], p[2]}) < 24) continue;
        lit++;
        white += std::min({p[0], p[1], p[2]}) >= 250;
        r += p[0], g += p[1], b += p[2];
      }
    mother::Destroy(actor.get());
    const int pixels = ScreenWidth() * ScreenHeight();
    EXPECT_GT(lit, pixels / 50) << "the effect hardly shows";
    EXPECT_LT(white, lit / 4) << "the effect burns out to white";
    switch (prop.tint) {
      case Tint::kWarm:
        EXPECT_GT(r, 1.2 * b);
        break;
      case Tint::kCool:
        EXPECT_GT(b, 1.2 * r);
        break;
      case Tint::kGreen:
        EXPECT_GT(g, 1.2 * std::max(r, b));
        break;
      case Tint::kNone:
        break;
    }
  }
}

}  // namespace
