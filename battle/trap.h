// trap: a weapon that lies where it was laid and catches the first enemy
// vehicle that touches it; trap1 (Binder) holds it still, trap2 (Mine) blows
// it away.
#pragma once

#include <memory>
#include <string>

#include "core/actor.h"

class unit;

class trap : public Actor {
 public:
  std::shared_ptr<unit> Victim;
  // Held weakly: the light's Owner is the trap, and two shared references
  // would keep each other alive for ever.
  std::weak_ptr<Actor> CatchLight;
  bool bHasCatchLight = false;
  bool bOneShot = false;
  float HoldTime = 0;
  std::string CatchSound;
  // A one-shot trap has gone off: it catches nothing more.
  bool bSpent = false;

  void DP() override;
  void Spawned() override;
  void Touch(Actor* other) override;
  void Tick(float dt) override;
  void Destroyed() override;
  virtual void DoTickEffect(float dt) { (void)dt; }
  virtual void DoEffect(unit* victim) { (void)victim; }

 protected:
  // Shows or hides the catch light, if the trap has one.
  void ShowLight(bool on);
};

class trap1 : public trap {
 public:
  void DP() override;
  void DoTickEffect(float dt) override;
};

class trap2 : public trap {
 public:
  void DP() override;
  void DoEffect(unit* victim) override;
};
