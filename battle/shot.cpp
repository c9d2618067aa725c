// Shots: flight with a slight aim assist, the hit on a vehicle of another
// team, the explosion on walls, the item drop of network play, and the
// debris every removal leaves.
#include "battle/shot.h"

#include "battle/combat.h"
#include "battle/item.h"
#include "battle/unit.h"
#include "core/mother.h"
#include "core/registry.h"
#include "battle/shock_wave.h"
#include "fx/explosion.h"
#include "fx/particle.h"

namespace {

constexpr float kShotSpeed = shot::Speed;
constexpr float kAimCone = shot::AimCone;

}  // namespace

void shot::DP() {
  Actor::DP();
  MeshName = "shot.msh";
  bCollideActors = true;
  bCollideWorld = true;
  bMovable = true;
  LifeSpan = 3;
  CollisionRadius = Radius;
  // A volley's shots share their mesh, so they are drawn together.
  bBatchDraw = true;
}

void shot::Spawned() {
  if (bFromAfar) {
    Spawn<shoteffect>(Owner.get());
    return;
  }
  Vector f = Rotation.toVect();
  Velocity = f * kShotSpeed;
  Location += f * 64;
  Spawn<shoteffect>(Owner.get());
  // Aim assist: every vehicle is tested against the first heading, so the
  // last one in the list within the cone wins.
  for (Actor* a : ClassList<unit>()) {
    const unit* u = static_cast<const unit*>(a);
    if (a == Owner.get() || combat::SameTeam(Owner.get(), u)) continue;
    Vector d = (u->Location - Location).unit();
    if (vector::Dot(d, f) > kAimCone) {
      Rotation = d.toRot();
      Velocity = Rotation.toVect() * kShotSpeed;
    }
  }
  if (OnFired) OnFired(*this);
}

void shot::Tick(float dt) {
  Actor::Tick(dt);
  if (!Owner) mother::Destroy(this);
}

void shot::Touch(Actor* other) {
  if (bSpent || !Owner || other == Owner.get() || !IsA<unit>(other)) return;
  unit* victim = static_cast<unit*>(other);
  combat::ShakeIfLocal(victim, 0.3f);
  bSpent = true;
  mother::Destroy(this);
  if (combat::SameTeam(Owner.get(), victim)) return;
  if (bFromAfar) {
    MultiSpawn<DirSpark>(this, 30);
    return;
  }
  if (OnStruck) OnStruck(*this, *victim);
  Velocity.Y = 0;
  victim->Velocity += Velocity * HitPush;
  combat::Damage(*victim, HitDamage);
  combat::CountShotHit(*victim);
  MultiSpawn<DirSpark>(this, 30);
}

void shot::HitWall() {
  if (bSpent) return;
  bSpent = true;
  mother::Destroy(this);
  DropItem();
}

void shot::DropItem() {
  if (M->NetPlay != 1) return;
  int items = 0;
  for (const auto& a : M->Actors)
    if (IsA<item>(a.get())) items++;
  if (items >= 4) return;
  std::shared_ptr<item> dropped;
  if (vector::frand() < 0.013f)
    dropped = Spawn<i_power>(this);
  else if (vector::frand() < 0.005f)
    dropped = Spawn<i_repair>(this);
  if (!dropped) return;
  // It bounces back off the wall.
  dropped->Velocity = Velocity * -0.1f;
  MultiSpawn<frag>(this, 20);
}

void shot::Destroyed() {
  if (bDebrisDone) return;
  bDebrisDone = true;
  MultiSpawn<frag>(this, 6);
  MultiSpawn<DirSpark>(this, 25);
  Spawn<class expl>(this);
}

void shot2::Spawned() {
  shot::Spawned();
  Velocity *= 0.4f;
  DrawScale *= 2.5f;
}

void shot2::Tick(float dt) {
  shot::Tick(dt);
  MultiSpawn<DirSparkRev>(this, 15);
}

void shot2::Destroyed() {
  if (bDebrisDone) return;
  bDebrisDone = true;
  MultiSpawn<frag>(this, 20);
  Spawn<expl2>(this);
}
