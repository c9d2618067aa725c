// enemyunit: a vehicle driven by the computer, deciding its controls every
// frame from where the player is; netunit: the other player's vehicle in
// network play, driven by controls that arrive over the network.
#pragma once

#include "battle/driver_memory.h"
#include "battle/remote_pose.h"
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
  // What an Easy or Hard driver carries from frame to frame.
  DriverMemory Memory;

  void DP() override;
  void Tick(float dt) override;
  // The decision step: sets the seven flags and steers toward the player.
  virtual void EnemyProc();

  // The computer driver's rules for `self` chasing `target`: this frame's
  // controls, with self's Rotation steered toward the target. Reads self's
  // DeltaTime as the last frame's.
  static Controls Decide(unit& self, const unit& target);
  // The seven flags as this frame's controls, and set from them.
  Controls Held() const;
  void Hold(const Controls& c);
};

class netunit : public enemyunit {
 public:
  void EnemyProc() override;
  void Tick(float dt) override;
  void DrawStep() override;
  // A record's place, heading and motion: the simulated vehicle takes them
  // as they are, the drawn one blends toward them, `lead` seconds ahead
  // (the one-way delay of the link). A wreck obeys no controls and keeps
  // no grip, as its owner's does not, so it falls as long as its owner's;
  // its fall began a one-way delay ago on its owner's side and starts here
  // that far along, so the two wrecks leave in the order they were made.
  // `sentMs`: the sender's world clock at the record (-1: not known).
  void TakeState(const Vector& at, const Rotator& rotation, const Vector& velocity, float lead, int64_t sentMs = -1);
  // Where and which way the vehicle is drawn.
  Vector DrawnLocation() const;
  float DrawnYaw() const;

 private:
  RemotePose Smooth;
  float lead_ = 0;  // the last record's one-way delay, seconds
};
