// Particles: how each kind starts off (speed, direction; that sparks are
// drawn along their flight is read back in mesh_batch_test.cpp), debris never starting downward, reversed sparks flying the other
// way, and the power item's sparks circling at a fixed height.
#include <cmath>
#include <string>
#include <vector>

#include "fx/particle.h"
#include "tests/weapon_fixture.h"

namespace {

class ParticleTest : public WeaponTest {
 protected:
  // The mean flight direction of n fresh particles of class T.
  template <class T>
  Vector MeanDirection(int n) {
    // Unit vectors are averaged, so a fast particle weighs no more than a slow one, and the result
    // gets shorter as the directions scatter. The spawned particles are not removed here, and n
    // must not be zero because it is the divisor.
    Vector sum;
    for (int i = 0; i < n; i++) sum += Spawn<T>(nullptr)->Velocity.unit();
    return sum / static_cast<float>(n);
  }
};

struct LaunchCase {
  const char* name;
  std::shared_ptr<effects> (*spawn)(Actor* owner);
  float slowest, fastest;
};

template <class T>
std::shared_ptr<effects> SpawnAs(Actor* owner) {
  return Spawn<T>(owner);
}

TEST_F(ParticleTest, EachKindLeavesAtItsSpeed) {
  const std::vector<LaunchCase> cases = {
      {"spark", SpawnAs<Spark>, 128, 640},
      {"directed spark", SpawnAs<DirSpark>, 512, 640},
      {"reversed spark", SpawnAs<DirSparkRev>, 512, 640},
      {"ending spark", SpawnAs<EndingSpark>, 320, 960},
      {"debris", SpawnAs<frag>, 384, 384},
  };
  auto car = Vehicle<myunit>(0, {0, 0, 0}, 12345);
  for (const LaunchCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::shared_ptr<effects>> batch;
    for (int i = 0; i < 200; i++) batch.push_back(c.spawn(car.get()));
    for (const auto& p : batch) {
      float speed = p->Velocity.vsize();
      EXPECT_GE(speed, c.slowest - 0.01f);
      EXPECT_LE(speed, c.fastest + 0.01f);
    }
    KillAll<effects>();
    Frame();
  }
}

TEST_F(ParticleTest, DebrisNeverStartsDownward) {
  int rising = 0;
  for (int i = 0; i < 2000; i++) {
    auto f = Spawn<frag>(nullptr);
    EXPECT_GE(f->Velocity.Y, 0);
    if (f->Velocity.Y > 100) rising++;
    EXPECT_FLOAT_EQ(f->DrawScale.X, 0.4f);
    EXPECT_FALSE(f->bCollideActors);
  }
  EXPECT_GT(rising, 1000) << "the direction is random, the sign is not";
}

TEST_F(ParticleTest, ReversedSparksFlyRoughlyOppositeToDirectedOnes) {
  Vector ahead = MeanDirection<DirSpark>(3000);
  KillAll<effects>();
  Frame();
  Vector back = MeanDirection<DirSparkRev>(3000);
  // The reversal turns the spread-out burst over: what went up comes down.
  EXPECT_GT(ahead.Y, 0.3f) << "directed sparks go up";
  EXPECT_LT(back.Y, -0.3f) << "reversed ones come down";
  // -0.3 is the cosine of about 107 degrees: the two means must point well apart, but need not be
  // exact opposites.
  EXPECT_LT(vector::Dot(ahead.unit(), back.unit()), -0.3f);
}

TEST_F(ParticleTest, StickySparkCirclesItsVehicleAtAFixedHeightOffset) {
  auto car = Vehicle<myunit>(0, {0, 40, 0});
  std::vector<std::shared_ptr<StickySpark>> sparks;
  for (int i = 0; i < 20; i++) sparks.push_back(Spawn<StickySpark>(car.get()));
  int frames = 0;
  for (;;) {
    // The car jumps unevenly, by -5 and 12 in turn along Y, so a constant offset shows that the
    // sparks follow it.
    car->Location += Vector{7, frames % 2 ? 12.0f : -5.0f, 3};
    Frame();
    // This check comes before the count, so the frame in which the sparks vanish is not counted.
    if (Count<StickySpark>() == 0) break;
    frames++;
    for (const auto& s : sparks) {
      EXPECT_GE(s->Lift, 0);
      EXPECT_LT(s->Lift, 16);
      EXPECT_NEAR(s->Location.Y - car->Location.Y, s->Lift, 1e-3f);
      Vector flat = s->Location - car->Location;
      flat.Y = 0;
      EXPECT_NEAR(flat.vsize(), s->Spread + 32, 1e-3f);
    }
  }
  EXPECT_EQ(frames, 41) << "0.64 s of life";
}

TEST_F(ParticleTest, StickySparkGoesOnceRoundInASecond) {
  auto car = Vehicle<myunit>(0, {0, 0, 0});
  auto s = Spawn<StickySpark>(car.get());
  Frame();
  Vector first = s->Location - car->Location;
  for (int i = 0; i < 16; i++) Frame();
  Vector later = s->Location - car->Location;
  // Without the heights, only the turn in the X-Z plane is compared; 0.256 of a turn is about 92
  // degrees, a cosine near -0.04.
  first.Y = later.Y = 0;
  // 16 frames of 16 ms are 0.256 of a turn: nearly at right angles.
  EXPECT_NEAR(vector::Dot(first.unit(), later.unit()), std::cos(0.256f * 2 * 3.14159265f), 1e-3f);
}

}  // namespace
