// Actors and the registry: lifetime, timer, movement, touches, spawning with
// an owner, deferred removal and class tests that follow the hierarchy.
#include <vector>

#include "core/effects.h"
#include "core/registry.h"
#include "tests/world_fixture.h"

namespace {

// Counts the calls of each hook. Tick runs Actor::Tick first, so the base class drives the hooks
// and the test only reads the totals. KeepTimer is what Timer returns, which decides whether the
// timer goes on.
class Counter : public Actor {
 public:
  int Timers = 0, Touches = 0, Spawns = 0, Ticks = 0, Destroys = 0;
  bool KeepTimer = true;
  bool Timer() override {
    Timers++;
    return KeepTimer;
  }
  void Touch(Actor*) override { Touches++; }
  void Spawned() override { Spawns++; }
  void Destroyed() override { Destroys++; }
  void Tick(float dt) override {
    Actor::Tick(dt);
    Ticks++;
  }
};

// Empty classes that give the registry tests a chain three deep under Actor and a separate branch
// beside it.
class Vehicle : public Actor {};
class Enemy : public Vehicle {};
class Remote : public Enemy {};
class Projectile : public Actor {};
class BigProjectile : public Projectile {};

class ActorTest : public WorldTest {};

// Steps of 0.5 add up exactly in binary, so four ticks give an age of precisely 2.0, which must
// not yet end the actor; the fifth makes it 2.5.
TEST_F(ActorTest, LifeSpanEndsStrictlyAfterItsTime) {
  auto a = Spawn<Counter>(nullptr);
  a->LifeSpan = 2;
  for (int i = 0; i < 4; i++) a->Tick(0.5f);
  EXPECT_EQ(a->Destroys, 0) << "Age 2.0 is not past a LifeSpan of 2";
  a->Tick(0.5f);
  EXPECT_EQ(a->Destroys, 1);
  EXPECT_EQ(a->Ticks, 5);
}

// Ticks of 0.4 reach 0.8 without firing and 1.2 with. The 0.2 too much is lost: the countdown
// restarts at 1.0, not 0.8, so the second firing again takes three ticks.
TEST_F(ActorTest, TimerResetsToItsIntervalDroppingTheOvershoot) {
  auto a = Spawn<Counter>(nullptr);
  a->SetTimer(1);
  a->Tick(0.4f);
  a->Tick(0.4f);
  EXPECT_EQ(a->Timers, 0);
  a->Tick(0.4f);
  EXPECT_EQ(a->Timers, 1);
  EXPECT_FLOAT_EQ(a->TimerCountdown, 1.0f);
  a->KeepTimer = false;
  for (int i = 0; i < 3; i++) a->Tick(0.4f);
  EXPECT_EQ(a->Timers, 2);
  EXPECT_FALSE(a->bTimerActive);
  for (int i = 0; i < 5; i++) a->Tick(0.4f);
  EXPECT_EQ(a->Timers, 2) << "a timer that returned false stays off";
}

// A step of 0 is enough to run the hook, so it depends on the first tick and not on elapsed time.
TEST_F(ActorTest, SpawnedRunsOnceInTheFirstTick) {
  auto a = Spawn<Counter>(nullptr);
  EXPECT_EQ(a->Spawns, 0);
  a->Tick(0);
  a->Tick(0);
  EXPECT_EQ(a->Spawns, 1);
}

TEST_F(ActorTest, MovementIntegratesVelocityGravityAndRotationRate) {
  auto a = Spawn<Counter>(nullptr);
  a->Physics = 2;
  a->Tick(1);
  EXPECT_EQ(a->Location, (Vector{0, 0, 0})) << "an actor that is not movable does not fall";
  a->bMovable = true;
  a->Velocity = {10, 0, 0};
  a->RotationRate = {0, 40000, 0};
  a->Tick(0.5f);
  // Half a second takes 400 off the vertical speed, a gravity of 800 units per second squared.
  EXPECT_FLOAT_EQ(a->Velocity.Y, -400.0f);
  EXPECT_FLOAT_EQ(a->Location.X, 5.0f);
  // The new velocity moves the actor: -400 * 0.5 = -200. Moving with the old one would have left Y
  // at 0.
  EXPECT_FLOAT_EQ(a->Location.Y, -200.0f);
  EXPECT_FLOAT_EQ(a->Rotation.Yaw, 20000.0f);
  a->Tick(1);
  // 20000 + 40000 = 60000 is still below a full turn of 65536, so nothing is wrapped yet.
  EXPECT_FLOAT_EQ(a->Rotation.Yaw, 60000.0f - 65536.0f + 65536.0f);
  a->Tick(0.5f);
  // Another 20000 makes 80000, which wraps to 14464.
  EXPECT_FLOAT_EQ(a->Rotation.Yaw, 80000.0f - 65536.0f) << "rotation wraps into one turn";
  // OldLocation is the place before the last tick: X went 5, 15, 20, so it holds 15.
  EXPECT_FLOAT_EQ(a->OldLocation.X, 15.0f);
}

TEST_F(ActorTest, TouchNeedsTheRadiiToExceedTheDistance) {
  struct Case {
    float distance;
    bool touches;
  };
  // Two radii of 10 reach 20 in all, so a distance of exactly 20 does not count as a touch but
  // 19.9 does.
  for (Case c : {Case{20.0f, false}, Case{19.9f, true}, Case{30.0f, false}, Case{0.0f, true}}) {
    auto a = Spawn<Counter>(nullptr);
    auto b = Spawn<Counter>(nullptr);
    a->bCollideActors = b->bCollideActors = true;
    a->CollisionRadius = b->CollisionRadius = 10;
    b->Location = {c.distance, 0, 0};
    // Ticks this actor alone instead of running a frame, which is what shows that the other one is
    // not told.
    a->Tick(0);
    EXPECT_EQ(a->Touches, c.touches ? 1 : 0) << c.distance;
    EXPECT_EQ(b->Touches, 0) << "only the ticking actor is told";
    b->bCollideActors = false;
    a->Touches = 0;
    a->Tick(0);
    EXPECT_EQ(a->Touches, 0) << "the other must collide too";
    // Each case puts its first actor at the origin, so one left over from the case before would
    // touch it and spoil the count.
    mother::Destroy(a.get());
    mother::Destroy(b.get());
    Frame();  // gone before the next case
  }
}

// The owner is placed before the spawn because its location and rotation are copied at that
// moment. Without an owner the actor starts at the origin.
TEST_F(ActorTest, SpawnCopiesTheOwnersPlaceAndFacing) {
  auto owner = Spawn<Counter>(nullptr);
  owner->Location = {10, 0, 5};
  owner->Rotation = {0, 16384, 0};
  auto child = Spawn<Counter>(owner.get());
  EXPECT_EQ(child->Owner, owner);
  EXPECT_EQ(child->Location, (Vector{10, 0, 5}));
  EXPECT_EQ(child->Rotation, (Rotator{0, 16384, 0}));
  auto orphan = Spawn<Counter>(nullptr);
  EXPECT_EQ(orphan->Location, (Vector{0, 0, 0}));
  EXPECT_EQ(orphan->Owner, nullptr);
}

TEST_F(ActorTest, DestroyedActorLeavesTheListAtTheNextFrame) {
  Mother* m = Actor::M;
  auto a = Spawn<Counter>(nullptr);
  auto b = Spawn<Counter>(nullptr);
  auto c = Spawn<Counter>(nullptr);
  // Destroying twice is deliberate: the Destroyed hook runs on each call, while the position is
  // entered in DeadIndices only once.
  mother::Destroy(b.get());
  mother::Destroy(b.get());
  EXPECT_EQ(b->Destroys, 2) << "each call tells the actor";
  EXPECT_EQ(m->DeadIndices.size(), 1u) << "but it is marked once";
  EXPECT_EQ(IterateAll<Counter>().size(), 3u) << "still listed for the rest of the frame";
  Frame();
  EXPECT_EQ(b->Ticks, 0) << "removed before the pass";
  std::vector<std::shared_ptr<Actor>> expected = {a, c};
  EXPECT_EQ(m->Actors, expected);
  EXPECT_EQ(b->Destroys, 2);
  // The test's own pointer keeps the actor alive after it left the list, so it can still be told,
  // but there is no position left to mark.
  mother::Destroy(b.get());
  EXPECT_EQ(b->Destroys, 3) << "an actor no longer listed is still told";
  EXPECT_TRUE(m->DeadIndices.empty());
}

// The killer is spawned first and so ticks before its victim. Destroy only marks the victim, which
// still gets its tick in this pass and is removed at the start of the next frame.
TEST_F(ActorTest, ActorDestroyedEarlierInThePassStillTicks) {
  class Killer : public Actor {
   public:
    Actor* Victim = nullptr;
    void Tick(float dt) override {
      Actor::Tick(dt);
      mother::Destroy(Victim);
    }
  };
  auto k = Spawn<Killer>(nullptr);
  auto v = Spawn<Counter>(nullptr);
  k->Victim = v.get();
  Frame();
  EXPECT_EQ(v->Ticks, 1);
  // Cleared so that the second frame does not destroy the victim again; Destroy is then called
  // with null, which it has to accept.
  k->Victim = nullptr;
  Frame();
  EXPECT_EQ(v->Ticks, 1);
}

TEST_F(ActorTest, RegistryClassTestsFollowTheHierarchy) {
  auto vehicle = Spawn<Vehicle>(nullptr);
  auto enemy = Spawn<Enemy>(nullptr);
  auto remote = Spawn<Remote>(nullptr);
  auto shotA = Spawn<Projectile>(vehicle.get());
  auto shotB = Spawn<BigProjectile>(vehicle.get());
  auto shotC = Spawn<Projectile>(enemy.get());
  EXPECT_TRUE(IsA<Vehicle>(remote.get()));
  EXPECT_TRUE(IsA<Enemy>(remote.get()));
  EXPECT_FALSE(IsA<Remote>(enemy.get()));
  EXPECT_FALSE(IsA<Vehicle>(nullptr));
  EXPECT_FALSE(IsA<Actor>(nullptr));
  EXPECT_TRUE(IsA<Actor>(shotA.get()));
  // The remote is an Enemy too, but Iterate returns the first match, and the enemy was spawned
  // before it.
  EXPECT_EQ(Iterate<Enemy>(), enemy);
  EXPECT_EQ(Iterate<Remote>(), remote);
  // The vehicle, the enemy and the remote all count, as derived classes are included.
  EXPECT_EQ(IterateAll<Vehicle>().size(), 3u);
  EXPECT_EQ(Iterate<effects>(), nullptr);
  EXPECT_TRUE(IterateAll<effects>().empty());

  // Class and owner must both fit: the third projectile belongs to the enemy and stays.
  KillAllOwner<Projectile>(vehicle.get());
  EXPECT_EQ(Actor::M->DeadIndices.size(), 2u) << "both shots of the vehicle, the big one too";
  Frame();
  std::vector<std::shared_ptr<Projectile>> left = {shotC};
  EXPECT_EQ(IterateAll<Projectile>(), left);
  KillAll<Vehicle>();
  Frame();
  EXPECT_TRUE(IterateAll<Vehicle>().empty());
  // A count of 0 spawns nothing. The three from the next call and the projectile left from before
  // make the four expected.
  MultiSpawn<Projectile>(nullptr, 0);
  MultiSpawn<Projectile>(nullptr, 3);
  EXPECT_EQ(IterateAll<Projectile>().size(), 4u);
}

// The list, the test and the child's Owner each hold the actor. The frame and the reset drop the
// first two, and the weak pointer shows whether the third is enough.
TEST_F(ActorTest, ReferencesOutliveTheList) {
  std::weak_ptr<Counter> watch;
  std::shared_ptr<Counter> holder = Spawn<Counter>(nullptr);
  auto child = Spawn<Counter>(holder.get());
  watch = holder;
  mother::Destroy(holder.get());
  holder.reset();
  Frame();
  // An ASSERT, because the next check goes through Owner and makes sense only if the actor still
  // exists.
  ASSERT_FALSE(watch.expired()) << "the child's Owner keeps it alive";
  EXPECT_EQ(std::static_pointer_cast<Counter>(child->Owner)->Destroys, 1);
}

TEST_F(ActorTest, CollisionBoxCorners) {
  auto a = Spawn<Counter>(nullptr);
  a->SetCollision({1, 2, 3});
  // The four corners at +Y come first, then the four at -Y in the same order around, so corners i
  // and i + 4 differ only in the sign of Y.
  const Vector expected[8] = {{1, 2, 3},  {1, 2, -3},  {-1, 2, -3},  {-1, 2, 3},
                              {1, -2, 3}, {1, -2, -3}, {-1, -2, -3}, {-1, -2, 3}};
  for (int i = 0; i < 8; i++) EXPECT_EQ(a->CollisionBox[i], expected[i]) << i;
}

TEST_F(ActorTest, RenderStylesSetDepthAndBlend) {
  struct Case {
    int style;
    bool depth;
    GLint src, dst;
    bool alphaTest;
  };
  class Styled : public Actor {
   public:
    void Apply() { ApplyRenderStyle(); }
  };
  auto a = Spawn<Styled>(nullptr);
  // The order matters, since the GL state carries over from case to case. The styles before 4
  // expect the alpha test still off, and the last case repeats style 0 to show that it does not
  // switch it off again.
  const Case cases[] = {{0, true, GL_ONE, GL_ZERO, false},
                        {1, false, GL_SRC_ALPHA, GL_ONE, false},
                        {2, false, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, false},
                        {3, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false},
                        {4, true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true},
                        {0, true, GL_ONE, GL_ZERO, true}};  // the alpha test stays on once set
  for (const Case& c : cases) {
    a->RenderStyle = c.style;
    a->Apply();
    GLint src, dst;
    glGetIntegerv(GL_BLEND_SRC, &src);
    glGetIntegerv(GL_BLEND_DST, &dst);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), c.depth) << c.style;
    EXPECT_EQ(src, c.src) << c.style;
    EXPECT_EQ(dst, c.dst) << c.style;
    EXPECT_EQ(glIsEnabled(GL_ALPHA_TEST), c.alphaTest) << c.style;
  }
}

TEST_F(ActorTest, EffectFadesAndScalesOverItsLife) {
  auto e = Spawn<effects>(nullptr);
  e->LifeSpan = 1;
  e->bFadeOut = true;
  e->bScaleOverLife = true;
  e->EndScale = {3, 3, 3};
  std::vector<float> alphas;
  for (int i = 0; i < 5; i++) {
    // Taken before the tick, so the values belong to ages 0, 0.25, 0.5, 0.75 and 1. At age 1 the
    // effect is fully faded but not yet past its LifeSpan.
    alphas.push_back(e->Alpha);
    e->Tick(0.25f);
  }
  EXPECT_EQ(alphas, (std::vector<float>{1, 0.75f, 0.5f, 0.25f, 0}));
  EXPECT_EQ(Actor::M->DeadIndices.size(), 1u) << "destroyed in the fifth tick";
  // At age 1.25 the blend gives -0.25 + 3.75 = 3.5, beyond the EndScale of 3, because the share of
  // life is not capped at 1.
  EXPECT_FLOAT_EQ(e->DrawScale.X, 1 * (1 - 1.25f) + 3 * 1.25f) << "extrapolated past the end";
}

TEST_F(ActorTest, EffectFollowsItsOwner) {
  auto owner = Spawn<Counter>(nullptr);
  auto e = Spawn<effects>(owner.get());
  e->bFollowOwner = true;
  // Moved after the spawn, so the effect can only match by following in its tick and not through
  // the place copied when it was spawned.
  owner->Location = {5, 6, 7};
  e->Tick(0.1f);
  EXPECT_EQ(e->Location, (Vector{5, 6, 7}));
}

TEST_F(ActorTest, LightsTakeConsecutiveGlLights) {
  auto first = Spawn<light>(nullptr);
  auto second = Spawn<light>(nullptr);
  EXPECT_EQ(first->LightId, static_cast<GLenum>(GL_LIGHT0));
  EXPECT_EQ(second->LightId, static_cast<GLenum>(GL_LIGHT1));
  first->SetLight({0, 256, 0}, {1, 1, 1, 1}, 240);
  EXPECT_TRUE(glIsEnabled(GL_LIGHT0));
  GLfloat attenuation = 0;
  glGetLightfv(GL_LIGHT0, GL_LINEAR_ATTENUATION, &attenuation);
  // 0.9375 is 240 / 256, a value that a float holds exactly.
  EXPECT_FLOAT_EQ(attenuation, 0.9375f);
  first->TurnOff();
  EXPECT_FALSE(glIsEnabled(GL_LIGHT0));
}

}  // namespace
