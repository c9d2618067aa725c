// item: pick-ups dropped by shots on the arena's border in network play;
// i_power rides above its vehicle and doubles its rate of fire, i_repair
// heals at once.
#pragma once

#include <memory>
#include <string>

#include "core/actor.h"

class unit;

class item : public Actor {
 public:
  bool bInstant = false;
  bool bTaken = false;
  float Duration = 0;
  std::shared_ptr<unit> Holder;
  std::string PickupSound;

  void DP() override;
  void Touch(Actor* other) override;
  void Tick(float dt) override;
  virtual void DoEffect(unit* vehicle) { (void)vehicle; }

 private:
  // An instant item is spent by its first vehicle, even when two touch it
  // in the same frame.
  bool bSpent_ = false;
};

class i_power : public item {
 public:
  void DP() override;
  void Tick(float dt) override;
  void DoEffect(unit* vehicle) override;
};

class i_repair : public item {
 public:
  void DP() override;
  void DoEffect(unit* vehicle) override;
};
