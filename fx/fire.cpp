// Flames that ride with a vehicle: the exhaust, its hotter form at speed, and
// the boost flames. Each sits 18 units above its vehicle and turns with it.
#include "fx/fire.h"

#include "core/actor.h"

void fireeffect::DP() {
  effects::DP();
  MeshName = "fire.msh";
  RenderStyle = kStyleAdditive;
  LifeSpan = 0.2f;
  DrawScale *= 0.0f;
  StartScale *= 0.0f;
  EndScale *= 0.8f;
  bMovable = true;
  bFadeOut = true;
  bScaleOverLife = true;
  Rotation.Roll += vector::frand() * 65536;
  RotationRate = {0, 0, 16384};
  // A random flame length.
  EndScale.Z *= 0.6f + vector::frand() * 0.8f;
}

void fireeffect::Tick(float dt) {
  if (Owner) {
    Location = Owner->Location + Vector{0, 18, 0};
    Rotation.Yaw = Owner->Rotation.Yaw;
  }
  effects::Tick(dt);
}

void fireeffect_B::DP() {
  fireeffect::DP();
  MeshName = "bfire.msh";
}

void fireeffect_C::DP() {
  fireeffect::DP();
  MeshName = "cfire.msh";
  // The faster the vehicle, the bigger the flame.
  float s = (Owner ? Owner->Velocity.vsize() : 0) / 2000 + 0.1f;
  EndScale = {s, s, s};
  RotationRate = {0, 0, 65536};
}

void fireeffect_D::DP() {
  fireeffect::DP();
  MeshName = "cfire.msh";
  StartScale = {2, 2, 2};
  StartScale.Z = vector::frand() * 1.8f + 0.2f;
  // It shrinks away over a second.
  EndScale = {0, 0, 0};
  LifeSpan = 1;
  Alpha = 0.4f;
  RotationRate = {0, 0, 65536};
}
