// The camera: the match camera's first blend after a stage starts, how it
// swings behind the vehicle, watching a wreck, and the fixed cameras of the
// menus.
#include <gtest/gtest.h>

#include "battle/myunit.h"
#include "tests/shell_fixture.h"

namespace {

void ExpectNear(const Vector& got, const Vector& want, const char* what) {
  EXPECT_NEAR(got.X, want.X, 1e-3) << what;
  EXPECT_NEAR(got.Y, want.Y, 1e-3) << what;
  EXPECT_NEAR(got.Z, want.Z, 1e-3) << what;
}

class CameraTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Actor::M->Mode = world::GAME_PLAY;
    me_ = Spawn<myunit>(nullptr);
    me_->Tick(0);
    me_->Location = {100, 20, -50};
    me_->Rotation = {};
    me_->Life = 100;
  }
  std::shared_ptr<myunit> me_;
};

TEST_F(CameraTest, TheFirstBlendOfAStageLooksUpFromBelow) {
  test_::V = {0, 1, 0};
  test_::CamFunc();
  ExpectNear(test_::V, {0, 0.95f, 0.05f}, "95 % of the old direction");
  ExpectNear(mother::CamPos, {100, 20 - 115.2f, -50 - 12.8f}, "115.2 below, 12.8 behind");
  EXPECT_GT(mother::CamLook.Y, mother::CamPos.Y) << "looking upwards";
  ExpectNear(mother::CamLook, mother::CamPos + test_::V * 512 - Vector{0, 64, 0}, "looks along the blend");
}

TEST_F(CameraTest, ItSwingsBehindAndAboveTheVehicle) {
  test_::V = {0, 1, 0};
  me_->Rotation.Yaw = 16384;  // a quarter turn
  Vector d = me_->Rotation.toVect();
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
    mother::CamPos = {1, 2, 3};
    mother::CamLook = {4, 5, 6};
    test_::CamFunc();
    ExpectNear(mother::CamPos, c.pos, c.what);
    ExpectNear(mother::CamLook, c.look, c.what);
  }
}

}  // namespace
