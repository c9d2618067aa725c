// Explosions, flashes and light columns: short-lived glowing
// mesh effects that grow and fade over their life.
#pragma once

#include "core/effects.h"

// The growing kind of effect: invisible at first, `size` in every axis at
// the end of `life` seconds, fading out on the way.
void GrowAndFade(effects* e, const char* mesh, float life, float size);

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
