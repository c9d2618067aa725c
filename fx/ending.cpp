// The ending: the Ender points the camera at the
// rising, spinning "cleared" title and for 18 seconds launches firework
// rockets and sends vehicles racing past; the title bursts into sparks at 11
// seconds. The overlay shows the credits from the title's age.
#include "fx/ending.h"

#include <algorithm>

#include "core/mother.h"
#include "core/registry.h"
#include "fx/explosion.h"
#include "fx/fire.h"
#include "fx/particle.h"
#include "math/vector.h"

void Ender::DP() {
  Actor::DP();
  bHidden = true;
  SetTimer(0.2f);
  Spawn<EndString>(nullptr);
  mother::CamPos = {0, 32, -512};
  mother::CamLook = {0, 128, 0};
}

bool Ender::Timer() {
  if (vector::frand() > 0.6f) {
    auto rocket = Spawn<FW_Shot>(nullptr);
    // One draw per axis, in X, Y, Z order.
    float x = vector::frand() * 384 - 192;
    float y = vector::frand() * 128 - 256;
    float z = vector::frand() * 128 - 64;
    rocket->Location = {x, y, z};
  }
  if (vector::frand() < 0.2f) Spawn<FW_Car>(nullptr);
  if (Age > 18) {
    Finish();
    return false;
  }
  return true;
}

void Ender::Finish() {
  KillAll<FW_Shot>();
  KillAll<FW_Car>();
  KillAll<EndString>();
  mother::Destroy(this);
}

void EndString::DP() {
  Actor::DP();
  MeshName = "cleared.msh";
  Location.Y = -192;
  Location.Z = 512;
  Velocity.Y = 48;
  bMovable = true;
  Rotation.Yaw = 0;
  RotationRate.Yaw = 12000;
  DrawScale = {5, 5, 5};
}

void EndString::Tick(float dt) {
  Actor::Tick(dt);
  if (bHidden) return;
  // It stops rising at the top, after about 8 seconds.
  if (Location.Y > 192) Velocity.Y = 0;
  if (Age > 11) {
    bHidden = true;
    MultiSpawn<EndingSpark>(this, 250);
    PlaySound("expl.wav");
  } else if (Age > 9) {
    // Shrinks to nothing by 11 seconds, spinning ever faster; a long last
    // frame never turns it inside out.
    float shrink = dt * 2.5f;
    DrawScale = {std::max(DrawScale.X - shrink, 0.0f), std::max(DrawScale.Y - shrink, 0.0f),
                 std::max(DrawScale.Z - shrink, 0.0f)};
    RotationRate.Yaw += dt * 131072;
  }
}

void FW_Shot::DP() {
  Actor::DP();
  MeshName = "shot.msh";
  RenderStyle = kStyleAdditive;
  Physics = kPhysicsFalling;
  bMovable = true;
  DrawScale = {0.4f, 0.4f, 0.4f};
  // Now and then a vehicle is fired instead of a rocket.
  if (vector::frand() < 0.03f) {
    MeshName = "unit.msh";
    DrawScale = {1, 1, 1};
  }
  if (vector::frand() < 0.03f) {
    MeshName = "unit2.msh";
    DrawScale = {1, 1, 1};
  }
  float x = vector::frand() * 256 - 128;
  float y = vector::frand() * 256 + 768;
  float z = vector::frand() * 256 - 128;
  Velocity = {x, y, z};
}

void FW_Shot::Tick(float dt) {
  Actor::Tick(dt);
  Rotation = Velocity.toRot();  // the rocket points along its path
  Alpha = (Velocity.Y + 64) / 1024;
  auto trail = Spawn<DirSparkRev>(this);
  trail->Velocity *= 0.3f;
  // Near the top of its arc it bursts.
  if (Velocity.Y <= 64) {
    Spawn<class expl>(this);  // "class": expl alone is also the maths library's exp
    MultiSpawn<Spark>(this, 50);
    PlaySound("expl.wav");
    mother::Destroy(this);
  }
}

void FW_Car::DP() {
  Actor::DP();
  bMovable = true;
  Rotation.Yaw = vector::frand() * 65536;
  // On a circle of radius 4096 behind its own heading, driving toward and
  // past the centre.
  Location = Rotation.toVect() * -4096;
  Velocity = Location.unit() * -(vector::frand() * 1024 + 1024);
  Velocity.X += vector::frand() * 512 - 256;
  Velocity.Z += vector::frand() * 512 - 256;
  LifeSpan = 8;
  float m = vector::frand();
  MeshName = m <= 0.333f ? "unit4.msh" : m <= 0.666f ? "unit2.msh" : "unit.msh";
}

void FW_Car::Tick(float dt) {
  Actor::Tick(dt);
  if (Velocity.vsize() < 1700)
    Spawn<fireeffect>(this);
  else
    Spawn<fireeffect_B>(this);
}
