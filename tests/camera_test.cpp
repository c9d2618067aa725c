// The camera: the match camera's first blend after a stage starts, how it
// swings behind the vehicle, watching a wreck, and the fixed cameras of the
// menus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "battle/myunit.h"
#include "arena/map.h"
#include "stage/stage.h"
#include "tests/shell_fixture.h"

namespace {

// Compares each component within 1e-3, absorbing float rounding. The label shows which expectation
// or table row failed.
void ExpectNear(const Vector& got, const Vector& want, const char* what) {
  EXPECT_NEAR(got.X, want.X, 1e-3) << what;
  EXPECT_NEAR(got.Y, want.Y, 1e-3) << what;
  EXPECT_NEAR(got.Z, want.Z, 1e-3) << what;
}

// Each test starts in play mode with one living vehicle at (100, 20, -50) facing +Z, so the
// expected eye and target can be worked out by hand from that spot.
class CameraTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Actor::M->Mode = world::GAME_PLAY;
    me_ = Spawn<myunit>(nullptr);
    // Ticked before it is placed, so nothing the tick does to position, rotation or life survives
    // into the tests.
    me_->Tick(0);
    me_->Location = {100, 20, -50};
    me_->Rotation = {};
    me_->Life = 100;
  }
  std::shared_ptr<myunit> me_;
};

// A single call moves the direction 5 % toward the heading: 0.95 * (0,1,0) + 0.05 * (0,0,1) = (0,
// 0.95, 0.05). The eye is the location minus 256 times that plus 128 up, so Y is 20 - 243.2 + 128
// = 20 - 115.2 and Z is -50 - 12.8.
TEST_F(CameraTest, TheFirstBlendOfAStageLooksUpFromBelow) {
  test_::V = {0, 1, 0};
  test_::CamFunc();
  ExpectNear(test_::V, {0, 0.95f, 0.05f}, "95 % of the old direction");
  ExpectNear(mother::CamPos, {100, 20 - 115.2f, -50 - 12.8f}, "115.2 below, 12.8 behind");
  EXPECT_GT(mother::CamLook.Y, mother::CamPos.Y) << "looking upwards";
  // The eye is 256 back and 128 up, the target 256 ahead and 64 up, so they differ by 512 along
  // the blend and 64 down.
  ExpectNear(mother::CamLook, mother::CamPos + test_::V * 512 - Vector{0, 64, 0}, "looks along the blend");
}

TEST_F(CameraTest, ItSwingsBehindAndAboveTheVehicle) {
  test_::V = {0, 1, 0};
  me_->Rotation.Yaw = 16384;  // a quarter turn
  Vector d = me_->Rotation.toVect();
  // Each call keeps 95 % of the remaining error. After 400 calls about 1e-9 of it is left, far
  // below the tolerance even when scaled by 256.
  for (int i = 0; i < 400; i++) test_::CamFunc();
  ExpectNear(mother::CamPos, me_->Location - d * 256 + Vector{0, 128, 0}, "256 behind, 128 above");
  ExpectNear(mother::CamLook, me_->Location + d * 256 + Vector{0, 64, 0}, "256 ahead, 64 above");
}

TEST_F(CameraTest, AWreckIsWatchedFromWhereTheCameraStopped) {
  struct Case {
    const char* what;
    float life;
    bool follows;
  } cases[] = {{"alive", 30, true}, {"life exactly 0", 0, true}, {"a wreck", -0.5f, false}};
  for (const Case& c : cases) {
    // Already equal to the heading, so the blend changes nothing and one call gives the settled
    // view. The marker eye and target are set again for each case, so a camera that stays put can
    // be told from one that moves.
    test_::V = {0, 0, 1};
    mother::CamPos = {7, 7, 7};
    mother::CamLook = {9, 9, 9};
    me_->Life = c.life;
    test_::CamFunc();
    if (c.follows) {
      ExpectNear(mother::CamPos, me_->Location + Vector{0, 128, -256}, c.what);
    } else {
      ExpectNear(mother::CamPos, {7, 7, 7}, c.what);
      ExpectNear(mother::CamLook, me_->Location, c.what);
    }
  }
}

TEST_F(CameraTest, NoVehicleLeavesTheLastCamera) {
  mother::Destroy(me_.get());
  // Runs before the markers are set, so nothing the frame does to the camera can disturb them.
  Frame();
  mother::CamPos = {1, 2, 3};
  mother::CamLook = {4, 5, 6};
  test_::V = {0, 0, 1};
  test_::CamFunc();
  ExpectNear(mother::CamPos, {1, 2, 3}, "eye");
  ExpectNear(mother::CamLook, {4, 5, 6}, "target");
  ExpectNear(test_::V, {0, 0, 1}, "no blend");
}

TEST_F(CameraTest, MenusAndTheEnding) {
  struct Case {
    const char* what;
    int mode;
    Vector pos, look;
  } cases[] = {
      {"title: eye and target coincide", world::GAME_TITLE, {0, 0, 0}, {0, 0, 0}},
      {"selection: the front slot", world::GAME_SELECT, {0, 40, 128}, {0, 40, 0}},
      {"network menu leaves it", world::GAME_NET, {1, 2, 3}, {4, 5, 6}},
      {"the ending places its own", world::GAME_END, {1, 2, 3}, {4, 5, 6}},
  };
  for (const Case& c : cases) {
    Actor::M->Mode = c.mode;
    // Markers that differ from the title and selection views, so a mode that leaves the camera
    // alone shows up as unchanged values.
    mother::CamPos = {1, 2, 3};
    mother::CamLook = {4, 5, 6};
    test_::CamFunc();
    ExpectNear(mother::CamPos, c.pos, c.what);
    ExpectNear(mother::CamLook, c.look, c.what);
  }
}

}  // namespace

// The eye over the drivable ground of every baked arena while the player's
// vehicle hugs its walls: along every edge of every drivable rectangle and
// every obstacle, as close as the vehicle gets, facing eight ways. Where the plain formula
// already puts the eye over the ground, the camera is exactly that formula.
class CameraInArenaTest : public CameraTest, public testing::WithParamInterface<const char*> {};

TEST_P(CameraInArenaTest, EyeStaysOverTheGroundAlongEveryWall) {
  namespace fs = std::filesystem;
  for (const char* folder : {"Anim", "hud", "mesh", "tex"}) fs::create_directory_symlink(BakedDir() / folder, folder);
  fs::create_directory("stage");
  fs::copy_file(BakedDir() / "stage" / GetParam(), fs::path("stage") / GetParam());
  ASSERT_TRUE(test_::myStage->LoadStage(GetParam()));
  test_::myStage->ChangeStage();
  Actor::M->Tick();
  auto ground = Iterate<map>();
  // Looked up after the stage change instead of using the fixture's me_.
  auto me = Iterate<myunit>();
  ASSERT_TRUE(ground && me);
  float r = me->CollisionRadius;
  float worstPlain = 0, worst = 0;
  int places = 0;
  // The places along every wall: inside each drivable rectangle's edges
  // and outside each obstacle's, as close as the vehicle's radius lets it.
  std::vector<Area> walls;
  // Drivable rectangles shrink by the radius and obstacles grow by it, giving the lines the
  // vehicle's centre follows. With r = 40, a side from -400 to 400 becomes -360 to 360.
  for (const Area& a : ground->InAreas) walls.push_back({a[map::sx] + r, a[map::sy] + r, a[map::ex] - r, a[map::ey] - r});
  for (const Area& a : ground->OutAreas) walls.push_back({a[map::sx] - r, a[map::sy] - r, a[map::ex] + r, a[map::ey] + r});
  for (const Area& a : walls) {
    // Edges 0 and 1 run along X at the low and high Z; edges 2 and 3 run along Z at the low and
    // high X. The 17 steps include both corners.
    for (int edge = 0; edge < 4; edge++) {
      for (int step = 0; step <= 16; step++) {
        float t = static_cast<float>(step) / 16;
        float x = edge < 2 ? a[map::sx] + (a[map::ex] - a[map::sx]) * t : (edge == 2 ? a[map::sx] : a[map::ex]);
        float z = edge >= 2 ? a[map::sy] + (a[map::ey] - a[map::sy]) * t : (edge == 0 ? a[map::sy] : a[map::ey]);
        // The points lie exactly r from their own wall, so half a unit of slack keeps rounding
        // from rejecting them.
        if (!ground->OnGround(x, z, r - 0.5f)) continue;  // not a place the vehicle can be
        for (int heading = 0; heading < 8; heading++) {
          me->Location = {x, me->Location.Y, z};
          me->Rotation = {};
          me->Rotation.Yaw = static_cast<float>(heading) * 8192;
          // Starting on the heading skips the blend, so one call is enough. The plain eye is
          // computed before that call because CamFunc updates V.
          test_::V = me->Rotation.toVect();
          Vector plain = me->Location - test_::V * 256 + Vector{0, 128, 0};
          test_::CamFunc();
          float off = ground->DistanceOff(mother::CamPos.X, mother::CamPos.Z);
          float plainOff = ground->DistanceOff(plain.X, plain.Z);
          worst = std::max(worst, off);
          worstPlain = std::max(worstPlain, plainOff);
          places++;
          // The exact formula is demanded only with 8 units of clearance around the plain eye;
          // nearer to an edge the camera may already shift.
          if (plainOff == 0 && ground->OnGround(plain.X, plain.Z, 8))
            ExpectNear(mother::CamPos, plain, "open ground: the formula as it is");
          EXPECT_NEAR(mother::CamPos.Y, plain.Y, 1e-3) << "the eye keeps its height";
        }
      }
    }
  }
  // Guards against passing with nothing checked: each accepted wall point counts eight times, once
  // per heading.
  EXPECT_GT(places, 32);
  EXPECT_EQ(worst, 0) << "the eye left the drivable ground";
  std::printf("camera %s: %zu obstacles, %d places, the plain formula's eye up to %.1f outside, the camera's %.1f\n",
              GetParam(), ground->OutAreas.size(), places, static_cast<double>(worstPlain), static_cast<double>(worst));
}

INSTANTIATE_TEST_SUITE_P(BakedStages, CameraInArenaTest,
                         testing::Values("stage01.stg", "stage02.stg", "stage03.stg", "stage04.stg", "stage05.stg"),
                         [](const testing::TestParamInfo<const char*>& info) {
                           // Cuts "stage01.stg" to "stage01", since a dot is not allowed in a test
                           // name.
                           return std::string(info.param).substr(0, 7);
                         });
