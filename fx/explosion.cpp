// Explosions, flashes, light columns and the shock wave. Most of them grow
// from nothing to their final size while fading out over a short life, and
// glow additively over the scene.
#include "fx/explosion.h"

#include "battle/combat.h"
#include "battle/unit.h"
#include "core/mother.h"
#include "core/registry.h"
#include "fx/particle.h"

namespace {

// The growing kind: invisible at first, `size` in every axis at the end of
// `life` seconds, fading out on the way.
void Grow(effects* e, const char* mesh, float life, float size) {
  e->MeshName = mesh;
  e->RenderStyle = Actor::kStyleAdditive;
  e->LifeSpan = life;
  e->DrawScale *= 0.0f;
  e->StartScale *= 0.0f;
  e->EndScale *= size;
  e->bFadeOut = true;
  e->bScaleOverLife = true;
}

}  // namespace

void TrapLight::DP() {
  effects::DP();
  MeshName = "traplight.msh";
  RenderStyle = kStyleAdditive;
  LifeSpan = 0;
  bHidden = true;
}

void LightTower::DP() {
  effects::DP();
  Grow(this, "ltower.msh", 1, 5);
  bFollowOwner = true;
  bFaceCamera = true;
}

void wave::DP() {
  effects::DP();
  Grow(this, "wave.msh", 0.4f, 5);
  bFollowOwner = true;
  bFaceCamera = true;
}

void expl::DP() {
  effects::DP();
  Grow(this, "exp.msh", 0.4f, 5);
  bFaceCamera = true;
}

void expl2::DP() {
  expl::DP();
  LifeSpan = 0.8f;
  EndScale = {10, 10, 10};
  // The wave belongs to whoever fired the large shot, so it spares that team.
  Actor* shooter = Owner ? Owner->Owner.get() : nullptr;
  auto wave = Spawn<shockwave>(shooter);
  wave->Location = Location;
  MultiSpawn<EndingSpark>(this, 250);
}

void bombeffect::DP() {
  effects::DP();
  Grow(this, "fire.msh", 0.3f, 2);
  Rotation.Roll += vector::frand() * 65536;
  RotationRate = {0, 0, 32};
}

void shoteffect::DP() {
  effects::DP();
  Grow(this, "light.msh", 0.2f, 2);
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
  Grow(this, "light.msh", 0.33f, 6);
}

void shockwave::DP() {
  effects::DP();
  Grow(this, "shockwave.msh", 0.5f, 80);
  bMovable = true;
  RotationRate = vector::RotRand();
}

void shockwave::Tick(float dt) {
  effects::Tick(dt);
  if (!Owner) {
    mother::Destroy(this);
    return;
  }
  // The radius grows with the wave; damage and push grow with the depth inside it.
  float radius = 10 * DrawScale.vsize();
  for (const auto& a : M->Actors) {
    if (!IsA<unit>(a.get()) || a == Owner) continue;
    unit* u = static_cast<unit*>(a.get());
    if (combat::SameTeam(Owner.get(), u)) continue;
    float d = (Location - u->Location).vsize();
    if (radius <= d) continue;
    float k = (radius - d) * dt;
    combat::Damage(*u, k);
    u->Velocity += (u->Location - Location) * k;
  }
}
