// effects: the base of every visual effect. An effect lives for its LifeSpan
// and can fade out, change scale over that time and follow its owner.
#pragma once

#include "core/actor.h"

class effects : public Actor {
 public:
  bool bFadeOut = false;
  bool bScaleOverLife = false;
  bool bFollowOwner = false;
  Vector EndScale;
  Vector StartScale;

  void DP() override;
  void Tick(float dt) override;
};
