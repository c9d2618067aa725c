// Flames that ride with a vehicle: the exhaust (fireeffect, fireeffect_B when
// fast) and the boost flames (fireeffect_C while boosting, fireeffect_D at
// the start of a boost).
#pragma once

#include "core/effects.h"

class fireeffect : public effects {
 public:
  void DP() override;
  void Tick(float dt) override;
};

class fireeffect_B : public fireeffect {
 public:
  void DP() override;
};

class fireeffect_C : public fireeffect {
 public:
  void DP() override;
};

class fireeffect_D : public fireeffect {
 public:
  void DP() override;
};
