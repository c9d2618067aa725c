// shot: the fast, aim-assisted projectile every vehicle fires; shot2: the
// large slow shot of the fifth vehicle, whose explosion sends a shock wave.
#pragma once

#include "core/actor.h"

class shot : public Actor {
 public:
  void DP() override;
  void Spawned() override;
  void Tick(float dt) override;
  void Touch(Actor* other) override;
  void HitWall() override;
  void Destroyed() override;
};

class shot2 : public shot {
 public:
  void Spawned() override;
  void Tick(float dt) override;
  void Destroyed() override;
};
