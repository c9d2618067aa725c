// Vehicles meeting the world: collisions between vehicles (damage by weight,
// approach and team, push-apart, camera shake), bouncing off the arena's
// border, and the death sequence from the jump to the wreck's explosion.
#include <functional>
#include <memory>
#include <vector>

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "battle/trap.h"
#include "fx/explosion.h"
#include "fx/particle.h"
#include "arena/map.h"
#include "tests/vehicle_fixture.h"

namespace {

// Sets vehicles in a running world, makes them hit each other or a wall or die, and compares life,
// velocity, camera shake and spawned actors with tables of expected figures. Exact figures come
// from calling Touch directly with no frame in between; the other tests let the frame loop bring
// the contact about. Placing a vehicle itself runs a frame, so velocities and counters are set
// after it. The cases of a test share one world, so a case ends by clearing it and running a
// frame.
class UnitCombatTest : public VehicleTest {};

TEST_F(UnitCombatTest, ACollisionHurtsByWeightApproachAndTeam) {
  // The figures fit an impact from each vehicle of speed x (1 + cosine of the angle toward the
  // other): 600 head on gives 1200, a graze 600, driving away 0. The push takes 0.98 of it between
  // equals, so 600 - 1176 = -576. From below the cosine is 0.8, and 1080 x 0.8 = 864 is the flat
  // part.
  struct Case {
    const char* what;
    int rowA, rowB, teamB;
    Vector placeB, velA, velB;
    float lossA, lossB;  // life lost
    Vector afterA, afterB;  // velocities after the push
  };
  const Vector at{60, 0, 0}, fast{600, 0, 0}, rest{0, 0, 0};
  const Case cases[] = {
      {"rams one at rest", 0, 0, 1, at, fast, rest, 0, 9, {-576, 0, 0}, {1176, 0, 0}},
      {"the heavier rams", 4, 2, 1, at, fast, rest, 0, 12.6f, {-558, 0, 0}, {1182, 0, 0}},
      {"the lighter rams", 2, 4, 1, at, fast, rest, 0, 5.4f, {-582, 0, 0}, {1158, 0, 0}},
      {"head on", 0, 0, 1, at, fast, {-600, 0, 0}, 9, 9, {-1752, 0, 0}, {1752, 0, 0}},
      {"head on, one team", 0, 0, 0, at, fast, {-600, 0, 0}, 0, 0, {-1752, 0, 0}, {1752, 0, 0}},
      {"catches one driving away", 0, 0, 1, at, fast, fast, 0, 9, {-576, 0, 0}, {1776, 0, 0}},
      {"grazes", 0, 0, 1, at, {0, 0, 600}, rest, 0, 4.5f, {-588, 0, 600}, {588, 0, 0}},
      {"from below, one team: pushed flat", 0, 0, 0, {48, 36, 0}, fast, rest, 0, 0,
       {600 - 864 * 0.98f, 0, 0}, {864 * 0.98f, 0, 0}},
  };
  for (const Case& c : cases) {
    auto a = Place<unit>(c.rowA, {0, 0, 0}, 0, 0);
    auto b = Place<unit>(c.rowB, c.placeB, 0, c.teamB);
    a->Velocity = c.velA;
    b->Velocity = c.velB;
    // Read after both placements, so whatever their frames did to life is not counted as collision
    // damage.
    float lifeA = a->Life, lifeB = b->Life;
    size_t frags = IterateAll<frag>().size();
    // One call settles both vehicles; b's own Touch is not called.
    a->Touch(b.get());
    EXPECT_NEAR(lifeA - a->Life, c.lossA, 0.01f) << c.what;
    EXPECT_NEAR(lifeB - b->Life, c.lossB, 0.01f) << c.what;
    for (auto [u, want] : {std::pair{a.get(), c.afterA}, std::pair{b.get(), c.afterB}}) {
      EXPECT_NEAR(u->Velocity.X, want.X, 0.05f) << c.what;
      EXPECT_EQ(u->Velocity.Y, want.Y) << c.what;
      EXPECT_NEAR(u->Velocity.Z, want.Z, 0.05f) << c.what;
    }
    // The fragments do not depend on damage: the cases within one team expect the same 20.
    EXPECT_EQ(IterateAll<frag>().size() - frags, 20u) << c.what;
    KillAll<unit>();
    KillAll<frag>();
    Frame();
  }
}

TEST_F(UnitCombatTest, OnlyVehiclesAreBumped) {
  auto a = Place<unit>(0, {0, 0, 0}, 0);
  a->Velocity = {600, 0, 0};
  auto s = Spawn<shot>(nullptr);
  s->Location = {30, 0, 0};
  // The shot is nearer than the 60 at which two vehicles collide above, so distance is not what
  // spares it.
  a->Touch(s.get());
  EXPECT_EQ(a->Velocity, (Vector{600, 0, 0}));
  EXPECT_EQ(a->Life, 100);
  // No frame runs after Touch, so a fragment it spawned would still be unticked and counted here.
  EXPECT_EQ(Fresh<frag>(), 0);
}

TEST_F(UnitCombatTest, ACollisionShakesOnlyThePlayersCamera) {
  struct Case {
    const char* what;
    bool playerA, playerB;
    int netPlay, playerSide, teamA;
    // 1200 gives 0.12 in a local game, a ten-thousandth, but 12 in network play, a hundredth.
    float shake;
  };
  // The impact of a 600 ram on a vehicle at rest is 1200.
  const Case cases[] = {
      {"player rams", true, false, 0, 0, 0, 0.12f},
      {"player is rammed", false, true, 0, 0, 1, 0.12f},
      {"two computer drivers", false, false, 0, 0, 0, 0},
      {"network, this side's vehicle", true, false, 1, 0, 0, 12},
      {"network, the other side's vehicle", true, false, 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    Actor::M->NetPlay = c.netPlay;
    Actor::M->PlayerSide = c.playerSide;
    Actor::M->CamShakeAmount = 0;
    // The return type is spelled out because the two branches return different pointer types,
    // which a lambda cannot deduce.
    auto make = [&](bool player, Vector at, int team) -> std::shared_ptr<unit> {
      if (player) return Place<myunit>(0, at, 0, team);
      return Place<enemyunit>(0, at, 0, team);
    };
    auto a = make(c.playerA, {0, 0, 0}, c.teamA);
    // The teams are always opposite. In the last case b is therefore on the player's side, yet
    // being a computer driver's vehicle it causes no shake.
    auto b = make(c.playerB, {60, 0, 0}, 1 - c.teamA);
    // Cleared again because the placements ran frames; from here to the check only Touch can
    // change it.
    Actor::M->CamShakeAmount = 0;
    a->Velocity = {600, 0, 0};
    b->Velocity = {0, 0, 0};
    a->Touch(b.get());
    EXPECT_NEAR(Actor::M->CamShakeAmount, c.shake, 1e-4f) << c.what;
    KillAll<unit>();
    Frame();
  }
}

TEST_F(UnitCombatTest, VehiclesThatMeetInTheWorldBounceApart) {
  for (int team : {1, 0}) {
    auto a = Place<unit>(0, {-200, 0, 0}, 0, 0);
    auto b = Place<unit>(0, {200, 0, 0}, 0, team);
    a->Velocity = {1500, 0, 0};
    b->Velocity = {-1500, 0, 0};
    // They close 400 at 3000 a second, so they meet within about 0.13 s and have the rest of the
    // time to part.
    Run(0.3f);
    EXPECT_LT(a->Velocity.X, 0) << team;
    EXPECT_GT(b->Velocity.X, 0) << team;
    EXPECT_GT((a->Location - b->Location).vsize(), 80) << "apart again, team " << team;
    if (team != 0) {
      EXPECT_LT(a->Life, 100);
      EXPECT_NEAR(a->Life, b->Life, 0.01f) << "a head-on hit of equals costs both the same";
    } else {
      EXPECT_EQ(a->Life, 100) << "one team bumps without damage";
      EXPECT_EQ(b->Life, 100);
    }
    KillAll<unit>();
    Frame();
  }
}

TEST_F(UnitCombatTest, TheArenaBorderBouncesAVehicleBackSlower) {
  struct Case {
    const char* what;
    // A wall reverses the component that runs into it and keeps three quarters: 1200 becomes -900.
    // In the corner both components turn in the same frame.
    Vector start, velocity, after;
  };
  const Case cases[] = {
      {"east wall", {900, 0, 0}, {1200, 0, 0}, {-900, 0, 0}},
      {"south wall", {0, 0, -900}, {0, 0, -1200}, {0, 0, 900}},
      {"into the corner", {900, 0, 900}, {1200, 0, 1200}, {-900, 0, -900}},
  };
  auto arena = Spawn<map>(nullptr);
  arena->AddArea(-1000, -1000, 1000, 1000, true);
  for (const Case& c : cases) {
    auto u = Place<unit>(0, c.start, 0);
    u->Velocity = c.velocity;
    // The loop stops at the first frame that changes the velocity, so the effects of the bounce
    // are still unticked when Fresh counts them. The limit ends it if no bounce comes.
    int frames = 0;
    while (u->Velocity == c.velocity && frames++ < 30) Frame();
    EXPECT_EQ(u->Velocity, c.after) << c.what;
    EXPECT_EQ(Fresh<frag>(), 10) << c.what;
    EXPECT_EQ(Fresh<lighteffect>(), 1) << c.what;
    Run(0.5f);
    // The centre must stay 40 inside the border at 1000, with 1 of slack.
    EXPECT_LT(std::fabs(u->Location.X), 1000 - 40 + 1) << c.what;
    EXPECT_LT(std::fabs(u->Location.Z), 1000 - 40 + 1) << c.what;
    KillAll<unit>();
    Frame();
  }
}

// The death sequence for every kind of vehicle, the player's at rest included.
TEST_F(UnitCombatTest, AWreckRisesTumblesExplodesAsItFallsAndThenLeaves) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<unit>()> make;
  };
  const Case cases[] = {
      {"vehicle", [&] { return std::static_pointer_cast<unit>(Place<unit>(1, {0, 0, 0}, 0, 0)); }},
      {"player at rest", [&] { return std::static_pointer_cast<unit>(Place<myunit>(1, {0, 0, 0}, 0, 0)); }},
      {"computer driver", [&] { return std::static_pointer_cast<unit>(Place<enemyunit>(1, {0, 0, 0}, 0, 0)); }},
  };
  for (const Case& c : cases) {
    // Far off and facing +X, away from the origin, so its shot does not fly at the dying vehicle.
    auto other = Place<unit>(0, {3000, 0, 0}, 16384, 1);
    auto u = c.make();
    // Weapons of its own, and another vehicle's, lying about.
    u->DeltaTime = other->DeltaTime = 0.016f;
    u->Shot();
    u->Trap();
    other->Shot();
    other->Trap();
    auto ownShots = IterateAll<shot>();
    ASSERT_EQ(ownShots.size(), 2u);
    // The list holds both vehicles' shots in no assumed order, so the owner decides which is
    // which.
    std::shared_ptr<Actor> myShot = ownShots[0]->Owner == u ? ownShots[0] : ownShots[1];
    std::shared_ptr<Actor> theirShot = ownShots[0]->Owner == u ? ownShots[1] : ownShots[0];
    std::shared_ptr<Actor> myTrap, theirTrap;
    for (const auto& t : IterateAll<trap>()) (t->Owner == u ? myTrap : theirTrap) = t;
    ASSERT_TRUE(myTrap && theirTrap);

    u->Life = -5;
    float top = 0, lastY = 0, t = 0, explodedAt = -1;
    bool fell = false, listedWhileFalling = true;
    // The shared pointer keeps the vehicle readable after it has left the world; the 5 s limit
    // ends the loop if it never does.
    while (Listed(u.get()) && t < 5) {
      Frame();
      t += Step();
      if (!u->bDying) continue;
      top = std::max(top, u->Location.Y);
      if (u->Location.Y < lastY) fell = true;
      lastY = u->Location.Y;
      // Fresh sees an explosion only in the frame that spawns it, so this must be asked every
      // frame; the first time is kept.
      if (Fresh<class expl>() > 0 && explodedAt < 0) {
        explodedAt = t;
        EXPECT_LT(u->Velocity.Y, 0) << c.what << ": the wreck explodes once it falls";
      }
      if (explodedAt < 0) {
        EXPECT_TRUE(Listed(myShot.get()) && Listed(myTrap.get())) << c.what << " at " << t;
      }
      if (u->Velocity.Y < 0 && u->Velocity.Y >= -100) listedWhileFalling = listedWhileFalling && Listed(u.get());
    }
    EXPECT_EQ(u->Life, 0) << c.what;
    EXPECT_GT(top, 200) << c.what << ": it jumps";
    EXPECT_TRUE(fell) << c.what;
    EXPECT_TRUE(listedWhileFalling) << c.what;
    EXPECT_FLOAT_EQ(u->RotationRate.Pitch, 15360) << c.what << ": it tumbles";
    EXPECT_NE(u->Rotation.Pitch, 0) << c.what;
    // Also fails when no explosion was seen, as the time is then still -1.
    EXPECT_GT(explodedAt, 0.5f) << c.what;
    EXPECT_LT(t, 1.6f) << c.what << ": it leaves soon after it starts to fall";
    EXPECT_FALSE(Listed(u.get())) << c.what;
    EXPECT_FALSE(Listed(myShot.get()) || Listed(myTrap.get())) << c.what << ": its weapons go with it";
    EXPECT_TRUE(Listed(theirShot.get()) && Listed(theirTrap.get())) << c.what;
    // Clears every actor, since the other vehicle's shot and trap are still there and would upset
    // the next case's count of two shots.
    KillAll<Actor>();
    Frame();
  }
}

}  // namespace
