// Traps: which vehicles a Binder catches, its hold and its light, how a held
// vehicle breaks free, and the Mine's blast.
#include <cmath>
#include <string>
#include <vector>

#include "battle/trap.h"
#include "fx/explosion.h"
#include "fx/particle.h"
#include "tests/weapon_fixture.h"

namespace {

// Adds a way to lay a trap as the game does, from a vehicle that owns it. The layer is kept in a
// member because a trap without an owner removes itself.
class TrapTest : public WeaponTest {
 protected:
  // A trap laid by a player's vehicle at the origin; the layer then drives off.
  template <class T>
  std::shared_ptr<T> Lay(int layerTeam = 0) {
    layer_ = Vehicle<myunit>(layerTeam, {0, 0, 0});
    auto t = Spawn<T>(layer_.get());
    // The trap stays at the origin while its layer goes 500 units away, so the layer cannot take
    // part in touches unless a test brings it back.
    layer_->Location = {0, 0, -500};
    return t;
  }
  std::shared_ptr<myunit> layer_;
};

// A plain actor that takes part in touches.
class Crate : public Actor {
 public:
  void DP() override {
    Actor::DP();
    // Without this and a radius the crate would never touch the trap, and the case would pass
    // without showing that the trap turns down things that are not vehicles.
    bCollideActors = true;
    CollisionRadius = 40;
  }
};

enum class Comer { Enemy, Teammate, Layer, NotAVehicle };
struct CatchCase {
  const char* name;
  Comer who;
  bool caught;
};

TEST_F(TrapTest, BinderCatchesOnlyVehiclesOfAnotherTeamAndLightsUp) {
  const std::vector<CatchCase> cases = {
      {"enemy vehicle", Comer::Enemy, true},
      {"the layer's teammate", Comer::Teammate, false},
      {"the layer itself", Comer::Layer, false},
      {"something that is no vehicle", Comer::NotAVehicle, false},
  };
  for (const CatchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one world. Destroyed actors leave during a frame, so the frame after this
    // call gives the next case an empty field.
    KillAll<Actor>();
    Frame();
    auto t = Lay<trap1>();
    const Vector onTrap{20, 0, 0};
    switch (c.who) {
      case Comer::Enemy: Vehicle<enemyunit>(1, onTrap); break;
      case Comer::Teammate: Vehicle<enemyunit>(0, onTrap); break;
      case Comer::Layer: layer_->Location = onTrap; break;
      case Comer::NotAVehicle: Spawn<Crate>(nullptr)->Location = onTrap; break;
    }
    auto light = t->CatchLight.lock();
    ASSERT_TRUE(IsA<TrapLight>(light.get()));
    EXPECT_TRUE(light->bHidden) << "hidden until a catch";
    for (int i = 0; i < 3; i++) Frame();
    EXPECT_EQ(t->Victim != nullptr, c.caught);
    EXPECT_EQ(!light->bHidden, c.caught);
    // A catch swaps the waiting life of 15 seconds for a hold of 4.
    EXPECT_FLOAT_EQ(t->LifeSpan, c.caught ? 4.0f : 15.0f);
    // Three frames have run, so an age below three frame times shows that the clock was set back
    // at the catch. Otherwise the time spent waiting would be taken off the hold.
    EXPECT_LT(t->Age, c.caught ? 3 * kDt : 1.0f) << "a catch starts the hold's clock";
  }
}

TEST_F(TrapTest, BinderAllButStopsAHeldVehicleUnlessItIsVeryFast) {
  for (float speed : {300.0f, 2400.0f, 3000.0f}) {
    SCOPED_TRACE(speed);
    KillAll<Actor>();
    Frame();
    auto t = Lay<trap1>();
    auto v = Vehicle<enemyunit>(1, {20, 0, 0});
    Frame();
    ASSERT_EQ(t->Victim, v);
    // The vehicle is put back and given its speed only after the catch, so exactly one frame of
    // braking is measured.
    v->Location = {20, 0, 0};
    v->Velocity = {0, 0, speed};
    v->Speed = 30;
    Frame();
    // 10^-12 to the power 3 dt: about a quarter is kept per frame at 60 a second.
    float keep = speed < 2500 ? std::pow(1e-12f, 3 * kDt) : 1.0f;
    EXPECT_NEAR(v->Velocity.Z, speed * keep, speed * 1e-5f);
    EXPECT_NEAR(v->Speed, 30 * keep, 1e-4f);
  }
}

enum class Escape { PushedJustInside, PushedOut, Dies, HoldRunsOut, LayerDies };
struct EscapeCase {
  const char* name;
  Escape how;
  bool stillHeld;
};

TEST_F(TrapTest, HeldVehicleBreaksFreeWhenPushedAwayOrDeadAndTheTrapGoesWithItsLight) {
  const std::vector<EscapeCase> cases = {
      {"pushed to 64, within 1.3 times the two radii", Escape::PushedJustInside, true},
      {"pushed to 66, beyond them", Escape::PushedOut, false},
      {"the vehicle dies", Escape::Dies, false},
      {"four seconds of hold pass", Escape::HoldRunsOut, false},
      {"the layer dies", Escape::LayerDies, false},
  };
  for (const EscapeCase& c : cases) {
    SCOPED_TRACE(c.name);
    KillAll<Actor>();
    Frame();
    auto t = Lay<trap1>();
    auto v = Vehicle<enemyunit>(1, {20, 0, 0});
    Frame();
    ASSERT_EQ(t->Victim, v);
    // A strong pointer keeps the light readable after the trap and its light have left the world.
    std::shared_ptr<Actor> light = t->CatchLight.lock();
    switch (c.how) {
      case Escape::PushedJustInside: v->Location = {64, 0, 0}; break;
      case Escape::PushedOut: v->Location = {66, 0, 0}; break;
      case Escape::Dies: v->Life = 0; break;
      case Escape::HoldRunsOut:
        // About 235 frames, a few short of the four seconds, must leave the trap in place. The ten
        // that follow carry it past the limit.
        for (int i = 0; i < 4 / kDt - 5; i++) Frame();
        EXPECT_EQ(Count<trap>(), 1) << "still holding just before four seconds";
        for (int i = 0; i < 10; i++) Frame();
        break;
      // The vehicle's death is played here by its effect on the traps: all those it owns are
      // removed at once.
      case Escape::LayerDies: KillAllOwner<trap>(layer_.get()); break;
    }
    Frame();
    // In these two cases the trap lets go within one frame and is still there to be looked at. The
    // other endings remove it without this step being checked.
    if (c.how == Escape::PushedOut || c.how == Escape::Dies) {
      EXPECT_EQ(t->Victim, nullptr);
      EXPECT_TRUE(light->bHidden);
    }
    Frame();
    EXPECT_EQ(Count<trap>(), c.stillHeld ? 1 : 0);
    EXPECT_EQ(Count<TrapLight>(), c.stillHeld ? 1 : 0) << "the light goes with its trap";
  }
}

TEST_F(TrapTest, TrapRemovedBeforeItsFirstTickTakesItsLightAlong) {
  Lay<trap1>();
  KillAll<trap>();
  Frame();
  EXPECT_EQ(Count<TrapLight>(), 0);
}

TEST_F(TrapTest, RemovedBinderAndItsLightAreReleased) {
  // Only weak pointers are kept, so the test itself does not hold the trap alive and the expiry
  // checks mean something.
  std::weak_ptr<trap1> binder = Lay<trap1>();
  std::weak_ptr<Actor> light = binder.lock()->CatchLight;
  Frame();
  KillAll<trap>();
  // Once its wave (which follows the trap) has faded too.
  for (int i = 0; i < 40; i++) Frame();
  EXPECT_TRUE(binder.expired()) << "the trap and its light must not hold each other";
  EXPECT_TRUE(light.expired());
}

TEST_F(TrapTest, TrapWithoutAnOwnerGoes) {
  Spawn<trap2>(nullptr);
  Frame();
  Frame();
  EXPECT_EQ(Count<trap>(), 0);
}

struct MineCase {
  const char* name;
  bool player;
  int netPlay, playerSide;
  // The camera shakes only for the vehicle driven on this machine. In network play that is the one
  // whose team equals PlayerSide; the vehicles here are on team 1.
  float shake;
};

TEST_F(TrapTest, MineCosts13AndThrowsTheVehicleStraightAwayHorizontally) {
  const std::vector<MineCase> cases = {
      {"computer driver", false, 0, 0, 0},
      {"player", true, 0, 0, 0.6f},
      {"network: our own vehicle", true, 1, 1, 0.6f},
      {"network: the other side's vehicle", true, 1, 0, 0},
  };
  for (const MineCase& c : cases) {
    SCOPED_TRACE(c.name);
    KillAll<Actor>();
    Frame();
    Actor::M->NetPlay = c.netPlay;
    Actor::M->PlayerSide = c.playerSide;
    Actor::M->CamShakeAmount = 0;
    auto t = Lay<trap2>(0);
    // Off the mine and above it: the throw still has no upward part.
    const Vector at{18, 10, 24};
    std::shared_ptr<unit> v;
    if (c.player)
      v = Vehicle<myunit>(1, at);
    else
      v = Vehicle<enemyunit>(1, at);
    Frame();
    EXPECT_FLOAT_EQ(v->Life, 87);
    EXPECT_NEAR(v->Velocity.X, 0.6f * 1024, 0.01f);
    EXPECT_FLOAT_EQ(v->Velocity.Y, 0);
    EXPECT_NEAR(v->Velocity.Z, 0.8f * 1024, 0.01f);
    EXPECT_FLOAT_EQ(Actor::M->CamShakeAmount, c.shake);
    EXPECT_EQ(CountExact<Spark>(), 100);
    EXPECT_EQ(CountExact<class expl>(), 1);
    Frame();
    EXPECT_EQ(Count<trap>(), 0) << "used up by its first catch";
  }
  // The last case leaves network play switched on, and the setting lives outside this test's own
  // objects.
  Actor::M->NetPlay = 0;
}

TEST_F(TrapTest, MineUnderTwoVehiclesBlowsOnlyOne) {
  Lay<trap2>(0);
  auto a = Vehicle<enemyunit>(1, {20, 0, 0});
  auto b = Vehicle<enemyunit>(1, {-20, 0, 0});
  Frame();
  // Which of the two is hit is left open: 100 + 87 gives 187 either way, while a double hit would
  // give 174 and 200 sparks.
  EXPECT_FLOAT_EQ(a->Life + b->Life, 187);
  EXPECT_EQ(CountExact<Spark>(), 100);
}

}  // namespace
