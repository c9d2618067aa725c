// myunit: a local player's vehicle, driven by that player's keys (player 1:
// the arrow keys, Z, X and C; player 2: W, A, S, D, F, G and H), or, in a
// demonstration match, by the computer driver's rules.
#pragma once

#include "battle/unit.h"

class myunit : public unit {
 public:
  // Driven by the computer driver's rules, aimed at the nearest opponent,
  // instead of by the keys.
  bool bComputerDriven = false;
  // Which local player drives it: 1, or 2 on a shared screen.
  int Player = 1;
  // The controls of its latest drive (what a network record says it does).
  Controls Drove;

  void DP() override;
  void Key_Control(const uint8_t* keys, float dt) override;

 private:
  void ComputerDrive(float dt);
};
