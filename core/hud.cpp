// The hud actor: one picture drawn in the 2D pass.
#include "core/hud.h"

#include <GL/gl.h>

#include "core/mother.h"
#include "render/subs.h"

void hud::DP() {
  Actor::DP();
  bNoMesh = true;
}

void hud::Begin() {
  DP();
  HudImage = mother::LoadImage(HudImageName);
  if (!HudImage) mother::Destroy(this);
}

void hud::DrawStep() {
  if (!HudImage || !M->bDrawWorld) return;
  // A picture's own styles: 2 darkens where the picture is opaque.
  switch (RenderStyle) {
    case 0: DepthAndBlend(true, GL_ONE, GL_ZERO); break;
    case 1: DepthAndBlend(false, GL_SRC_ALPHA, GL_ONE); break;
    case 2: DepthAndBlend(false, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA); break;
    case 3: DepthAndBlend(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    default: break;
  }
  Pose pose = DrawnPose(M->DrawAlong);
  subs::DrawImage(HudImage, pose.Location.X, pose.Location.Y, 1, pose.Alpha);
}
