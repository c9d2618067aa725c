// Traps: lying in wait, the catch of an enemy vehicle, the Binder's hold
// with its light, and the Mine's blast.
#include "battle/trap.h"

#include <cmath>

#include "battle/combat.h"
#include "battle/unit.h"
#include "core/mother.h"
#include "core/registry.h"
#include "fx/explosion.h"
#include "fx/particle.h"

void trap::DP() {
  Actor::DP();
  MeshName = "trap1.msh";
  bCollideActors = true;
  bMovable = true;
  LifeSpan = 15;
  CollisionRadius = 10;
  Height = 3;
  Spawn<wave>(this);
}

void trap::Spawned() { bHasCatchLight = !CatchLight.expired(); }

void trap::ShowLight(bool on) {
  if (!bHasCatchLight) return;
  if (auto light = CatchLight.lock()) light->bHidden = !on;
}

void trap::Touch(Actor* other) {
  if (bSpent || Victim || other == Owner.get() || !IsA<unit>(other)) return;
  unit* u = static_cast<unit*>(other);
  if (combat::SameTeam(Owner.get(), u)) return;
  DoEffect(u);
  if (!CatchSound.empty()) PlaySound(CatchSound);
  if (bOneShot) {
    bSpent = true;
    mother::Destroy(this);
    return;
  }
  // The trap now lives HoldTime seconds more.
  Age = 0;
  Victim = std::static_pointer_cast<unit>(u->shared_from_this());
  LifeSpan = HoldTime;
  ShowLight(true);
}

void trap::Tick(float dt) {
  if (!Owner) mother::Destroy(this);
  Actor::Tick(dt);
  if (!Victim) return;
  float reach = 1.3f * (CollisionRadius + Victim->CollisionRadius);
  if ((Location - Victim->Location).vsize() > reach || Victim->Life <= 0) {
    // The vehicle broke free or died: the trap is spent.
    mother::Destroy(this);
    Victim.reset();
    ShowLight(false);
    return;
  }
  DoTickEffect(dt);
}

void trap::Destroyed() {
  // Also when the trap goes before its first tick: the light must not stay behind.
  if (auto light = CatchLight.lock()) mother::Destroy(light.get());
}

void trap1::DP() {
  trap::DP();
  HoldTime = 4;
  CatchLight = Spawn<TrapLight>(this);
  bOneShot = false;
  CatchSound = "bind.wav";
}

void trap1::DoTickEffect(float dt) {
  // At 60 frames a second the vehicle keeps about a quarter of its speed per frame.
  if (Victim->Velocity.vsize() >= 2500) return;
  float keep = std::pow(1e-12f, 3 * dt);
  Victim->Velocity *= keep;
  Victim->Speed *= keep;
}

void trap2::DP() {
  trap::DP();
  bOneShot = true;
  CatchSound = "mine.wav";
}

void trap2::DoEffect(unit* victim) {
  // Straight away from the mine, horizontally.
  Vector away = victim->Location - Location;
  away.Y = 0;
  victim->Velocity += away.unit() * 1024;
  combat::Damage(*victim, 13);
  Spawn<class expl>(this);
  MultiSpawn<Spark>(this, 100);
  combat::ShakeIfLocal(victim, 0.6f);
}
