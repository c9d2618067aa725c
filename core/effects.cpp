// The effect base: fading and scaling over the life, following the owner.
#include "core/effects.h"

void effects::DP() {
  Actor::DP();
  bMovable = true;
  // Effects only move and draw, so each kind is drawn in batches.
  bBatchDraw = true;
  EndScale = StartScale = DrawScale;
}

void effects::Tick(float dt) {
  Actor::Tick(dt);
  if (bFollowOwner && Owner) Location = Owner->Location;
  if (LifeSpan > 0) {
    float t = Age / LifeSpan;
    if (bScaleOverLife) DrawScale = StartScale * (1 - t) + EndScale * t;
    if (bFadeOut) {
      Alpha = 1 - t;
      if (Alpha < 0) Alpha = 0;
    }
  }
}
