// The hud actor: one picture drawn in the 2D pass.
#include "render/hud.h"

#include <GL/gl.h>

#include "core/mother.h"
#include "render/subs.h"

// Loads one picture in Begin and draws it on each Tick, with the depth test and blending picked by
// RenderStyle; without a picture, Begin hands the actor to mother::Destroy.
void hud::DP() {
  Actor::DP();
  bNoMesh = true;
}

void hud::Begin() {
  DP();
  HudImage = mother::LoadImage(HudImageName);
  if (!HudImage) mother::Destroy(this);
}

void hud::Tick(float dt) {
  Actor::Tick(dt);
  switch (RenderStyle) {
    case 0:
      glEnable(GL_DEPTH_TEST);
      glBlendFunc(GL_ONE, GL_ZERO);
      break;
    case 1:
      glDisable(GL_DEPTH_TEST);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    case 2:
      glDisable(GL_DEPTH_TEST);
      // The picture's colour is ignored: alpha 0.25 leaves 75% of what is behind.
      glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case 3:
      glEnable(GL_DEPTH_TEST);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    // Other styles draw with whatever state was set before.
    default:
      break;
  }
  if (HudImage) subs::DrawImage(HudImage, Location.X, Location.Y, 1, Alpha);
}
