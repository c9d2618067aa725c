// The ending: the rising "cleared" title, fireworks and racing vehicles.
// Reaching it unlocks the extra vehicles (the flow does that).
#pragma once

#include "core/actor.h"

class Ender : public Actor {
 public:
  // The player still had 200 life or more when the last stage was cleared.
  bool bBonus = false;

  void DP() override;
  bool Timer() override;
  // Ends the sequence at once.
  virtual void Finish();
};

class EndString : public Actor {
 public:
  void DP() override;
  void Tick(float dt) override;
};

class FW_Shot : public Actor {
 public:
  void DP() override;
  void Tick(float dt) override;
};

class FW_Car : public Actor {
 public:
  void DP() override;
  void Tick(float dt) override;
};
