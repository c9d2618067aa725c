// Items: a pick-up spins where it was dropped, drifting, for ten seconds;
// the first vehicle to touch it collects it. The repair item heals a living
// vehicle by 50 at once, with no upper limit; the power item then rides
// above its vehicle for ten seconds, halving the shot cooldown, until its
// holder dies or collects a newer one.
#include "battle/item.h"

#include <algorithm>

#include "battle/combat.h"
#include "battle/unit.h"
#include "core/mother.h"
#include "core/registry.h"
#include "fx/explosion.h"
#include "fx/particle.h"

void item::DP() {
  Actor::DP();
  bCollideActors = true;
  bMovable = true;
  CollisionRadius = 12;
  RotationRate.Yaw = 65536;
  DrawScale *= 0.5f;
  LifeSpan = 10;
}

void item::Touch(Actor* other) {
  if (bTaken || bSpent_ || !IsA<unit>(other)) return;
  unit* vehicle = static_cast<unit*>(other);
  DoEffect(vehicle);
  if (!PickupSound.empty()) PlaySound(PickupSound);
  if (bInstant) {
    bSpent_ = true;
    mother::Destroy(this);
    return;
  }
  Holder = std::static_pointer_cast<unit>(vehicle->shared_from_this());
  bTaken = true;
  RenderStyle = kStyleAdditive;
  LifeSpan = 0;
  // One power item per vehicle: the freshest.
  for (const auto& carried : IterateAll<item>())
    if (carried.get() != this && carried->bTaken && carried->Holder == Holder && carried->Duration < Duration)
      mother::Destroy(carried.get());
}

void item::Tick(float dt) {
  Actor::Tick(dt);
  if (!bTaken || !Holder) return;
  Location = Holder->Location;
  Location.Y += Holder->Height * 2 + 64;
  Duration -= dt;
  if (Duration < 0) mother::Destroy(this);
}

void i_power::DP() {
  item::DP();
  Mesh("item_power.msh");
  Duration = 10;
  bInstant = false;
  PickupSound = "power.wav";
}

void i_power::Tick(float dt) {
  item::Tick(dt);
  if (!bTaken || !Holder) return;
  if (Holder->Life <= 0) {
    mother::Destroy(this);
    return;
  }
  Holder->ShotWait = std::min(Holder->ShotWait, 0.15f);
  Spawn<StickySpark>(Holder.get());
}

void i_power::DoEffect(unit* vehicle) { Spawn<PowerEffect>(vehicle); }

void i_repair::DP() {
  item::DP();
  Mesh("item_repair.msh");
  Duration = 0;
  bInstant = true;
  PickupSound = "repair2.wav";
}

void i_repair::DoEffect(unit* vehicle) {
  // A wreck on its way out is past repair.
  if (vehicle->Life <= 0) return;
  combat::Repair(*vehicle, 50);
  Spawn<LightTower>(vehicle);
  Spawn<wave>(vehicle);
}
