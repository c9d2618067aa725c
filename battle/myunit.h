// myunit: the local player's vehicle, driven by the arrow keys, Z, X and C,
// or, in a demonstration match, by the computer driver's rules.
#pragma once

#include "battle/unit.h"

class myunit : public unit {
 public:
  // Driven by the computer driver's rules, aimed at the nearest opponent,
  // instead of by the keys.
  bool bComputerDriven = false;

  void DP() override;
  void Key_Control(const uint8_t* keys, float dt) override;

 private:
  void ComputerDrive(float dt);
};
