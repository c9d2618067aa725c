// Tests of the ending run in real world frames on the fixed-step clock: the
// title's rise, stop, shrink and burst, the credits' fade-in, the rockets'
// burst times, the racing cars' flames and the end of
// the sequence, by itself after 18 seconds or through Finish.
#include <gtest/gtest.h>

#include <algorithm>
#include <typeinfo>
#include <vector>

#include "battle/unit_table.h"
#include "platform/files.h"
#include "core/registry.h"
#include "fx/ending.h"
#include "fx/explosion.h"
#include "fx/fire.h"
#include "fx/particle.h"
#include "math/vector.h"
#include "render/subs.h"
#include "shell/test_.h"
#include "core/world.h"
#include "world_fixture.h"

namespace {

// The ending is played here in world frames from a fixed random seed, and its moments are found by
// watching for changes between frames. Ender spawns the title, rockets and cars, and the tests
// look them up in the shared actor list by exact class or by address. Times are read from an
// actor's Age and checked against narrow windows, since an event shows only at a frame's end. The
// fixture saves and restores the global UnitNums and unhooks the draw log, which points into a
// test's local variable.
class EndingSequence : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    vector::Seed(1);
    savedRows_ = UnitNums;
    UnitNums = 3;
  }
  void TearDown() override {
    // The log is a local of the test body and is already gone when TearDown runs, so the pointer
    // is cleared before the base class does its work.
    subs::DrawLog = nullptr;
    UnitNums = savedRows_;
    WorldTest::TearDown();
  }
  // Actors of exactly this class, not of classes derived from it.
  template <class T>
  static size_t Exactly(const Actor* owner = nullptr) {
    size_t n = 0;
    // Slots in the actor list can be null, hence the check before typeid. With no owner given,
    // actors of any owner count.
    for (const auto& a : Actor::M->Actors)
      if (a && typeid(*a) == typeid(T) && (!owner || a->Owner.get() == owner)) n++;
    return n;
  }
  template <class T>
  static bool Alive(const T* actor) {
    for (const auto& a : Actor::M->Actors)
      if (a.get() == actor) return true;
    return false;
  }
  unsigned savedRows_ = 3;
};

TEST_F(EndingSequence, TitleRisesStopsShrinksAndBurstsWhileTheCreditsFadeIn) {
  Mother* m = Actor::M;
  m->Mode = world::GAME_END;
  // The credits are text drawn by this overlay in GAME_END mode, so without it the log would never
  // show them.
  m->OnPostRender = test_::PostRender;
  std::vector<subs::DrawCall> log;
  subs::DrawLog = &log;
  Spawn<Ender>(nullptr);
  auto title = Iterate<EndString>();
  ASSERT_TRUE(title);
  EXPECT_EQ(title->Velocity.Y, 48);

  float stoppedAt = -1, creditsAt = -1, burstAt = -1;
  size_t sparksAtBurst = 0;
  // The loop ends by the title's own age, so it relies on the title still ageing after it has
  // burst and been hidden.
  while (title->Age < 11.5f) {
    // Emptied each frame, so the search below sees only the text drawn in this frame.
    log.clear();
    size_t sparksBefore = Exactly<EndingSpark>();
    Frame();
    float age = title->Age;
    SCOPED_TRACE(age);
    // Skipping waits for the stop: the title keeps rising until it is at the top.
    if (stoppedAt < 0 && title->Velocity.Y == 0) {
      stoppedAt = age;
      // At 48 units a second for about 8 seconds the title has climbed some 384 units.
      EXPECT_NEAR(title->Location.Y, 192, 1);
    }
    EXPECT_EQ(title->Velocity.Y, stoppedAt >= 0 ? 0 : 48);

    bool credits = std::any_of(log.begin(), log.end(), [](const subs::DrawCall& c) {
      return c.Kind == subs::DrawCall::Text && c.Chars == "Thank you for playing!";
    });
    if (credits && creditsAt < 0) creditsAt = age;
    // Once the credits have appeared they must be there in each later frame, so a flicker fails
    // too.
    EXPECT_EQ(credits, creditsAt >= 0);

    if (age > 9.5f && age < 10.9f) {
      // From age 9 the size falls by 2.5 a second: 5 at 9, 2.5 at 10 and 0 at 11, when the burst
      // is due. The checked span stays clear of both ends.
      EXPECT_NEAR(title->DrawScale.X, 5 - (age - 9) * 2.5f, 0.05f);
      EXPECT_GT(title->RotationRate.Yaw, 12000);
    }
    if (age < 9) {
      EXPECT_EQ(title->DrawScale.X, 5);
    }
    EXPECT_GE(title->DrawScale.X, 0);
    if (title->bHidden && burstAt < 0) {
      burstAt = age;
      // The count from just before this frame is subtracted, leaving the sparks of the burst
      // alone.
      sparksAtBurst = Exactly<EndingSpark>() - sparksBefore;
    }
  }
  EXPECT_GT(stoppedAt, 7.95f);
  EXPECT_LT(stoppedAt, 8.1f);
  EXPECT_GT(creditsAt, 10.5f);
  EXPECT_LT(creditsAt, 10.55f);
  EXPECT_GT(burstAt, 11);
  EXPECT_LT(burstAt, 11.05f);
  EXPECT_EQ(sparksAtBurst, 250u);
  // The hidden title stays, still ageing, for the credits.
  EXPECT_TRUE(Alive(title.get()));
}

TEST_F(EndingSequence, RocketsBurstNearTheTopOfTheirArc) {
  struct Case {
    float upward;
    // The climb slows by 800 a second and the burst comes once it has dropped to 64: (768 - 64) /
    // 800 = 0.88 and (1024 - 64) / 800 = 1.2.
    float burst;  // seconds: (upward - 64) / 800
  };
  const Case cases[] = {{768, 0.88f}, {1024, 1.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upward);
    auto rocket = Spawn<FW_Shot>(nullptr);
    rocket->Velocity = {0, c.upward, 0};
    rocket->Location = {10, -200, 20};
    float age = 0;
    size_t trails = 0;
    size_t explosionsBefore = Exactly<class expl>(), sparksBefore = Exactly<Spark>();
    for (int frame = 0; frame < 200 && Alive(rocket.get()); frame++) {
      // Read before the frame, so after the loop it holds the age at the start of the rocket's
      // last frame.
      age = rocket->Age;
      Frame();
      // Counts the frames that show a trail from this rocket, not the trail sparks themselves.
      trails += Exactly<DirSparkRev>(rocket.get()) > 0 ? 1 : 0;
      if (rocket->Velocity.Y > 64) {
        // The rocket fades as it slows: at 768 upward this is 0.8125, and just above 64 it is
        // about 0.125.
        EXPECT_NEAR(rocket->Alpha, (rocket->Velocity.Y + 64) / 1024, 1e-5);
        EXPECT_EQ(Exactly<class expl>(), explosionsBefore);
      }
    }
    ASSERT_FALSE(Alive(rocket.get()));
    EXPECT_NEAR(age, c.burst, 0.03f);
    EXPECT_GT(trails, 10u);
    EXPECT_EQ(Exactly<class expl>(), explosionsBefore + 1);
    EXPECT_EQ(Exactly<Spark>(), sparksBefore + 50);
    Actor::M->Actors.clear();
    // Dead indices refer to slots in the actor list, so they are cleared together with it.
    Actor::M->DeadIndices.clear();
  }
}

TEST_F(EndingSequence, RacingCarsDriveAcrossTheCentreWithFlamesBySpeed) {
  auto car = Spawn<FW_Car>(nullptr);
  EXPECT_NEAR(car->Location.vsize(), 4096, 1);
  // Two seconds of travel must bring the car nearer the origin, which shows that it starts out
  // driving inward.
  EXPECT_LT((car->Location + car->Velocity * 2).vsize(), car->Location.vsize());
  EXPECT_EQ(car->LifeSpan, 8);
  struct Case {
    Vector velocity;
    size_t slow, fast;
  };
  // The flame depends on the length of the velocity. The last row has no component above 1300, yet
  // its length is about 1769, and it gets the fast flame; 1699 along -Z still gets the slow one.
  const Case cases[] = {{{1500, 0, 0}, 1, 0}, {{0, 0, -1699}, 1, 0}, {{1200, 0, 1300}, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.velocity.vsize());
    car->Velocity = c.velocity;
    size_t slow = Exactly<fireeffect>(car.get()), fast = Exactly<fireeffect_B>(car.get());
    Frame();
    EXPECT_EQ(Exactly<fireeffect>(car.get()) - slow, c.slow);
    EXPECT_EQ(Exactly<fireeffect_B>(car.get()) - fast, c.fast);
  }
}

TEST_F(EndingSequence, FinishRemovesRocketsCarsAndTitle) {
  auto ender = Spawn<Ender>(nullptr);
  Spawn<FW_Shot>(nullptr);
  Spawn<FW_Car>(nullptr);
  Frame();
  ASSERT_TRUE(Iterate<EndString>());
  ender->Finish();
  // Finish is followed by a frame so that the actors it ends have left the list before they are
  // looked for.
  Frame();
  EXPECT_FALSE(Iterate<Ender>());
  EXPECT_FALSE(Iterate<EndString>());
  EXPECT_FALSE(Iterate<FW_Shot>());
  EXPECT_FALSE(Iterate<FW_Car>());
}

TEST_F(EndingSequence, SequenceEndsByItselfAfterEighteenSeconds) {
  auto ender = Spawn<Ender>(nullptr);
  size_t rockets = 0, cars = 0;
  float lastAge = 0;
  // 1300 frames are more than 21 seconds, so the loop normally ends because the sequence did.
  for (int frame = 0; frame < 1300 && Alive(ender.get()); frame++) {
    lastAge = ender->Age;
    Frame();
    // The peak is kept because rockets and cars come and go, and none should remain when the
    // sequence is over.
    rockets = std::max(rockets, Exactly<FW_Shot>());
    cars = std::max(cars, Exactly<FW_Car>());
  }
  EXPECT_FALSE(Alive(ender.get()));
  EXPECT_GT(lastAge, 18);
  EXPECT_LT(lastAge, 18.25f);
  EXPECT_GT(rockets, 0u);
  EXPECT_GT(cars, 0u);
  EXPECT_FALSE(Iterate<FW_Shot>());
  EXPECT_FALSE(Iterate<FW_Car>());
  EXPECT_FALSE(Iterate<EndString>());
}

}  // namespace
