// The baked vehicles read back through the game's own readers: each mesh has
// its body at the root, fits its collision circle with the nose and guns
// ahead, and shows its colours under the arena's lamp; each animation has the
// sequences the vehicle plays, names parts of every mesh that uses it, loops
// without a jump, rolls the wheels forward and steers the right way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "core/light.h"
#include "core/registry.h"
#include "core/world.h"
#include "render/Animation.h"
#include "render/rMesh.h"
#include "render/v2Mesh.h"
#include "tests/bake_fixture.h"
#include "tests/world_fixture.h"

namespace fs = std::filesystem;

namespace {



// A baked file named the game's way ("mesh\unit.msh").
std::string Baked(const std::string& gameName) { return files::GamePath(BakedDir().string() + "\\" + gameName); }

MeshFile LoadMesh(const std::string& name) {
  MeshFile f;
  f.Load(Baked("mesh\\" + name));
  return f;
}

// Where a part's origin sits at rest: its own location plus its parents'.
Vector RestOrigin(const MeshFile& f, const std::string& part) {
  Vector at;
  std::set<std::string> seen;
  for (auto it = f.Objects.find(part); it != f.Objects.end() && seen.insert(it->first).second;
       it = f.Objects.find(it->second.ParentName))
    at += it->second.Location;
  return at;
}

struct Box {
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f, minZ = 1e9f, maxZ = -1e9f, reach = 0;
  void Add(const Vector& p) {
    minX = std::min(minX, p.X), maxX = std::max(maxX, p.X);
    minY = std::min(minY, p.Y), maxY = std::max(maxY, p.Y);
    minZ = std::min(minZ, p.Z), maxZ = std::max(maxZ, p.Z);
    reach = std::max(reach, std::hypot(p.X, p.Z));
  }
};

// The rest-pose bounds of one part, or of the whole mesh when part is empty.
Box Bounds(const MeshFile& f, const std::string& part = "") {
  Box b;
  for (const auto& [name, o] : f.Objects) {
    if (!part.empty() && name != part) continue;
    Vector origin = RestOrigin(f, name);
    for (size_t i = 0; i + 2 < o.Vertices.size(); i += 3)
      b.Add(origin + Vector{o.Vertices[i], o.Vertices[i + 1], o.Vertices[i + 2]});
  }
  return b;
}

struct Vehicle {
  const char* name;
  const char* mesh;
};
const Vehicle kVehicles[] = {
    {"SCP40", "unit.msh"}, {"HBKverS", "unit2.msh"}, {"TPR2nd", "unit4.msh"}, {"THUBID05", "unit5.msh"},
    {"TWINENIV", "unit6.msh"},
};

void PrintTo(const Vehicle& v, std::ostream* os) { *os << v.mesh; }

class BakedVehicle : public ::testing::TestWithParam<Vehicle> {};

TEST_P(BakedVehicle, ReadsBackWithItsBodyAtTheRoot) {
  MeshFile f = LoadMesh(GetParam().mesh);
  ASSERT_GE(f.Objects.size(), 3u) << "a body, running gear and a gun at least";
  ASSERT_TRUE(f.Objects.count("body"));
  EXPECT_EQ(f.Objects.at("body").ParentName, "");
  for (const auto& [name, o] : f.Objects) {
    EXPECT_FALSE(o.Vertices.empty()) << name;
    EXPECT_TRUE(f.Materials.count(o.MaterialName)) << name << " is drawn with " << o.MaterialName;
    EXPECT_TRUE(o.ParentName.empty() || f.Objects.count(o.ParentName)) << name << " hangs on " << o.ParentName;
  }
}

// The collision circle has radius 40; the vehicle stands on the ground at
// Y = 0, faces +Z, and its nose reaches further than its tail.
TEST_P(BakedVehicle, FitsItsCollisionCircleFacingForward) {
  Box b = Bounds(LoadMesh(GetParam().mesh));
  EXPECT_LE(b.reach, 46) << "overhangs the collision circle";
  EXPECT_GE(b.maxZ - b.minZ, 64) << "too short for its circle";
  EXPECT_GE(b.maxX - b.minX, 36) << "too narrow for its circle";
  EXPECT_LT(b.maxX - b.minX, b.maxZ - b.minZ) << "longer than wide";
  EXPECT_NEAR(b.maxX, -b.minX, 0.5f) << "symmetric about its middle";
  EXPECT_GT(b.maxZ, -b.minZ) << "nose toward +Z";
  EXPECT_GE(b.minY, -0.01f) << "sinks into the ground";
  EXPECT_LE(b.minY, 3) << "floats above the ground";
  EXPECT_LE(b.maxY, 40) << "taller than the follow camera expects";
}

TEST_P(BakedVehicle, GunsPointForward) {
  MeshFile f = LoadMesh(GetParam().mesh);
  int guns = 0;
  for (const auto& [name, o] : f.Objects) {
    if (name.rfind("gun", 0) != 0 && name.rfind("cannon", 0) != 0) continue;
    guns++;
    Box g = Bounds(f, name);
    const float pivot = RestOrigin(f, name).Z;
    EXPECT_GT(g.maxZ, 0) << name << " sits behind the middle";
    EXPECT_GT(g.maxZ - pivot, 1.5f * (pivot - g.minZ)) << name << " points backward";
    EXPECT_GT(g.maxZ - g.minZ, std::max(g.maxX - g.minX, g.maxY - g.minY)) << name << " is not a barrel along Z";
  }
  EXPECT_GE(guns, 1);
}

INSTANTIATE_TEST_SUITE_P(Vehicles, BakedVehicle, ::testing::ValuesIn(kVehicles),
                         [](const auto& info) { return std::string(info.param.name); });

struct AnimUse {
  const char* file;
  std::vector<const char*> meshes;
};
const AnimUse kAnims[] = {
    {"unit.va", {"unit.msh"}},
    {"unit2.va", {"unit2.msh"}},
    {"unit3.va", {"unit4.msh"}},
    {"unit4.va", {"unit5.msh", "unit6.msh"}},
};

// An animation loaded from the bake, playing on a mesh with the parts of
// the given mesh file (FrameAnim only needs their names).
struct Player {
  Animation anim;
  rMesh mesh;
  explicit Player(const AnimUse& use) {
    anim.Load(Baked("Anim\\" + std::string(use.file)), world::AnimDir);
    for (const auto& [name, o] : LoadMesh(use.meshes[0]).Objects) mesh.Objects[name];
    anim.AnimatedMesh = &mesh;
  }
  // Part names that the sequence animates.
  std::vector<std::string> Parts(const std::string& seq) const {
    std::vector<std::string> names;
    for (const auto& [name, pose] : anim.Keys.at(seq).at(0)) names.push_back(name);
    return names;
  }
  AnimData At(const std::string& seq, float t, const std::string& part) const {
    AnimPose p = anim.FrameAnim(seq, t);
    auto it = p.find(part);
    return it == p.end() ? AnimData{} : it->second;
  }
  // How far each rotation component of a part really turns over the whole
  // sequence, following the player in small steps.
  Rotator Travel(const std::string& seq, const std::string& part, Rotator* largestStep = nullptr) const {
    Rotator total, largest;
    AnimData prev = At(seq, 0, part);
    const float end = anim.LastTime(seq);
    for (float t = 0.004f; t < end + 0.002f; t += 0.004f) {
      AnimData now = At(seq, std::min(t, end), part);
      float* out[3] = {&total.Pitch, &total.Yaw, &total.Roll};
      float* big[3] = {&largest.Pitch, &largest.Yaw, &largest.Roll};
      float p[3] = {prev.Rotation.Pitch, prev.Rotation.Yaw, prev.Rotation.Roll};
      float n[3] = {now.Rotation.Pitch, now.Rotation.Yaw, now.Rotation.Roll};
      for (int c = 0; c < 3; c++) {
        float d = std::remainder(n[c] - p[c], 65536.0f);
        *out[c] += d;
        *big[c] = std::max(*big[c], std::fabs(d));
      }
      prev = now;
    }
    if (largestStep) *largestStep = largest;
    return total;
  }
};

// Whole turns apart (or equal).
bool SameTurn(float a, float b) { return std::fabs(std::remainder(a - b, 65536.0f)) < 1; }

void PrintTo(const AnimUse& a, std::ostream* os) { *os << a.file; }

class BakedAnimation : public ::testing::TestWithParam<AnimUse> {};

TEST_P(BakedAnimation, HasItsSequencesNamingPartsOfEveryMeshUsingIt) {
  Player p(GetParam());
  for (const char* seq : {"Run", "Left", "Right"}) {
    ASSERT_TRUE(p.anim.Keys.count(seq)) << seq;
    ASSERT_GE(p.anim.Keys.at(seq).size(), 1u) << seq;
    EXPECT_GT(p.anim.LastTime(seq), 0.2f) << seq << " is over before it shows";
    EXPECT_LT(p.anim.LastTime(seq), 1.0f) << seq << " drags on";
    for (const char* meshName : GetParam().meshes) {
      MeshFile mesh = LoadMesh(meshName);
      for (const std::string& part : p.Parts(seq)) EXPECT_TRUE(mesh.Objects.count(part)) << part << " of " << seq << " in " << meshName;
    }
    bool moves = false;
    for (const AnimPose& key : p.anim.Keys.at(seq))
      for (const auto& [part, pose] : key)
        moves = moves || !(pose.Rotation.Pitch == 0 && pose.Rotation.Yaw == 0 && pose.Rotation.Roll == 0) ||
                !(pose.Location == Vector{0, 0, 0});
    EXPECT_TRUE(moves) << seq << " holds every part still";
  }
}

// Run loops: after its last key it starts again at time 0, so it must end
// where it began (whole turns aside); wheels roll forward (pitch grows),
// never backward, and nothing spins so fast between keys that it seems to stop.
TEST_P(BakedAnimation, RunLoopsWithoutAJumpAndRollsTheWheelsForward) {
  Player p(GetParam());
  const float end = p.anim.LastTime("Run");
  int wheels = 0, turning = 0;
  for (const std::string& part : p.Parts("Run")) {
    AnimData first = p.At("Run", 0, part), last = p.At("Run", end, part);
    EXPECT_TRUE(SameTurn(first.Rotation.Pitch, last.Rotation.Pitch) && SameTurn(first.Rotation.Yaw, last.Rotation.Yaw) &&
                SameTurn(first.Rotation.Roll, last.Rotation.Roll))
        << part << " turns by a jump when Run starts again";
    EXPECT_NEAR((first.Location - last.Location).vsize(), 0, 0.01f) << part << " jumps when Run starts again";
    Rotator largest;
    Rotator travel = p.Travel("Run", part, &largest);
    for (float c : {travel.Pitch, travel.Yaw, travel.Roll}) EXPECT_TRUE(SameTurn(c, 0)) << part << " travels " << c;
    if (std::fabs(travel.Pitch) + std::fabs(travel.Roll) >= 65535) turning++;
    if (part.rfind("wheel", 0) == 0) {
      wheels++;
      EXPECT_GE(travel.Pitch, 65535) << part << " does not roll forward";
      EXPECT_LT(largest.Pitch, 65536 / 8.0f) << part << " jumps between frames";
    }
  }
  if (wheels == 0) {
    EXPECT_GE(turning, 1) << "nothing on a vehicle without wheels spins while it runs";
  }
}

// Left plays while the vehicle turns to +yaw (toward +X), Right the other way;
// both end at rest so that Run takes over without a jump.
TEST_P(BakedAnimation, LeftAndRightLeanOppositeWaysAndSettle) {
  Player p(GetParam());
  std::map<std::string, float> bodyRoll;
  for (const char* seq : {"Left", "Right"}) {
    const float end = p.anim.LastTime(seq);
    for (const std::string& part : p.Parts(seq)) {
      AnimData last = p.At(seq, end, part);
      EXPECT_TRUE(SameTurn(last.Rotation.Pitch, 0) && SameTurn(last.Rotation.Yaw, 0) && SameTurn(last.Rotation.Roll, 0))
          << part << " does not settle after " << seq;
      EXPECT_NEAR(last.Location.vsize(), 0, 0.01f) << part << " does not settle after " << seq;
    }
    AnimData mid = p.At(seq, end / 3, "body");
    bodyRoll[seq] = mid.Rotation.Roll;
    for (const char* steered : {"wheelFL", "wheelFR"}) {
      if (!p.mesh.Objects.count(steered)) continue;
      float yaw = p.At(seq, end / 3, steered).Rotation.Yaw;
      EXPECT_GT(seq[0] == 'L' ? yaw : -yaw, 500) << steered << " steers the wrong way in " << seq;
    }
  }
  EXPECT_GT(std::fabs(bodyRoll["Left"]), 300) << "the body does not lean";
  EXPECT_LT(bodyRoll["Left"] * bodyRoll["Right"], 0) << "Left and Right lean the same way";
}

INSTANTIATE_TEST_SUITE_P(Vehicles, BakedAnimation, ::testing::ValuesIn(kAnims), [](const auto& info) {
  std::string n = info.param.file;
  return n.substr(0, n.find('.'));
});

// Each vehicle drawn on the selection turntable under the arena's one lamp,
// with the textures the bake gave it: clearly visible (the lamp alone would
// leave an untextured, unlit body nearly black) and showing its own paint,
// more of it than of any other vehicle's, so that the five tell apart at a glance.
using Paintwork = bool (*)(int r, int g, int b);
struct Look {
  const char* name;
  const char* mesh;
  const char* paint;
  Paintwork matches;
  double share;  // of the drawn pixels at least
};
const Look kLooks[] = {
    {"SCP40", "unit.msh", "red", [](int r, int g, int b) { return r > 90 && r > 2 * g && r > 2 * b; }, 0.15},
    {"HBKverS", "unit2.msh", "teal",
     [](int r, int g, int b) { return g > 80 && b > 80 && g > 1.4f * r && b > 1.4f * r; }, 0.12},
    {"TPR2nd", "unit4.msh", "sand",
     [](int r, int g, int b) { return r > 90 && g > 70 && r > 1.35f * b && g > 1.2f * b && r >= g; }, 0.3},
    {"THUBID05", "unit5.msh", "purple", [](int r, int g, int b) { return b > 80 && b > 1.5f * g && r > 1.3f * g; }, 0.15},
    // Graphite with lime glow: the glow is what tells it apart.
    {"TWINENIV", "unit6.msh", "lime", [](int r, int g, int b) { return g > 120 && g > 1.5f * r && g > 1.5f * b; }, 0.04},
};

void PrintTo(const Look& l, std::ostream* os) { *os << l.mesh; }

class VehicleLook : public WorldTest, public ::testing::WithParamInterface<Look> {
 protected:
  int ScreenWidth() const override { return 160; }
  int ScreenHeight() const override { return 120; }
  void SetUp() override {
    WorldTest::SetUp();
    for (const char* folder : {"mesh", "tex"}) fs::copy(BakedDir() / folder, folder, fs::copy_options::recursive);
  }
};

TEST_P(VehicleLook, ShowsItsOwnPaintUnderTheArenaLamp) {
  Spawn<light>(nullptr)->SetLight({0, 256, 0}, {1, 1, 1, 1}, 240);
  auto car = Spawn<Actor>(nullptr);
  car->Mesh(GetParam().mesh);
  car->Rotation.Yaw = 6000;
  mother::CamPos = {0, 40, 128};
  mother::CamLook = {0, 40, 0};
  Frame();
  int covered = 0;
  double brightness = 0;
  std::map<std::string, int> painted;
  for (int y = 0; y < ScreenHeight(); y++)
    for (int x = 0; x < ScreenWidth(); x++) {
      auto p = Pixel(x, y);
      if (p[0] + p[1] + p[2] == 0) continue;  // the cleared background
      covered++;
      brightness += 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
      for (const Look& look : kLooks) painted[look.paint] += look.matches(p[0], p[1], p[2]);
    }
  ASSERT_GT(covered, ScreenWidth() * ScreenHeight() / 25) << "hardly drawn";
  EXPECT_GT(brightness / covered, 40) << "too dark under the lamp";
  const int own = painted[GetParam().paint];
  EXPECT_GE(own, GetParam().share * covered) << "little " << GetParam().paint << " on it";
  for (const auto& [paint, pixels] : painted) {
    if (paint == GetParam().paint) continue;
    EXPECT_LT(pixels, own) << "more " << paint << " than " << GetParam().paint;
  }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, VehicleLook, ::testing::ValuesIn(kLooks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
