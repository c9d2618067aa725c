// The driving model as the player feels it: acceleration to top speed,
// reversing, steering that follows the speed, the slower top speed after a
// shot, coasting to rest, the same drive at different frame rates, and the
// boost cycle with its dash and flames.
#include <cmath>
#include <vector>

#include "battle/myunit.h"
#include "battle/shot.h"
#include "battle/trap.h"
#include "fx/fire.h"
#include "tests/vehicle_fixture.h"

namespace {

// Tests either hold keys and run frames, which takes input, driving and movement together, or call
// a vehicle's methods and Tick directly to reach exact timer values. Held keys outlast the
// vehicle, so loops release them before destroying it and stepping a frame for the next row.
class UnitDriveTest : public VehicleTest {};

TEST_F(UnitDriveTest, HoldingUpReachesTopSpeedAlongTheHeading) {
  struct Case {
    int row;
    float settled;  // the drive speed it holds
  };
  // The fifth vehicle's retention eats its acceleration short of its top speed of 65.
  float fifth = 2 * 0.96f * std::pow(0.965f, 0.96f) / (1 - std::pow(0.965f, 0.96f));
  // The fifth value is where gain and loss balance: a speed s repeats when s = (s + a) * f, so s =
  // a * f / (1 - f). With a = 1.92 and f about 0.9664 this gives roughly 55.2. The factor 0.96 is
  // a step of 0.016 s counted in sixtieths of a second.
  for (Case c : {Case{0, 40}, Case{1, 40}, Case{2, 45}, Case{3, 52}, Case{4, fifth}}) {
    auto u = Place<myunit>(c.row, {0, 0, 0}, 16384);  // facing +X
    Hold(kUp);
    Run(6);
    EXPECT_NEAR(u->Speed, c.settled, 0.05f) << "row " << c.row;
    EXPECT_LE(u->Speed, unit::UData[c.row].TopSpeed);
    float v = u->Velocity.vsize();
    Run(0.5f);
    // The drive speed and the ground speed are separate values, so the second is checked for
    // having settled by comparing it half a second apart.
    EXPECT_NEAR(u->Velocity.vsize(), v, v * 0.01f) << "the ground speed has settled, row " << c.row;
    EXPECT_GT(u->Velocity.X, 1000) << "row " << c.row;
    EXPECT_NEAR(u->Velocity.Z, 0, 1);
    EXPECT_EQ(u->Velocity.Y, 0);
    EXPECT_EQ(u->CurrentAnim, "Run");
    Hold(kUp, false);
    mother::Destroy(u.get());
    Frame();
  }
}

TEST_F(UnitDriveTest, HoldingDownFromRestReversesAtBackSpeed) {
  for (int row = 0; row < 5; row++) {
    const UnitData& d = unit::UData[row];
    // The second vehicle's weak brakes balance its retention short of 25.
    float f = std::pow(d.Weight, 0.96f);
    // The same balance as for driving forwards, with braking as the gain, but cut off at 25 where
    // the brakes are strong enough to exceed it.
    float settled = std::min(25.0f, d.Braking * 0.96f * f / (1 - f));
    auto u = Place<myunit>(row, {0, 0, 0}, 0);  // facing +Z
    Hold(kDown);
    Run(4);
    EXPECT_NEAR(u->Speed, -settled, 0.05f) << "row " << row;
    EXPECT_GE(u->Speed, -25);
    EXPECT_LT(u->Velocity.Z, -300) << "drives backwards, row " << row;
    EXPECT_LT(u->Location.Z, -800);
    Hold(kDown, false);
    mother::Destroy(u.get());
    Frame();
  }
}

TEST_F(UnitDriveTest, SteeringFollowsTheDriveSpeed) {
  struct Case {
    int drive;  // key held with the steering, 0 for none
    int steer;
    int turn;   // sign of the yaw change
  };
  const Case cases[] = {
      {0, kLeft, 0},     {0, kRight, 0},      // at rest it does not turn
      {kUp, kLeft, 1},   {kUp, kRight, -1},   //
      {kDown, kLeft, -1}, {kDown, kRight, 1},  // backing up turns the other way
  };
  for (const Case& c : cases) {
    // A yaw of 30000 lies well away from 0 and from a full turn of 65536, so plain subtraction
    // gives the change in either direction.
    auto u = Place<myunit>(0, {0, 0, 0}, 30000);
    if (c.drive) Hold(c.drive);
    Run(1);  // up to speed, either way
    float before = u->Rotation.Yaw;
    Hold(c.steer);
    Run(0.2f);
    float change = u->Rotation.Yaw - before;
    if (c.turn == 0)
      EXPECT_EQ(change, 0) << c.drive << " " << c.steer;
    else
      EXPECT_GT(change * c.turn, 500) << c.drive << " " << c.steer;
    // The steering animation follows the key alone, so it plays even at rest, where the yaw does
    // not move.
    EXPECT_EQ(u->CurrentAnim, c.steer == kLeft ? "Left" : "Right");
    Hold(c.steer, false);
    if (c.drive) Hold(c.drive, false);
    mother::Destroy(u.get());
    Frame();
  }
}

TEST_F(UnitDriveTest, TurnRateGrowsWithSpeedUpToSixty) {
  auto u = Place<myunit>(1, {0, 0, 0}, 0);  // handling 13
  // With a step of one sixtieth, a single call turns by speed times handling: 30 gives 390, both
  // 60 and 100 give 780, and -20 gives -260, a turn the other way.
  u->DeltaTime = 1.0f / 60;
  for (float speed : {-20.0f, 0.0f, 30.0f, 60.0f, 100.0f}) {
    u->Rotation.Yaw = 1000;
    u->Speed = speed;
    u->CurveLeft();
    EXPECT_NEAR(u->Rotation.Yaw - 1000, std::min(speed, 60.0f) * 13, 0.01f) << speed;
    u->Rotation.Yaw = 1000;
    u->CurveRight();
    EXPECT_NEAR(1000 - u->Rotation.Yaw, std::min(speed, 60.0f) * 13, 0.01f) << speed;
  }
}

TEST_F(UnitDriveTest, TopSpeedDropsToSixtyPercentForThreeTenthsAfterAShot) {
  auto u = Place<myunit>(0, {0, 0, 0}, 0);
  Hold(kUp);
  Run(3);
  ASSERT_FLOAT_EQ(u->Speed, 40);
  Hold(kZ);
  Frame();
  Hold(kZ, false);
  EXPECT_EQ(IterateAll<shot>().size(), 1u);
  float slowFor = 0;
  // The slower limit, 60% of 40 or 24, must already hold after the frame that fired; otherwise the
  // loop ends at once with slowFor at 0. The 1 s limit stops it if the speed never recovers.
  while (u->Speed <= 24.0001f && slowFor < 1) {
    Frame();
    slowFor += Step();
  }
  EXPECT_NEAR(slowFor, 0.3f, 0.04f) << "slowed while the shot cooldown runs";
  Run(2);
  EXPECT_FLOAT_EQ(u->Speed, 40);
}

TEST_F(UnitDriveTest, HoldingAWeaponKeyRepeatsAtItsCooldown) {
  auto u = Place<myunit>(1, {0, 0, 0}, 0);  // lays Binders
  Hold(kZ);
  Hold(kX);
  Run(2);
  // A cooldown of 0.3 s (0.5 s) lasts until the frame after it runs out.
  EXPECT_EQ(IterateAll<shot>().size(), 7u);
  EXPECT_EQ(IterateAll<trap1>().size(), 4u);
  EXPECT_EQ(u->TrapNum, 6);
  // The keys are still held, so only the empty stock can stop further traps.
  u->TrapNum = 0;
  size_t traps = IterateAll<trap>().size();
  Run(1);
  EXPECT_EQ(IterateAll<trap>().size(), traps) << "no traps left to lay";
}

TEST_F(UnitDriveTest, EachVehicleLaysItsOwnTrap) {
  for (int row = 0; row < 5; row++) {
    auto u = Place<myunit>(row, {0, 0, 0}, 0);
    u->DeltaTime = 0.016f;
    u->Trap();
    bool mine = unit::UData[row].TrapWeapon == "Mine";
    EXPECT_EQ(IterateAll<trap2>().size(), mine ? 1u : 0u) << row;
    EXPECT_EQ(IterateAll<trap1>().size(), mine ? 0u : 1u) << row;
    // Counting through the base class makes sure that exactly one trap of either kind was laid.
    ASSERT_EQ(IterateAll<trap>().size(), 1u);
    EXPECT_EQ(IterateAll<trap>()[0]->Owner, u);
    KillAll<trap>();
    mother::Destroy(u.get());
    Frame();
  }
}

TEST_F(UnitDriveTest, ACoastingVehicleComesToRest) {
  auto u = Place<myunit>(0, {0, 0, 0}, 0);
  Hold(kUp);
  Run(2);
  Hold(kUp, false);
  Frame();
  EXPECT_TRUE(u->CurrentAnim.empty()) << "the run animation stops with the drive keys";
  EXPECT_EQ(u->AnimMode, 0);
  float smallest = 1e9f;
  int frames = 0;
  while (u->Velocity.vsize() > 0 && frames < 2000) {
    // Taken before each frame, so it ends as the last speed before the stop. At 24 or more, the
    // vehicle must have dropped to exact zero in one step instead of fading out.
    smallest = std::min(smallest, u->Velocity.vsize());
    Frame();
    frames++;
  }
  EXPECT_EQ(u->Velocity, (Vector{0, 0, 0}));
  EXPECT_GE(smallest, 24) << "it never crept slower than 24 before stopping";
  EXPECT_LT(frames * Step(), 6);
  Vector rest = u->Location;
  Run(1);
  EXPECT_EQ(u->Location, rest);
}

TEST_F(UnitDriveTest, TheSameDriveCoversTheSameGroundAtAnyFrameRate) {
  struct Result {
    Vector at;
    float yaw;
  };
  // One fixed drive of 3.5 s, with straight, curve and coasting, repeated with a given frame step.
  // The result is copied out before the vehicle is destroyed.
  auto drive = [&](float step) {
    SetStep(step);
    auto u = Place<myunit>(3, {0, 0, 0}, 0);
    Hold(kUp);
    Run(1.5f);
    Hold(kLeft);
    Run(0.5f);
    Hold(kLeft, false);
    Hold(kUp, false);
    Run(1.5f);  // coasting
    Result r{u->Location, u->Rotation.Yaw};
    mother::Destroy(u.get());
    Frame();
    return r;
  };
  Result fast = drive(0.016f), slow = drive(0.033f);
  float distance = fast.at.vsize();
  // The tolerance below is a share of the distance, so a vehicle that hardly moved would prove
  // nothing.
  ASSERT_GT(distance, 2000);
  EXPECT_LT((fast.at - slow.at).vsize(), distance * 0.05f);
  EXPECT_NEAR(fast.yaw, slow.yaw, std::fabs(fast.yaw) * 0.05f);
}

// The boost: the dash about 0.9 s in sets the timer to 5, so the flames
// follow the dash for 0.7 s and the boost is ready again 5 s after the dash.
TEST_F(UnitDriveTest, OneBoostGivesOneDashWithFlamesThenIsReadyAgain) {
  // The fifth row is left out because its boost fires a shot instead of dashing.
  for (int row = 0; row < 4; row++) {
    auto u = Place<myunit>(row, {0, 0, 0}, 16384);
    Hold(kC);
    Frame();
    Hold(kC, false);
    EXPECT_EQ(Fresh<fireeffect_D>(), 4);
    std::vector<float> dashes, flames;
    float t = 0, last = u->Velocity.vsize(), readyAt = 0;
    while (t < 7.5f && readyAt == 0) {
      // By 3 s the dash and flames are over but the timer still runs. Holding the key from here
      // makes the new boost start in the first frame that allows it, which is how readyAt is
      // measured.
      if (t > 3) Hold(kC);  // held on: nothing until the cycle is over
      Frame();
      t += Step();
      float v = u->Velocity.vsize();
      // A gain of more than 1000 in one frame counts as a dash, far above what rolling or slowing
      // down could give.
      if (v - last > 1000) {
        dashes.push_back(t);
        EXPECT_NEAR(u->Velocity.X, 2900 * unit::UData[row].Weight, 0.5f) << "row " << row;
      }
      last = v;
      if (Fresh<fireeffect_C>() > 0) flames.push_back(t);
      // These four flames mark the start of a boost, so seeing them again means the next one was
      // accepted.
      if (Fresh<fireeffect_D>() > 0) readyAt = t;
    }
    Hold(kC, false);
    ASSERT_EQ(dashes.size(), 1u) << "row " << row;
    EXPECT_NEAR(dashes[0], 0.9f, 0.02f);
    ASSERT_FALSE(flames.empty());
    EXPECT_NEAR(flames.front(), dashes[0] + Step(), 0.001f) << "row " << row;
    EXPECT_NEAR(flames.back(), dashes[0] + 0.7f, 0.02f) << "row " << row;
    EXPECT_NEAR(flames.size(), 0.7f / Step(), 1) << "every frame of the window";
    EXPECT_NEAR(readyAt, dashes[0] + 5, 0.04f) << "row " << row;
    EXPECT_EQ(IterateAll<shot2>().size(), 0u);
    mother::Destroy(u.get());
    KillAll<fireeffect>();
    Frame();
  }
}

TEST_F(UnitDriveTest, TheDashPushesAlongTheHeadingByWeight) {
  for (int row = 0; row < 4; row++) {
    auto u = Place<unit>(row, {0, 0, 0}, 16384);
    u->Boost();
    // Boost sets the timer to 7. This tick brings it to 6.5, still too early for the dash.
    u->Tick(0.5f);
    EXPECT_EQ(u->Velocity, (Vector{0, 0, 0}));
    u->Tick(0.5f);  // 6.0: inside the window
    // The dash sets 2900 times the weight factor, so a factor of 0.98 would give 2842.
    EXPECT_NEAR(u->Velocity.X, 2900 * unit::UData[row].Weight, 0.5f) << row;
    EXPECT_NEAR(u->Velocity.Z, 0, 0.01f);
    EXPECT_FLOAT_EQ(u->BoostTime, 5);
    mother::Destroy(u.get());
    Frame();
  }
}

TEST_F(UnitDriveTest, TheFifthVehicleFiresALargeShotInsteadOfDashing) {
  auto u = Place<myunit>(4, {0, 0, 0}, 16384);
  u->Boost();
  u->Tick(0.5f);
  u->Tick(0.5f);
  // The same two ticks that make the other rows dash must leave this one standing.
  EXPECT_EQ(u->Velocity, (Vector{0, 0, 0}));
  auto shots = IterateAll<shot2>();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->Owner, u);
  EXPECT_GT(Actor::M->CamShakeAmount, 0.59f) << "the player's own boost shakes the camera";
}

TEST_F(UnitDriveTest, AFrameThatJumpsTheDashWindowSkipsTheDash) {
  auto u = Place<unit>(0, {0, 0, 0}, 0);
  u->Boost();
  u->Tick(0.5f);   // 6.5
  // The dash depends on a tick ending inside the window. Going from 6.5 straight to 5.0 misses it,
  // and the cycle carries on without making it up later.
  u->Tick(1.5f);   // 5.0: over the window
  EXPECT_EQ(u->Velocity, (Vector{0, 0, 0}));
  u->Tick(0.5f);   // 4.5: flames, still no dash
  EXPECT_EQ(u->Velocity, (Vector{0, 0, 0}));
  EXPECT_EQ(Fresh<fireeffect_C>(), 1);
  u->Boost();
  EXPECT_FLOAT_EQ(u->BoostTime, 4.5f) << "no new boost before the cycle is over";
  u->Tick(4.5f);
  // One more tick at the end of the count, to show that the timer stays at 0 and does not go
  // negative. Boost accepts a new start only from there.
  u->Tick(0.1f);
  EXPECT_EQ(u->BoostTime, 0) << "a count-down ends on exactly 0";
  u->Boost();
  EXPECT_FLOAT_EQ(u->BoostTime, 7);
}

TEST_F(UnitDriveTest, NothingCountsDownBeforeTheMatchStarts) {
  auto u = Place<unit>(0, {0, 0, 0}, 0);
  u->Boost();
  u->Shot();
  Actor::M->bStarted = 0;
  // Far above this vehicle's top speed of 40, so a limit applied during the tick would show.
  u->Speed = 100;
  u->Tick(1);
  EXPECT_FLOAT_EQ(u->BoostTime, 7);
  EXPECT_FLOAT_EQ(u->ShotWait, 0.3f);
  EXPECT_FLOAT_EQ(u->Speed, 100) << "no speed limit either";
}

TEST_F(UnitDriveTest, ChangeVehicleTakesARowAndIgnoresRowsOutsideTheTable) {
  auto u = Spawn<unit>(nullptr);
  u->ChangeVehicle(4);
  EXPECT_EQ(u->TopSpeed, 65);
  EXPECT_EQ(u->Strength, 80);
  EXPECT_FLOAT_EQ(u->Weight, 0.965f);
  EXPECT_EQ(u->MeshName, "unit6.msh");
  EXPECT_TRUE(u->bHasMesh);
  EXPECT_TRUE(u->Anim.Keys.count("Run"));
  // Covers one below and one past the table and both far ends. The smallest int is written as a
  // subtraction because 2147483648 does not fit an int, and the values in the braces must share
  // one type.
  for (int row : {-1, 5, 1 << 30, -2147483647 - 1}) {
    u->ChangeVehicle(row);
    EXPECT_EQ(u->TopSpeed, 65) << row;
    EXPECT_EQ(u->MeshName, "unit6.msh") << row;
  }
  // Life takes the new strength during a frame, not inside ChangeVehicle's own checks above.
  Frame();
  EXPECT_EQ(u->Life, 80) << "life is the chosen vehicle's strength";
  // Written straight to the field, which bypasses the range check in ChangeVehicle, so Trap has to
  // cope with the bad row itself.
  u->VehicleType = 77;  // a bad row from elsewhere: the trap is the first row's
  u->Trap();
  EXPECT_EQ(IterateAll<trap2>().size(), 1u);
}

}  // namespace
