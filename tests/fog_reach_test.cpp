// Fog switched off where it cannot reach: a box is judged by its farthest
// corner against linear fog's start (never for other fog), the level's
// triangles keep their order when split, GL's fog is left as found, and the
// heaviest scene of every stage shows exactly the same pixels either way.
#include "render/fog_reach.h"

#include <GL/gl.h>

#include <cmath>
#include <limits>
#include <vector>

#include "bench/heavy_scene.h"
#include "tests/bake_fixture.h"
#include "tests/world_fixture.h"

namespace {

class FogReachTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Fog(GL_LINEAR, 1000, 2000);
  }
  void TearDown() override {
    glDisable(GL_FOG);
    WorldTest::TearDown();
  }
  static void Fog(GLint mode, float start, float end) {
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, mode);
    glFogf(GL_FOG_START, start);
    glFogf(GL_FOG_END, end);
  }
  static fog_reach::Box BoxOf(Vector lo, Vector hi) {
    fog_reach::Box b;
    b.Add(lo, true);
    b.Add(hi, false);
    return b;
  }
};

TEST_F(FogReachTest, ABoxIsReachedWhenItsFarthestCornerPassesTheStart) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Vector lo, hi;
    bool reached;
  } cases[] = {
      {"in front, near", {-100, -100, -600}, {100, 100, -400}, false},
      {"behind the eye, near", {-100, -100, 400}, {100, 100, 600}, false},
      {"across the start", {-100, -100, -1100}, {100, 100, -900}, true},
      // Its depth is within the start, its far corner's straight line is not.
      {"wide to the side", {900, -10, -600}, {950, 10, -500}, true},
      {"beyond the end", {-10, -10, -2600}, {10, 10, -2500}, true},
      {"a corner not a number", {-10, nan, -20}, {10, 10, -10}, true},
  };
  fog_reach::Switch fog;
  for (const Case& c : cases) EXPECT_EQ(fog.Reaches(BoxOf(c.lo, c.hi)), c.reached) << c.what;
}

TEST_F(FogReachTest, TheModelviewMatrixPlacesTheBox) {
  fog_reach::Box box = BoxOf({-10, -10, -10}, {10, 10, 10});
  glTranslatef(0, 0, -1500);
  fog_reach::Switch fog;
  EXPECT_TRUE(fog.Reaches(box));
  glLoadIdentity();
  glScalef(10, 10, 10);
  glTranslatef(0, 0, -50);
  fog.Look();
  EXPECT_FALSE(fog.Reaches(box)) << "500 to 600 away";
  glLoadIdentity();
  glScalef(20, 20, 20);
  glTranslatef(0, 0, -55);
  fog.Look();
  EXPECT_TRUE(fog.Reaches(box)) << "900 to 1300 away";
}

TEST_F(FogReachTest, OnlyLinearFogByDepthLeavesAnythingAlone) {
  fog_reach::Box nearBox = BoxOf({-1, -1, -2}, {1, 1, -1});
  struct Case {
    const char* what;
    void (*set)();
    bool reached;
  } cases[] = {
      {"exponential", [] { Fog(GL_EXP, 1000, 2000); }, true},
      {"by a fog coordinate", [] { glFogi(GL_FOG_COORDINATE_SOURCE, GL_FOG_COORDINATE); }, true},
      {"start beyond the end", [] { Fog(GL_LINEAR, 2000, 1000); }, true},
      {"starting at the eye", [] { Fog(GL_LINEAR, 0, 1000); }, true},
      {"no fog", [] { glDisable(GL_FOG); }, false},
  };
  for (const Case& c : cases) {
    Fog(GL_LINEAR, 1000, 2000);
    glFogi(GL_FOG_COORDINATE_SOURCE, GL_FRAGMENT_DEPTH);
    c.set();
    fog_reach::Switch fog;
    EXPECT_EQ(fog.Reaches(nearBox), c.reached) << c.what;
  }
  glFogi(GL_FOG_COORDINATE_SOURCE, GL_FRAGMENT_DEPTH);
}

TEST_F(FogReachTest, TheFogIsLeftAsFound) {
  fog_reach::Box nearBox = BoxOf({-1, -1, -2}, {1, 1, -1}), farBox = BoxOf({-1, -1, -1900}, {1, 1, -1800});
  {
    fog_reach::Switch fog;
    fog.For(nearBox);
    EXPECT_FALSE(glIsEnabled(GL_FOG));
    fog.For(farBox);
    EXPECT_TRUE(glIsEnabled(GL_FOG));
    fog.Near();
  }
  EXPECT_TRUE(glIsEnabled(GL_FOG)) << "on again when the switch goes";
  glDisable(GL_FOG);
  {
    fog_reach::Switch fog;
    fog.For(farBox);
    EXPECT_FALSE(glIsEnabled(GL_FOG)) << "a view without fog gets none";
  }
  EXPECT_FALSE(glIsEnabled(GL_FOG));
}

// Ground cells of 100 units along -Z, two triangles each, given in an order
// that comes back to the first cell: the split keeps each list in that order.
TEST_F(FogReachTest, TheSplitKeepsTheOrderOfTheIndex) {
  std::vector<Vector> corners;
  std::vector<uint32_t> indices;
  auto quad = [&](float z) {
    auto at = static_cast<uint32_t>(corners.size());
    for (Vector v : {Vector{0, 0, z}, Vector{90, 0, z}, Vector{90, 0, z - 90}, Vector{0, 0, z - 90}}) corners.push_back(v);
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(at + i);
  };
  for (float z : {-10.0f, -1510.0f, -210.0f, -1910.0f, -10.0f}) quad(z);
  fog_reach::Cells cells = fog_reach::MakeCells(corners, indices, 100);
  EXPECT_EQ(cells.List.size(), 4u);
  fog_reach::Switch fog;
  std::vector<uint32_t> nearer, rest;
  ASSERT_TRUE(fog.Split(cells, indices, nearer, rest));
  auto part = [&](std::initializer_list<int> quads) {
    std::vector<uint32_t> out;
    for (int q : quads) out.insert(out.end(), indices.begin() + q * 6, indices.begin() + q * 6 + 6);
    return out;
  };
  EXPECT_EQ(nearer, part({0, 2, 4}));
  EXPECT_EQ(rest, part({1, 3}));
  glLoadIdentity();
  glTranslatef(0, 0, -5000);
  fog.Look();
  EXPECT_FALSE(fog.Split(cells, indices, nearer, rest)) << "every cell reached: the index as it is";
  EXPECT_TRUE(nearer.empty());
  EXPECT_TRUE(rest.empty());
}

// The heaviest scene's frame on a stage at 640 x 480, the fog left out where
// it cannot reach or kept on everywhere.
std::vector<uint8_t> HeavyFrame(int64_t stageNo, bool used) {
  fog_reach::SetUsed(used);
  heavy_scene::Arena arena(BakedDir());
  Actor::M->bDrawWorld = false;
  heavy_scene::HeavyScene(arena, stageNo, 2 * heavy_scene::Director::kCycle + 8);
  Actor::M->bDrawWorld = true;
  arena.Frame();
  arena.Frame();
  fog_reach::SetUsed(true);
  const uint8_t* p = arena.Platform().Pixels();
  return {p, p + size_t{640} * 480 * 4};
}

TEST(FogReachSceneTest, HeaviestSceneOfEveryStageShowsTheSamePixels) {
  for (int64_t stageNo = 1; stageNo <= 4; stageNo++) {
    SCOPED_TRACE("stage " + std::to_string(stageNo));
    std::vector<uint8_t> fogged = HeavyFrame(stageNo, false), cut = HeavyFrame(stageNo, true);
    size_t differ = 0, shown = 0;
    for (size_t i = 0; i < fogged.size(); i += 4) {
      differ += fogged[i] != cut[i] || fogged[i + 1] != cut[i + 1] || fogged[i + 2] != cut[i + 2];
      shown += fogged[i] + fogged[i + 1] + fogged[i + 2] > 0;
    }
    ASSERT_GT(shown, fogged.size() / 8) << "the arena hardly shows";
    EXPECT_EQ(differ, 0u);
  }
}

}  // namespace
