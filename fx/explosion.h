// Explosions, flashes, light columns and the shock wave: short-lived glowing
// mesh effects that grow and fade over their life.
#pragma once

#include "core/effects.h"

// The light a Binder shows while it holds a vehicle; hidden until then.
class TrapLight : public effects {
 public:
  void DP() override;
};

class LightTower : public effects {
 public:
  void DP() override;
};

class wave : public effects {
 public:
  void DP() override;
};

// The C library's expl (exp of a long double) hides this name wherever
// <cmath> is seen: spawn it as Spawn<class expl>(owner).
class expl : public effects {
 public:
  void DP() override;
};

// The large shot's explosion: bigger, longer, with a shock wave and sparks.
class expl2 : public expl {
 public:
  void DP() override;
};

class bombeffect : public effects {
 public:
  void DP() override;
};

// The muzzle flash, held in front of the firing vehicle.
class shoteffect : public effects {
 public:
  void DP() override;
  void Tick(float dt) override;
};

class lighteffect : public effects {
 public:
  void DP() override;
};

// Hurts and pushes every vehicle of another team inside its growing radius.
class shockwave : public effects {
 public:
  void DP() override;
  void Tick(float dt) override;
};
