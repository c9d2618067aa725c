// The large shot's blast: its explosion, bigger and longer than a small
// shot's, with sparks and a shock wave that hurts and pushes every vehicle
// of another team inside its growing radius.
#pragma once

#include "fx/explosion.h"

class expl2 : public expl {
 public:
  void DP() override;
};

class shockwave : public effects {
 public:
  void DP() override;
  void Tick(float dt) override;
};
