// enemyunit: a vehicle driven by the computer, deciding its controls every
// frame from where the player is; netunit: the other player's vehicle in
// network play, driven by controls that arrive over the network.
#pragma once

#include "battle/unit.h"

class enemyunit : public unit {
 public:
  bool bLeft = false;
  bool bRight = false;
  bool bForward = false;
  bool bBack = false;
  bool bShot = false;
  bool bTrap = false;
  bool bBoost = false;

  void DP() override;
  void Tick(float dt) override;
  // The decision step: sets the seven flags and steers toward the player.
  virtual void EnemyProc();
};

class netunit : public enemyunit {
 public:
  void EnemyProc() override;
  void Tick(float dt) override;
};
