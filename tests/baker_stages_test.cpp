// The baked arenas and scenery. Each level mesh stands where its stage's
// collision is: walls on every border of the drivable rectangles, a block on
// every obstacle rectangle, ground under every drivable point and nothing
// solid-looking where vehicles can drive. The follow camera (128 above the
// ground, up to 256 behind the vehicle) never ends up inside the level, start
// points keep a vehicle clear of walls, obstacles and each other, the player
// starts upright facing into the arena, fog and colours suit each stage, the
// network arena is the same for both players, and the showroom and the
// ending's title look right from the cameras that show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/registry.h"
#include "render/v2Mesh.h"
#include "arena/stage_file.h"
#include "tests/bake_fixture.h"
#include "tests/world_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr float kRadius = 40;  // a vehicle's collision radius

const fs::path& Baked() { return BakedDir(); }

StageFile LoadStage(const std::string& name) {
  std::string bytes;
  StageFile s;
  EXPECT_TRUE(files::ReadWhole((Baked() / "stage" / name).string(), &bytes)) << name;
  EXPECT_TRUE(DecodeStage(bytes, &s)) << name;
  return s;
}

// The single-play stages in play order.
std::vector<std::string> Chain() {
  std::vector<std::string> names;
  for (std::string name = "stage01.stg"; name != "FIN" && names.size() < 20; name = LoadStage(name).NextStage)
    names.push_back(name);
  return names;
}

// Every stage the game can build: the chain and the network arena.
std::vector<std::string> AllStages() {
  std::vector<std::string> names = Chain();
  names.push_back("stage05.stg");
  return names;
}

struct Tri {
  Vector a, b, c;
  std::string material;
  // The game's flat normal, unit((a - b) x (c - b)).
  Vector Normal() const { return vector::Cross(a - b, c - b).unit(); }
  float MinY() const { return std::min({a.Y, b.Y, c.Y}); }
  float MaxY() const { return std::max({a.Y, b.Y, c.Y}); }
};

// The triangles of a mesh where the level drawer puts them (each part moved
// by its Location).
std::vector<Tri> Triangles(const std::string& meshName) {
  MeshFile mesh;
  mesh.Load((Baked() / "mesh" / meshName).string());
  std::vector<Tri> out;
  for (const auto& [name, o] : mesh.Objects)
    for (size_t i = 0; i + 9 <= o.Vertices.size(); i += 9) {
      auto at = [&](size_t k) {
        return Vector{o.Vertices[k], o.Vertices[k + 1], o.Vertices[k + 2]} + o.Location;
      };
      out.push_back({at(i), at(i + 3), at(i + 6), o.MaterialName});
    }
  return out;
}

// Whether (px, py) lies in the triangle (ax, ay) (bx, by) (cx, cy), edges included.
bool In2D(float px, float py, float ax, float ay, float bx, float by, float cx, float cy) {
  float d1 = (px - bx) * (ay - by) - (ax - bx) * (py - by);
  float d2 = (px - cx) * (by - cy) - (bx - cx) * (py - cy);
  float d3 = (px - ax) * (cy - ay) - (cx - ax) * (py - ay);
  const float e = 1e-3f;
  bool negative = d1 < -e || d2 < -e || d3 < -e, positive = d1 > e || d2 > e || d3 > e;
  return !(negative && positive);
}

bool InsideArea(const Area& a, float x, float z, float margin = 0) {
  return x > a[0] + margin && x < a[2] - margin && z > a[1] + margin && z < a[3] - margin;
}

// A stretch of collision border: from (x0, z0) to (x1, z1) on the ground,
// with the direction a wall standing on it must face (towards the ground a
// vehicle drives on).
struct Border {
  float x0, z0, x1, z1;
  Vector facing;
  std::string what;
};

std::vector<Border> Borders(const StageFile& s) {
  std::vector<Border> out;
  for (const Area& a : s.InAreas) {
    out.push_back({a[0], a[1], a[2], a[1], {0, 0, 1}, "south border"});
    out.push_back({a[0], a[3], a[2], a[3], {0, 0, -1}, "north border"});
    out.push_back({a[0], a[1], a[0], a[3], {1, 0, 0}, "west border"});
    out.push_back({a[2], a[1], a[2], a[3], {-1, 0, 0}, "east border"});
  }
  for (const Area& a : s.OutAreas) {
    out.push_back({a[0], a[1], a[2], a[1], {0, 0, -1}, "obstacle's south side"});
    out.push_back({a[0], a[3], a[2], a[3], {0, 0, 1}, "obstacle's north side"});
    out.push_back({a[0], a[1], a[0], a[3], {-1, 0, 0}, "obstacle's west side"});
    out.push_back({a[2], a[1], a[2], a[3], {1, 0, 0}, "obstacle's east side"});
  }
  return out;
}

// The triangles standing in the border's vertical plane, facing its way, as
// (distance along the border, height) triangles.
std::vector<std::array<float, 6>> WallFaces(const std::vector<Tri>& tris, const Border& b) {
  Vector dir = Vector{b.x1 - b.x0, 0, b.z1 - b.z0}.unit();
  auto onLine = [&](const Vector& v) { return std::fabs((v.X - b.x0) * dir.Z - (v.Z - b.z0) * dir.X) < 0.5f; };
  auto along = [&](const Vector& v) { return (v.X - b.x0) * dir.X + (v.Z - b.z0) * dir.Z; };
  std::vector<std::array<float, 6>> out;
  for (const Tri& t : tris)
    if (onLine(t.a) && onLine(t.b) && onLine(t.c) && vector::Dot(t.Normal(), b.facing) > 0.9f)
      out.push_back({along(t.a), t.a.Y, along(t.b), t.b.Y, along(t.c), t.c.Y});
  return out;
}

// Whether an upward-facing triangle at ground level covers (x, z).
bool GroundCovers(const std::vector<Tri>& tris, float x, float z, float scale = 1) {
  for (const Tri& t : tris) {
    if (std::fabs(t.MaxY()) > 0.5f || std::fabs(t.MinY()) > 0.5f) continue;
    if (t.Normal().Y < 0.99f) continue;
    if (In2D(x, z, t.a.X * scale, t.a.Z * scale, t.b.X * scale, t.b.Z * scale, t.c.X * scale, t.c.Z * scale))
      return true;
  }
  return false;
}

TEST(BakedStages, WallsStandWhereTheMapCollides) {
  for (const std::string& name : AllStages()) {
    StageFile s = LoadStage(name);
    ASSERT_EQ(s.Scale, 1.0f) << name << ": the checks below assume an unscaled arena";
    std::vector<Tri> tris = Triangles(s.LevelMesh);
    ASSERT_FALSE(tris.empty()) << s.LevelMesh;
    for (const Border& b : Borders(s)) {
      std::vector<std::array<float, 6>> faces = WallFaces(tris, b);
      float length = std::hypot(b.x1 - b.x0, b.z1 - b.z0);
      std::vector<float> samples;
      for (float along = 2; along < length - 2; along += 100) samples.push_back(along);
      samples.push_back(length - 2);
      int gaps = 0;
      for (float along : samples)
        for (float y : {5.0f, 80.0f}) {  // a vehicle's body, from just above the ground to 80
          bool covered = false;
          for (const auto& f : faces) covered = covered || In2D(along, y, f[0], f[1], f[2], f[3], f[4], f[5]);
          if (!covered && gaps++ == 0)
            ADD_FAILURE() << name << ": no wall on the " << b.what << " from (" << b.x0 << ", " << b.z0 << ") to ("
                          << b.x1 << ", " << b.z1 << ") at " << along << " along it, height " << y;
        }
    }
  }
}

// Ground at Y = 0 under every drivable point, and no part of the level
// standing up where a vehicle can drive: inside the walls and off the
// obstacles only flat ground.
TEST(BakedStages, DrivableGroundIsFlatAndWhole) {
  for (const std::string& name : AllStages()) {
    StageFile s = LoadStage(name);
    std::vector<Tri> tris = Triangles(s.LevelMesh);
    auto drivable = [&](float x, float z, float margin) {
      bool in = false;
      for (const Area& a : s.InAreas) in = in || InsideArea(a, x, z, margin);
      for (const Area& a : s.OutAreas) in = in && !InsideArea(a, x, z, -margin);
      return in;
    };
    int holes = 0;
    for (const Area& a : s.InAreas)
      for (float x = a[0] + 10; x < a[2]; x += 125)
        for (float z = a[1] + 10; z < a[3]; z += 125)
          if (drivable(x, z, 1) && !GroundCovers(tris, x, z) && holes++ < 3)
            ADD_FAILURE() << name << ": no ground under (" << x << ", " << z << ")";
    int standing = 0;
    for (const Tri& t : tris) {
      Vector mid = (t.a + t.b + t.c) / 3;
      bool flat = std::fabs(t.MinY()) < 0.5f && std::fabs(t.MaxY()) < 0.5f;
      if (drivable(mid.X, mid.Z, 1) && !flat && standing++ < 3)
        ADD_FAILURE() << name << ": part \"" << t.material << "\" stands up at (" << mid.X << ", " << mid.Y << ", "
                      << mid.Z << "), where vehicles drive through it";
    }
  }
}

// The follow camera is 128 above the ground and up to 256 behind a vehicle
// that keeps its radius inside the walls; nothing there may reach through
// that height, or the camera would end up inside it.
TEST(BakedStages, FollowCameraStaysOutOfTheLevel) {
  for (const std::string& name : AllStages()) {
    StageFile s = LoadStage(name);
    int crossing = 0;
    for (const Tri& t : Triangles(s.LevelMesh)) {
      bool near = false;
      for (const Area& a : s.InAreas)
        for (const Vector& v : {t.a, t.b, t.c}) near = near || InsideArea(a, v.X, v.Z, -260);
      if (near && t.MaxY() > 120 && t.MinY() < 136 && crossing++ < 3)
        ADD_FAILURE() << name << ": part \"" << t.material << "\" reaches through the camera's height at ("
                      << t.a.X << ", " << t.a.Z << ")";
    }
  }
}

// Distance from (x, z) to the rectangle (0 inside it).
float DistanceToArea(const Area& a, float x, float z) {
  float dx = std::max({a[0] - x, 0.0f, x - a[2]}), dz = std::max({a[1] - z, 0.0f, z - a[3]});
  return std::hypot(dx, dz);
}
// Distance from a point inside the rectangle to its border.
float DepthInArea(const Area& a, float x, float z) { return std::min({x - a[0], a[2] - x, z - a[1], a[3] - z}); }

TEST(BakedStages, StartsKeepClearOfWallsObstaclesAndEachOther) {
  for (const std::string& name : AllStages()) {
    StageFile s = LoadStage(name);
    bool network = name == "stage05.stg";
    struct Start {
      Vector at;
      std::string who;
      float clearance;  // the player's camera swings down behind the vehicle at the start
    };
    std::vector<Start> starts = {{s.PlayerStart, network ? "host" : "player", 300}};
    int drivers = network ? 1 : s.EnemyNum;
    for (int i = 0; i < drivers; i++)
      starts.push_back({s.EnemyStart[i], network ? "client" : "driver " + std::to_string(i), network ? 300 : kRadius});
    for (size_t i = 0; i < starts.size(); i++) {
      const Start& st = starts[i];
      EXPECT_EQ(st.at.Y, 0) << name << " " << st.who << " starts off the ground";
      float depth = -1;
      for (const Area& a : s.InAreas) depth = std::max(depth, DepthInArea(a, st.at.X, st.at.Z));
      EXPECT_GE(depth, st.clearance) << name << " " << st.who << " starts too near a wall";
      for (const Area& a : s.OutAreas)
        EXPECT_GE(DistanceToArea(a, st.at.X, st.at.Z), st.clearance) << name << " " << st.who << " starts too near an obstacle";
      for (size_t j = 0; j < i; j++)
        EXPECT_GE(std::hypot(st.at.X - starts[j].at.X, st.at.Z - starts[j].at.Z), 4 * kRadius)
            << name << " " << st.who << " starts on top of " << starts[j].who;
      // A computer driver's start X of exactly 0 would be replaced by a random value on loading.
      if (i > 0) {
        EXPECT_NE(st.at.X, 0) << name << " " << st.who;
      }
    }
  }
}

// The stage build turns the player by the negated direction of its start
// point; that must leave the vehicle upright (pitch and roll 0, or the
// steering would be mirrored) and facing into the arena. In network play
// both vehicles keep the zero rotation, facing +Z.
TEST(BakedStages, PlayersStartUprightFacingIntoTheArena) {
  for (const std::string& name : AllStages()) {
    StageFile s = LoadStage(name);
    const Area& a = s.InAreas.at(0);
    Vector middle{(a[0] + a[2]) / 2, 0, (a[1] + a[3]) / 2};
    bool network = name == "stage05.stg";
    std::vector<Vector> starts = {s.PlayerStart};
    if (network) starts.push_back(s.EnemyStart[0]);
    for (const Vector& start : starts) {
      Rotator r = network ? Rotator{} : s.PlayerStart.toRot() * -1.0f;
      EXPECT_NEAR(std::remainder(r.Pitch, 65536.0f), 0, 1) << name;
      EXPECT_NEAR(std::remainder(r.Roll, 65536.0f), 0, 1) << name;
      Vector heading = r.toVect();
      EXPECT_GT(vector::Dot(heading, (middle - start).unit()), 0.5f) << name << ": the vehicle starts facing away";
    }
  }
}

TEST(BakedStages, StagesRiseInDifficultyWithAColourOfTheirOwn) {
  std::vector<std::string> chain = Chain();
  ASSERT_GE(chain.size(), 4u);
  StageFile before;
  for (const std::string& name : AllStages()) {
    StageFile s = LoadStage(name);
    const Area& a = s.InAreas.at(0);
    float across = std::hypot(a[2] - a[0], a[3] - a[1]);
    EXPECT_TRUE(s.bFog) << name;
    EXPECT_LT(s.FogStart, across) << name << ": fog never dims the far walls";
    EXPECT_GT(s.FogEnd, across + 256) << name << ": fog hides the far walls";
    EXPECT_LE(s.FogEnd, 16384) << name << ": fog ends beyond the far plane";
    if (name != chain.front() && name != "stage05.stg") {
      float colour = std::hypot(s.BackColor[0] - before.BackColor[0], s.BackColor[1] - before.BackColor[1],
                                s.BackColor[2] - before.BackColor[2]);
      EXPECT_GT(colour, 0.25f) << name << " looks like the stage before it";
      EXPECT_GT(s.OutAreas.size(), before.OutAreas.size()) << name << " has no more obstacles than the stage before";
    }
    before = s;
  }
}

// The network arena looks and plays the same from both starts: it is its
// own mirror image across X = 0, and the client starts at the mirror image
// of the host's start.
TEST(BakedStages, NetworkArenaIsTheSameForBothPlayers) {
  StageFile s = LoadStage("stage05.stg");
  auto mirrored = [](const std::vector<Area>& areas) {
    std::multiset<std::array<float, 4>> out;
    for (const Area& a : areas) out.insert({-a[2], a[1], -a[0], a[3]});
    return out;
  };
  auto same = [](const std::vector<Area>& areas) { return std::multiset<std::array<float, 4>>(areas.begin(), areas.end()); };
  EXPECT_EQ(mirrored(s.InAreas), same(s.InAreas));
  EXPECT_EQ(mirrored(s.OutAreas), same(s.OutAreas));
  EXPECT_EQ(s.EnemyStart[0].X, -s.PlayerStart.X);
  EXPECT_EQ(s.EnemyStart[0].Z, s.PlayerStart.Z);
  EXPECT_NE(s.PlayerStart.X, 0) << "both players start on one spot";
  std::vector<Tri> tris = Triangles(s.LevelMesh);
  size_t left = 0, right = 0;
  for (const Tri& t : tris) ((t.a.X + t.b.X + t.c.X) < 0 ? left : right)++;
  EXPECT_NEAR(static_cast<double>(left), static_cast<double>(right), 0.02 * tris.size()) << "the scenery favours one side";
}

bool PowerOfTwo(uint32_t v) { return v && !(v & (v - 1)); }

// Textures of the level meshes and the scenery: 24-bit, sides a power of
// two, and (except on parts that are added onto the scene) no pure black,
// which the game draws see-through.
TEST(BakedStages, TexturesArePowersOfTwoWithoutHoles) {
  std::vector<std::string> meshes = {"selback.msh", "cleared.msh"};
  for (const std::string& name : AllStages()) meshes.push_back(LoadStage(name).LevelMesh);
  int checked = 0;
  for (const std::string& meshName : meshes) {
    MeshFile mesh;
    mesh.Load((Baked() / "mesh" / meshName).string());
    ASSERT_FALSE(mesh.Objects.empty()) << meshName;
    for (const auto& [material, m] : mesh.Materials) {
      std::string texture = subs::NullCut(m.TextureName);
      if (texture.empty()) continue;
      std::string bytes;
      ASSERT_TRUE(files::ReadWhole((Baked() / "tex" / texture).string(), &bytes)) << texture << " of " << meshName;
      ASSERT_GE(bytes.size(), 54u);
      auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
               static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
      };
      uint32_t w = u32(18), h = u32(22);
      EXPECT_EQ(bytes[28], 24) << texture;
      EXPECT_TRUE(PowerOfTwo(w) && PowerOfTwo(h)) << texture << " is " << w << " x " << h;
      ASSERT_EQ(bytes.size(), 54u + static_cast<size_t>(w) * h * 3) << texture;
      if (material.find("#A") != std::string::npos) continue;
      size_t black = 0;
      for (size_t i = 54; i + 3 <= bytes.size(); i += 3) black += !bytes[i] && !bytes[i + 1] && !bytes[i + 2];
      EXPECT_EQ(black, 0u) << texture << " (material \"" << material << "\" of " << meshName << ") has see-through pixels";
      checked++;
    }
  }
  EXPECT_GT(checked, 10);
}

// --- The showroom and the ending ---------------------------------------------

// A world with the baked meshes and textures in its working directory.
class SceneryTest : public WorldTest {
 protected:
  int ScreenWidth() const override { return 128; }
  int ScreenHeight() const override { return 96; }
  void SetUp() override {
    WorldTest::SetUp();
    for (const char* d : {"mesh", "tex"}) fs::copy(Baked() / d, d, fs::copy_options::recursive);
  }
  void Level(const std::string& mesh, float scale) {
    Actor::M->LevelActor = Spawn<::Level>(nullptr);
    Actor::M->LevelActor->Mesh(mesh);
    Actor::M->LevelActor->DrawScale = {scale, scale, scale};
  }
  // Pixels that show the title's gold.
  int Gold(int x0, int x1) const {
    int n = 0;
    for (int y = 0; y < ScreenHeight(); y++)
      for (int x = x0; x < x1; x++) {
        auto p = Pixel(x, y);
        n += p[0] > 200 && p[1] > 110 && p[2] < 110;
      }
    return n;
  }
};

// The selection camera at (0, 40, 128) looking along -Z sees the showroom
// behind the vehicles: floor and wall fill the whole view up to the wall's
// top, with nothing of the empty clear colour showing through.
TEST_F(SceneryTest, ShowroomFillsTheSelectionView) {
  Level("selback.msh", 1);
  Actor::M->BackGround({0, 0, 0, 0});
  mother::CamPos = {0, 40, 128};
  mother::CamLook = {0, 40, 0};
  Frame();
  int empty = 0;
  for (int y = 0; y < ScreenHeight() * 2 / 3; y++)
    for (int x = 0; x < ScreenWidth(); x++) {
      auto p = Pixel(x, y);
      empty += p[0] + p[1] + p[2] == 0;
    }
  EXPECT_EQ(empty, 0);
}

// The showroom's floor carries the selection's vehicles on their circle of
// radius 256 round (0, 0, -256), and, at the ending's eight times the size,
// the cars that race within 4096 of the middle.
TEST(BakedScenery, ShowroomFloorCarriesTheTurntableAndTheEndingsCars) {
  std::vector<Tri> tris = Triangles("selback.msh");
  for (int i = 0; i < 40; i++) {
    float a = 2 * 3.14159265f * i / 40;
    EXPECT_TRUE(GroundCovers(tris, 256 * std::sin(a), -256 + 256 * std::cos(a))) << "turntable slot at angle " << a;
    for (float r : {0.0f, 2048.0f, 4096.0f})
      EXPECT_TRUE(GroundCovers(tris, r * std::sin(a), r * std::cos(a), 8)) << "ending floor at radius " << r;
  }
}

// The ending's title, drawn at scale 5 at (0, Y, 512) before the camera at
// (0, 32, -512) looking at (0, 128, 0): hidden under the showroom floor when
// it starts at Y = -192, in full view once it has risen to 192, and narrow
// enough to spin there without reaching the camera.
TEST_F(SceneryTest, EndingTitleRisesOutOfTheFloorIntoView) {
  mother::CamPos = {0, 32, -512};
  mother::CamLook = {0, 128, 0};
  auto title = Spawn<Actor>(nullptr);
  title->Mesh("cleared.msh");
  title->DrawScale = {5, 5, 5};
  title->Location = {0, 192, 512};
  Frame();
  EXPECT_GT(Gold(0, ScreenWidth()), ScreenWidth() * ScreenHeight() / 50) << "the title is not in view";
  EXPECT_EQ(Gold(0, 3) + Gold(ScreenWidth() - 3, ScreenWidth()), 0) << "the title does not fit the view";
  // It reads left to right: the wide "C" is the first letter on the left, the
  // thin "!" the last on the right.
  auto letter = [&](int from, int step) {
    int x = from, width = 0;
    while (Gold(x, x + 1) == 0) x += step;
    for (; x >= 0 && x < ScreenWidth() && Gold(x, x + 1) > 0; x += step) width++;
    return width;
  };
  EXPECT_GT(letter(0, 1), 2 * letter(ScreenWidth() - 1, -1)) << "the title is mirrored";

  Level("selback.msh", 8);
  Frame();
  EXPECT_GT(Gold(0, ScreenWidth()), ScreenWidth() * ScreenHeight() / 50) << "the backdrop hides the title";
  title->Location.Y = -192;
  Frame();
  EXPECT_EQ(Gold(0, ScreenWidth()), 0) << "the title shows through the floor before it rises";

  float reach = 0;
  for (const Tri& t : Triangles("cleared.msh"))
    for (const Vector& v : {t.a, t.b, t.c}) reach = std::max(reach, std::hypot(v.X, v.Z) * 5);
  EXPECT_LT(reach, 1024 - 100) << "spinning, the title sweeps into the camera";
}

}  // namespace
