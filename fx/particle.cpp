// Sparks, debris and glows. They are spawned by the hundred, so each is one
// actor sharing its mesh through the cache and nothing more; the random
// draws are made one at a time, in a fixed order, so a seeded world repeats.
#include "fx/particle.h"

#include <cmath>

namespace {

// Two random spreads: a quarter turn one way and an eighth the other way.
Rotator Scatter(const Rotator& base) {
  Rotator more = vector::RotRand() / 4;
  Rotator less = vector::RotRand() / 8;
  return (base + more) - less;
}

// Sparks are drawn along their flight, and never larger than this share of
// the view's height where they are: one flying past the camera stays a spark.
constexpr float kSparkViewShare = 0.04f;

void AlongFlight(Actor* a) {
  a->bPointAlongFlight = true;
  a->LargestViewShare = kSparkViewShare;
}

}  // namespace

void PowerEffect::DP() {
  effects::DP();
  MeshName = "poweref.msh";
  RenderStyle = kStyleAdditive;
  LifeSpan = 1;
  DrawScale = StartScale = {0, 0, 0};
  EndScale = {5, 5, 5};
  bFollowOwner = true;
  bFaceCamera = true;
  bFadeOut = true;
  bScaleOverLife = true;
  RotationRate = vector::RotRand();
}

void StickySpark::DP() {
  effects::DP();
  MeshName = "spark.msh";
  bFadeOut = true;
  bScaleOverLife = true;
  LifeSpan = 0.64f;
  EndScale = {1, 1, 1};
  StartScale = DrawScale = {2, 2, 2};
  RenderStyle = kStyleAdditive;
  Rotation.Yaw = vector::frand() * 65536;
  RotationRate.Yaw = 65536;
  Lift = vector::frand() * 16;
  Spread = vector::frand() * 16;
}

void StickySpark::Tick(float dt) {
  // Circles the vehicle a quarter turn ahead of its own heading, at a fixed height above it.
  if (Owner) {
    Location = Owner->Location + (Rotation + Rotator{0, 16384, 0}).toVect() * (Spread + 32);
    Location.Y += Lift;
  }
  effects::Tick(dt);
}

void EndingSpark::DP() {
  effects::DP();
  MeshName = "spark.msh";
  bScaleOverLife = true;
  LifeSpan = 0.8f;
  EndScale = {1, 1, 1};
  // Long and thin: a burst of streaks, not of blobs.
  StartScale = DrawScale = {10, 10, 16};
  Rotation = vector::RotRand();
  Velocity = Rotation.toVect() * (vector::frand() * 640 + 320);
  Physics = kPhysicsFalling;
  RenderStyle = kStyleAdditive;
  AlongFlight(this);
}

void Spark::DP() {
  effects::DP();
  MeshName = "spark.msh";
  bScaleOverLife = true;
  LifeSpan = 0.5f;
  EndScale = {1, 1, 1};
  StartScale = DrawScale = {3, 3, 3};
  // Nearly straight up, spread; the owner's heading plays no part.
  Rotation = Scatter(vector::Rott(-16387, 0, 0));
  Velocity = Rotation.toVect() * (vector::frand() * 512 + 128);
  Physics = kPhysicsFalling;
  RenderStyle = kStyleAdditive;
  AlongFlight(this);
}

void DirSpark::DP() {
  Spark::DP();
  Rotation = Scatter(Rotation);
  Velocity = Rotation.toVect() * (vector::frand() * 128 + 512);
}

void DirSparkRev::DP() {
  DirSpark::DP();
  Rotation = Scatter(Rotation * -1);
  Velocity = Rotation.toVect() * (vector::frand() * 128 + 512);
}

void frag::DP() {
  effects::DP();
  MeshName = "gomi.msh";
  LifeSpan = 1;
  Physics = kPhysicsFalling;
  Rotation = vector::RotRand();
  Velocity = Rotation.toVect() * 384;
  // Debris always starts upward.
  Velocity.Y = std::fabs(Velocity.Y);
  RotationRate = vector::RotRand() / 16;
  bCollideActors = false;
  DrawScale *= 0.4f;
}
