// Explosions, flashes and light columns. Most of them grow
// from nothing to their final size while fading out over a short life, and
// glow additively over the scene.
#include "fx/explosion.h"

#include "core/mother.h"
#include "core/registry.h"

void GrowAndFade(effects* e, const char* mesh, float life, float size) {
  e->MeshName = mesh;
  e->RenderStyle = Actor::kStyleAdditive;
  e->LifeSpan = life;
  e->DrawScale *= 0.0f;
  e->StartScale *= 0.0f;
  e->EndScale *= size;
  e->bFadeOut = true;
  e->bScaleOverLife = true;
}

void TrapLight::DP() {
  effects::DP();
  MeshName = "traplight.msh";
  RenderStyle = kStyleAdditive;
  LifeSpan = 0;
  bHidden = true;
}

void LightTower::DP() {
  effects::DP();
  GrowAndFade(this, "ltower.msh", 1, 5);
  bFollowOwner = true;
  bFaceCamera = true;
}

void wave::DP() {
  effects::DP();
  GrowAndFade(this, "wave.msh", 0.4f, 5);
  bFollowOwner = true;
  bFaceCamera = true;
}

void expl::DP() {
  effects::DP();
  GrowAndFade(this, "exp.msh", 0.4f, 5);
  bFaceCamera = true;
}

void bombeffect::DP() {
  effects::DP();
  GrowAndFade(this, "fire.msh", 0.3f, 2);
  Rotation.Roll += vector::frand() * 65536;
  RotationRate = {0, 0, 32};
}

void shoteffect::DP() {
  effects::DP();
  GrowAndFade(this, "light.msh", 0.2f, 2);
}

void shoteffect::Tick(float dt) {
  effects::Tick(dt);
  if (!Owner) return;
  // Held 64 units in front of the firing vehicle, with a new random roll each frame.
  Location = Owner->Location + Owner->Rotation.toVect() * 64;
  Rotation = Owner->Rotation;
  Rotation.Roll += vector::frand() * 65536;
}

void lighteffect::DP() {
  effects::DP();
  GrowAndFade(this, "light.msh", 0.33f, 6);
}
