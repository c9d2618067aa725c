// shot: the fast, aim-assisted projectile every vehicle fires; shot2: the
// large slow shot of the fifth vehicle, whose explosion sends a shock wave.
#pragma once

#include <cstdint>

#include "core/actor.h"

class unit;

class shot : public Actor {
 public:
  static constexpr float Speed = 2600;
  // Cosine of the aim-assist cone, about 11.5 degrees either side of the heading.
  static constexpr float AimCone = 0.98f;
  // The life a hit takes, and the share of the shot's velocity it gives the vehicle.
  static constexpr float HitDamage = 10;
  static constexpr float Radius = 20;
  static constexpr float HitPush = 0.1f;
  // The shot has hit a vehicle or a wall: it touches nothing more.
  bool bSpent = false;
  // Its removal debris has been thrown (once, however often it is destroyed).
  bool bDebrisDone = false;
  // Told of every shot once it is aimed and on its way (network play sends
  // the local player's shots as they are fired); none when unset.
  static inline void (*OnFired)(shot&) = nullptr;
  // Told when a shot strikes a vehicle of another team, before the damage.
  static inline void (*OnStruck)(shot&, unit& victim) = nullptr;
  // Fired on the other side of a network match and placed here where it
  // flies now: no aim assist, no step out of the barrel, no telling; when
  // it strikes our vehicle it only sparks, since its shooter's side says
  // whether it struck (shell/netgame/shot_events.h).
  bool bFromAfar = false;
  // Its number in network play's shot events (0: none).
  uint32_t EventId = 0;

  void DP() override;
  void Spawned() override;
  void Tick(float dt) override;
  void Touch(Actor* other) override;
  void HitWall() override;
  void Destroyed() override;

 protected:
  // Network play only: now and then a shot on the border leaves an item.
  void DropItem();
};

class shot2 : public shot {
 public:
  void Spawned() override;
  void Tick(float dt) override;
  void Destroyed() override;
};
