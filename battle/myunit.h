// myunit: the local player's vehicle, driven by the arrow keys, Z, X and C.
#pragma once

#include "battle/unit.h"

class myunit : public unit {
 public:
  void DP() override;
  void Key_Control(const uint8_t* keys, float dt) override;
};
