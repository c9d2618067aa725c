// Items on a running match: who collects them, what the repair item heals
// (nothing for a wreck, past Strength otherwise), the power item riding its
// vehicle and halving the shot cooldown, one power item per vehicle, expiry,
// and the drops that happen only in network play.
#include <gtest/gtest.h>

#include "battle/enemyunit.h"
#include "battle/item.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "fx/explosion.h"
#include "fx/particle.h"
#include "tests/vehicle_fixture.h"

namespace {

class ItemTest : public VehicleTest {
 protected:
  void TearDown() override {
    // The network test ends with NetPlay at 1. It is put back before the base class's own teardown
    // runs.
    Actor::M->NetPlay = 0;
    VehicleTest::TearDown();
  }

  // An item lying at a place, not moving.
  template <class T>
  std::shared_ptr<T> Drop(Vector at) {
    auto i = Spawn<T>(nullptr);
    i->Location = at;
    return i;
  }

  // Counts the actors of a type that are not marked for removal. DeadIndices holds positions in
  // Actors, so an actor at position 3 is left out while 3 is in that list, even though iteration
  // can still return it.
  template <class T>
  static int Live() {
    int n = 0;
    for (const auto& a : IterateAll<T>()) {
      bool dead = false;
      for (size_t k = 0; k < Actor::M->Actors.size(); k++)
        if (Actor::M->Actors[k] == a)
          for (int d : Actor::M->DeadIndices) dead = dead || d == static_cast<int>(k);
      if (!dead) n++;
    }
    return n;
  }
};

// A living vehicle gains 50 whatever its Life, so 40 becomes 90 and 180 becomes 230. At zero or
// below it gains nothing, but the item goes all the same.
TEST_F(ItemTest, RepairHealsTheLivingPastStrengthAndNeverAWreck) {
  struct Case {
    const char* what;
    float life;
    float expected;
    bool effects;
  } cases[] = {
      {"hurt", 40, 90, true},
      {"at full strength: no upper limit", 100, 150, true},
      {"already above strength", 180, 230, true},
      {"a wreck at zero", 0, 0, false},
      {"hit below zero this frame", -5, 0, false},  // the vehicle's own tick then holds it at 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The effects of the previous case would be counted in this one, so everything is killed and a
    // frame is run before the next vehicle is placed.
    KillAll<Actor>();
    Frame();
    auto car = Place<myunit>(0, {0, 0, 0}, 0);
    ASSERT_FLOAT_EQ(car->Strength, 100);
    car->Life = c.life;
    car->bDying = c.life <= 0;  // already on its way out
    Drop<i_repair>({5, 0, 0});
    Frame();
    EXPECT_FLOAT_EQ(car->Life, c.expected);
    EXPECT_EQ(Live<i_repair>(), 0) << "the item is used up either way";
    EXPECT_EQ(Live<LightTower>() > 0, c.effects);
    EXPECT_EQ(Live<wave>() > 0, c.effects);
  }
}

// In network play the other player's vehicle takes the repair here (the
// item is gone, the light shows) but its life stays what its owner's last
// record said: otherwise its bar jumps up 50 and back down at the next
// record. Our own vehicle heals as in single play.
TEST_F(ItemTest, InNetworkPlayARepairNeverChangesTheOtherPlayersLifeHere) {
  struct Case {
    const char* what;
    int netPlay;
    bool remote;
    float expected;
  } cases[] = {
      {"network, our vehicle", 1, false, 90},
      {"network, the other player's vehicle", 1, true, 40},
      {"single play, a vehicle of that class", 0, true, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KillAll<Actor>();
    Frame();
    Actor::M->NetPlay = c.netPlay;
    std::shared_ptr<unit> car;
    if (c.remote)
      car = Place<netunit>(0, {0, 0, 0}, 0, 1);
    else
      car = Place<myunit>(0, {0, 0, 0}, 0);
    car->Life = 40;
    Drop<i_repair>({5, 0, 0});
    Frame();
    EXPECT_FLOAT_EQ(car->Life, c.expected);
    EXPECT_EQ(Live<i_repair>(), 0) << "taken either way";
    EXPECT_GT(Live<LightTower>(), 0);
  }
}

TEST_F(ItemTest, OneRepairItemHealsOneVehicleEvenWhenTwoTouchIt) {
  // Both vehicles stand 20 from the item, one on each side, so both reach it in the same frame.
  auto a = Place<myunit>(0, {-20, 0, 0}, 0);
  auto b = Place<enemyunit>(0, {20, 0, 0}, 0, 1);
  a->Life = b->Life = 50;
  Drop<i_repair>({0, 0, 0});
  Frame();
  // The sum is checked because either vehicle may get the item: 50 + 50 + 50 is 150, while healing
  // both would give 200.
  EXPECT_FLOAT_EQ(a->Life + b->Life, 150) << "healed once, not twice";
}

TEST_F(ItemTest, PowerItemRidesItsVehicleAndHalvesTheCooldown) {
  auto car = Place<myunit>(0, {0, 0, 0}, 0);
  auto power = Drop<i_power>({0, 0, 8});
  Frame();
  ASSERT_TRUE(power->bTaken);
  EXPECT_EQ(power->Holder.get(), car.get());
  EXPECT_EQ(power->RenderStyle, 1);
  EXPECT_EQ(power->LifeSpan, 0) << "no expiry by age while carried";
  EXPECT_EQ(Live<PowerEffect>(), 1);

  // The vehicle is moved after the pick-up, so the item can only match the new X and Z by
  // following it.
  car->Location = {300, 0, -40};
  car->Shot();
  // Shot itself sets the full 0.3 s. The halving shows only after the next frame, when at most
  // 0.15 s may remain.
  EXPECT_FLOAT_EQ(car->ShotWait, 0.3f);
  Frame();
  EXPECT_FLOAT_EQ(power->Location.X, 300);
  EXPECT_FLOAT_EQ(power->Location.Z, -40);
  EXPECT_FLOAT_EQ(power->Location.Y, car->Height * 2 + 64);
  EXPECT_LE(car->ShotWait, 0.15f);
  EXPECT_GT(Live<StickySpark>(), 0);

  // Ten seconds later it is gone, and so is the rapid fire.
  Run(10.1f);
  EXPECT_EQ(Live<i_power>(), 0);
  // The old cooldown is cleared so that the next Shot can set a new one. One frame later more than
  // 0.15 s must remain, which shows that nothing halves it any longer.
  car->ShotWait = 0;
  car->Shot();
  Frame();
  EXPECT_GT(car->ShotWait, 0.15f);
}

TEST_F(ItemTest, NewerPowerItemReplacesTheOlderOne) {
  auto car = Place<myunit>(0, {0, 0, 0}, 0);
  auto first = Drop<i_power>({0, 0, 0});
  // Two seconds pass so that the items differ clearly in age before the second is dropped.
  Run(2);
  ASSERT_TRUE(first->bTaken);
  auto second = Drop<i_power>({car->Location.X, 0, car->Location.Z});
  // Drop was given a height of 0. The full location is copied so that the item also matches the
  // vehicle's Y.
  second->Location = car->Location;
  Frame();
  ASSERT_TRUE(second->bTaken);
  // The frame before this one hands over the second item. Another is run before the first is
  // required to be gone.
  Frame();
  EXPECT_EQ(Live<i_power>(), 1);
  EXPECT_FALSE(Listed(first.get())) << "the older one is gone";
  EXPECT_TRUE(Listed(second.get()));
}

TEST_F(ItemTest, PowerItemLeavesAVehicleThatDies) {
  auto car = Place<myunit>(0, {0, 0, 0}, 0);
  auto power = Drop<i_power>({0, 0, 0});
  Frame();
  ASSERT_TRUE(power->bTaken);
  car->Life = 0;
  // Two frames pass before the check, so the item need not vanish in the very frame in which Life
  // reaches zero.
  Frame();
  Frame();
  EXPECT_FALSE(Listed(power.get()));
}

TEST_F(ItemTest, LyingItemsSpinDriftAndExpire) {
  // No vehicle is placed, so nothing can collect the item and only its age can end it.
  auto power = Drop<i_power>({1000, 0, 1000});
  power->Velocity = {-260, 0, 0};
  Run(1);
  // One second at -260 takes X from 1000 to 740. The margin of 10 allows for the frame steps.
  EXPECT_NEAR(power->Location.X, 1000 - 260, 10) << "no gravity, no friction";
  EXPECT_FLOAT_EQ(power->Location.Y, 0);
  EXPECT_NE(power->Rotation.Yaw, 0);
  EXPECT_FALSE(power->bTaken);
  Run(9.5f);
  EXPECT_FALSE(Listed(power.get())) << "uncollected, it goes after ten seconds";
}

TEST_F(ItemTest, ShotsOnWallsDropItemsOnlyInNetworkPlay) {
  for (int netPlay : {0, 1}) {
    SCOPED_TRACE(netPlay ? "network play" : "single play");
    KillAll<Actor>();
    Frame();
    Actor::M->NetPlay = netPlay;
    // Both passes start from the same seed.
    vector::Seed(7);
    auto shooter = Place<myunit>(0, {0, 0, 0}, 0);
    // The network pass stops at the first item. The single play pass has to get through all 2000
    // shots without one.
    for (int i = 0; i < 2000 && Live<item>() == 0; i++) {
      auto s = Spawn<shot>(shooter.get());
      s->Location = {0, 0, 800};
      s->Velocity = {0, 0, 2600};
      // The impact is called directly, so no shot has to fly to a wall.
      s->HitWall();
      // At i = 49, 99 and so on the effects are cleared, which keeps them from piling up over the
      // many impacts.
      if (i % 50 == 49) {
        KillAll<effects>();
        Frame();
      }
    }
    EXPECT_EQ(Live<item>() > 0, netPlay == 1);
  }
}

}  // namespace
