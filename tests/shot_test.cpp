// Shots: the aim assist, what a hit does to a vehicle of another team and of
// the shooter's own, the debris every removal leaves, the large shot's
// explosion and the item drop that only network play has.
#include <cmath>
#include <string>
#include <vector>

#include "battle/item.h"
#include "battle/shot.h"
#include "battle/shock_wave.h"
#include "fx/explosion.h"
#include "fx/particle.h"
#include "tests/weapon_fixture.h"

namespace {

constexpr float kPi = 3.14159265f;

class ShotTest : public WeaponTest {
 protected:
  // Runs frames until the shot has hit something or 30 frames have passed.
  bool FlyUntilSpent(const std::shared_ptr<shot>& s) {
    // Stops on the very frame of the hit, so callers can look at the spent shot and its debris
    // before the next frame removes it. The result is false if 30 frames pass without a hit.
    for (int i = 0; i < 30 && !s->bSpent; i++) Frame();
    return s->bSpent;
  }
};

struct AimCase {
  const char* name;
  float degrees;  // the target's bearing off the shooter's heading, seen from the shot's start
  int team;       // the target's team; the shooter is on team 0
  bool turns;
};

// The rows at 11 and 12 degrees bracket the edge of the cone without fixing its exact value. The
// teammate at 5 degrees is well inside it and must still be ignored.
TEST_F(ShotTest, AimAssistTurnsTowardAnEnemyInsideTheConeOnly) {
  const std::vector<AimCase> cases = {
      {"dead ahead", 0, 1, true},     {"5 degrees right", 5, 1, true},  {"8 degrees left", -8, 1, true},
      {"11 degrees", 11, 1, true},    {"12 degrees", 12, 1, false},     {"30 degrees", 30, 1, false},
      {"teammate at 5 degrees", 5, 0, false},
  };
  for (const AimCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The removals take effect in the frame that follows. Without it, a vehicle from the previous
    // row could still draw the aim.
    KillAll<Actor>();
    Frame();
    auto shooter = Vehicle<myunit>(0, {0, 0, 0});
    const Vector start{0, 0, 64};
    float a = c.degrees * kPi / 180;
    // The bearing is laid off from the shot's start, not from the shooter's centre. For 5 degrees
    // the target stands at about X 87.2, Z 64 + 996.2 = 1060.2.
    Vector target = start + Vector{std::sin(a), 0, std::cos(a)} * 1000;
    Vehicle<enemyunit>(c.team, target);
    auto s = Spawn<shot>(shooter.get());
    Frame();
    // Turning changes the direction only; the speed is 2600 in every row.
    EXPECT_NEAR(s->Velocity.vsize(), 2600, 0.5f);
    if (c.turns) {
      // A dot product above 0.99999 allows an error of about a quarter of a degree.
      EXPECT_GT(vector::Dot(s->Velocity.unit(), (target - start).unit()), 0.99999f);
    } else {
      EXPECT_NEAR(s->Velocity.X, 0, 0.01f);
      EXPECT_NEAR(s->Velocity.Z, 2600, 0.01f);
    }
    EXPECT_NEAR(s->Location.Z, 64 + s->Velocity.Z * kDt, 0.01f) << "starts 64 units ahead";
  }
}

// Seen from the start at Z 64, the left vehicle is about 3.4 degrees off and the right one 4.0,
// both inside the cone. The right one is farther off and still wins because it was spawned later,
// so the choice is not by the smallest angle.
TEST_F(ShotTest, AimAssistTakesTheLastQualifyingVehicleInTheList) {
  auto shooter = Vehicle<myunit>(0, {0, 0, 0});
  Vector left{-60, 0, 1064}, right{70, 0, 1064};
  Vehicle<enemyunit>(1, left);
  Vehicle<enemyunit>(1, right);
  auto s = Spawn<shot>(shooter.get());
  Frame();
  EXPECT_GT(vector::Dot(s->Velocity.unit(), (right - Vector{0, 0, 64}).unit()), 0.99999f);
}

// Damage and shake are separate expectations: a local player hit by a teammate loses no life but
// still feels the shake.
struct HitCase {
  const char* name;
  bool player;  // the vehicle hit is the local player's
  int team;     // its team; the shooter is on team 1
  int netPlay, playerSide;
  bool hurt;
  float shake;
};

TEST_F(ShotTest, HitHurtsAndPushesOnlyOtherTeamsAndShakesForTheLocalPlayer) {
  // In network play the shake depends on the team of the vehicle matching PlayerSide, as the last
  // two rows show. In single play PlayerSide plays no part: the player on team 1 shakes with
  // PlayerSide at 0.
  const std::vector<HitCase> cases = {
      {"enemy of another team", false, 0, 0, 0, true, 0},
      {"player of another team", true, 0, 0, 0, true, 0.3f},
      {"shooter's teammate", false, 1, 0, 0, false, 0},
      {"player on the shooter's team", true, 1, 0, 0, false, 0.3f},
      {"network: our own vehicle", true, 0, 1, 0, true, 0.3f},
      {"network: the other side's vehicle", true, 0, 1, 1, true, 0},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(c.name);
    KillAll<Actor>();
    Frame();
    Actor::M->NetPlay = c.netPlay;
    Actor::M->PlayerSide = c.playerSide;
    // Cleared for each row, or the 0.3 of an earlier hit would count in a row that expects none.
    Actor::M->CamShakeAmount = 0;
    auto shooter = Vehicle<enemyunit>(1, {0, 0, 0});
    // Above the shot's path, so an aimed shot climbs: the push stays horizontal all the same.
    std::shared_ptr<unit> victim;
    if (c.player)
      victim = Vehicle<myunit>(c.team, {0, 20, 300});
    else
      victim = Vehicle<enemyunit>(c.team, {0, 20, 300});
    auto s = Spawn<shot>(shooter.get());
    Frame();
    // Kept before the hit. From Z 64 the vehicle is 236 ahead and 20 up, a climb of about 5
    // degrees, which the aim assist takes up. A teammate draws no aim, so that shot flies level
    // and still touches it.
    Vector flight = s->Velocity;
    ASSERT_TRUE(FlyUntilSpent(s));
    EXPECT_FLOAT_EQ(victim->Life, c.hurt ? 90.0f : 100.0f);
    if (c.hurt) {
      EXPECT_GT(flight.Y, 0) << "the shot was aimed up at the vehicle";
      EXPECT_FLOAT_EQ(victim->Velocity.Y, 0);
      // The push is a tenth of the flight's velocity without its vertical part: about 2591 along Z
      // gives about 259.
      EXPECT_NEAR(victim->Velocity.Z, flight.Z * 0.1f, 0.01f);
      EXPECT_EQ(CountExact<DirSpark>(), 25 + 30) << "removal debris and the hit's sparks";
    } else {
      EXPECT_EQ(victim->Velocity, (Vector{0, 0, 0}));
      EXPECT_EQ(CountExact<DirSpark>(), 25) << "removal debris only";
    }
    EXPECT_FLOAT_EQ(Actor::M->CamShakeAmount, c.shake);
    // A spent shot stays in the list until the next frame, so it is counted only after this one.
    Frame();
    EXPECT_EQ(Count<shot>(), 0) << "the shot vanishes either way";
  }
  Actor::M->NetPlay = 0;
}

TEST_F(ShotTest, HurtsOnlyTheFirstOfTwoVehiclesItTouchesAtOnce) {
  auto shooter = Vehicle<myunit>(0, {0, 0, 0});
  auto a = Vehicle<enemyunit>(1, {0, 0, 140});
  auto b = Vehicle<enemyunit>(1, {30, 0, 140});
  auto s = Spawn<shot>(shooter.get());
  ASSERT_TRUE(FlyUntilSpent(s));
  // Two full lives make 200 and a hit takes 10, so 190 means that exactly one of the two was hurt,
  // whichever it was.
  EXPECT_FLOAT_EQ(a->Life + b->Life, 190.0f);
  // The word class is needed because <cmath> declares a function called expl, which hides the type
  // of the same name.
  EXPECT_EQ(CountExact<class expl>(), 1);
}

enum class Removal { Hit, Wall, HitThenWall, LifeEnd, OwnerDies, NoOwner };
struct RemovalCase {
  const char* name;
  Removal how;
  int sparks;
};

TEST_F(ShotTest, EveryRemovalLeavesOneSetOfDebris) {
  // Every removal gives 25 sparks and a hit on an enemy 30 more. A hit and the border together
  // must give 55, not 80: the second event may not leave the removal debris again.
  const std::vector<RemovalCase> cases = {
      {"hit on a vehicle", Removal::Hit, 25 + 30},
      {"the arena's border", Removal::Wall, 25},
      {"a hit and the border in one frame", Removal::HitThenWall, 25 + 30},
      {"end of its three seconds", Removal::LifeEnd, 25},
      {"its vehicle dies", Removal::OwnerDies, 25},
      {"without an owner", Removal::NoOwner, 25},
  };
  for (const RemovalCase& c : cases) {
    SCOPED_TRACE(c.name);
    KillAll<Actor>();
    Frame();
    auto shooter = Vehicle<myunit>(0, {0, 0, 0});
    if (c.how == Removal::Hit || c.how == Removal::HitThenWall) Vehicle<enemyunit>(1, {0, 0, 200});
    auto s = Spawn<shot>(c.how == Removal::NoOwner ? nullptr : shooter.get());
    Frame();
    float age = s->Age;
    switch (c.how) {
      case Removal::Hit:
        ASSERT_TRUE(FlyUntilSpent(s));
        break;
      case Removal::HitThenWall:
        ASSERT_TRUE(FlyUntilSpent(s));
        // Called before the next frame can remove the spent shot, as when both happen within one
        // frame.
        s->HitWall();
        break;
      case Removal::Wall:
        s->HitWall();
        break;
      case Removal::LifeEnd:
        while (!s->bDebrisDone) Frame();
        age = s->Age;
        // Age grows by whole frames, so it passes 3 seconds by a little; two frames are allowed
        // for.
        EXPECT_GT(age, 3.0f);
        EXPECT_LT(age, 3.0f + 2 * kDt);
        break;
      case Removal::OwnerDies:
        // No frame follows before the checks, so the debris has to appear within this call.
        KillAllOwner<shot>(shooter.get());
        break;
      case Removal::NoOwner:
        break;
    }
    EXPECT_TRUE(s->bDebrisDone);
    EXPECT_EQ(CountExact<frag>(), 6);
    EXPECT_EQ(CountExact<DirSpark>(), c.sparks);
    EXPECT_EQ(CountExact<class expl>(), 1);
    // Where the shot was when it went: a shot out of time is destroyed before its last move.
    for (const auto& f : IterateAll<frag>())
      EXPECT_TRUE(f->Location == s->Location || f->Location == s->OldLocation) << "debris starts at the shot";
    Frame();
    EXPECT_EQ(Count<shot>(), 0);
  }
}

TEST_F(ShotTest, LargeShotIsSlowBigAndExplodesIntoAShockWaveOfItsShooter) {
  auto shooter = Vehicle<myunit>(0, {0, 0, 0});
  auto s = Spawn<shot2>(shooter.get());
  Frame();
  // Two fifths of the small shot's 2600. With no other vehicle about, nothing turns the shot away
  // from Z.
  EXPECT_NEAR(s->Velocity.Z, 1040, 0.01f);
  EXPECT_FLOAT_EQ(s->DrawScale.X, 2.5f);
  EXPECT_EQ(CountExact<DirSparkRev>(), 15) << "a trail every frame";
  Frame();
  // The first frame's 15 particles are still alive, so the second frame brings the count to 30.
  EXPECT_EQ(CountExact<DirSparkRev>(), 30);
  s->HitWall();
  EXPECT_EQ(CountExact<frag>(), 20);
  EXPECT_EQ(CountExact<expl2>(), 1);
  EXPECT_EQ(CountExact<class expl>(), 0);
  EXPECT_EQ(CountExact<DirSpark>(), 0) << "no small-shot debris";
  EXPECT_EQ(CountExact<EndingSpark>(), 250);
  auto waves = IterateAll<shockwave>();
  ASSERT_EQ(waves.size(), 1u);
  EXPECT_EQ(waves[0]->Owner, shooter) << "the wave belongs to the vehicle that fired";
  EXPECT_EQ(waves[0]->Location, s->Location);
}

// A drop is a matter of chance, so each mode gets 1500 wall hits from a fixed seed. That is enough
// to reach the limit of four in network play and to show that single play drops nothing.
TEST_F(ShotTest, WallHitsDropItemsInNetworkPlayOnlyAndNeverMoreThanFour) {
  for (int netPlay : {0, 1}) {
    SCOPED_TRACE(netPlay ? "network play" : "single play");
    KillAll<Actor>();
    Frame();
    Actor::M->NetPlay = netPlay;
    vector::Seed(5);
    auto shooter = Vehicle<myunit>(0, {0, 0, 0});
    int drops = 0;
    for (int i = 0; i < 1500; i++) {
      auto s = Spawn<shot>(shooter.get());
      // No frame runs between the spawn and the wall hit, so flight and place are set by hand. The
      // velocity of 2600 is what makes the dropped item leave at -260, a tenth of it in reverse.
      s->Velocity = {0, 0, 2600};
      s->Location = {0, 0, 500};  // out of the shooter's reach, or it would collect the drops
      int before = Count<item>();
      int fragsBefore = Count<frag>();
      s->HitWall();
      int after = Count<item>();
      ASSERT_LE(after, 4);
      if (after > before) {
        drops++;
        auto dropped = IterateAll<item>().back();
        EXPECT_EQ(dropped->Velocity, (Vector{0, 0, -260})) << "it bounces back off the wall";
        EXPECT_EQ(dropped->Location, s->Location);
        EXPECT_EQ(Count<frag>() - fragsBefore, 6 + 20) << "removal debris and the drop's";
      }
      // Now and then the debris goes and a frame removes it with the shots.
      if (i % 20 == 19) {
        // Keeps the debris of 1500 shots from piling up. The items must outlive this, as the limit
        // of four counts those still in the arena; the frag counts are differences within one
        // round and are not disturbed.
        KillAll<effects>();
        Frame();
      }
    }
    if (netPlay) {
      // Four drops and four items still there: none was collected or lost on the way, and each is
      // one of the two kinds counted here.
      EXPECT_EQ(drops, 4);
      EXPECT_EQ(Count<i_power>() + Count<i_repair>(), 4);
    } else {
      EXPECT_EQ(drops, 0);
    }
  }
  Actor::M->NetPlay = 0;
}

}  // namespace
