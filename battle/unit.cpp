// The vehicle's driving model: acceleration, braking, steering, speed
// retention, the three weapons and their cooldowns, the boost dash, wall and
// vehicle collisions, and the death jump that ends in an explosion.
#include "battle/unit.h"

#include <algorithm>
#include <cmath>

#include "battle/combat.h"
#include "battle/shot.h"
#include "battle/trap.h"
#include "core/mother.h"
#include "core/registry.h"
#include "fx/explosion.h"
#include "fx/fire.h"
#include "fx/particle.h"
#include "arena/map.h"

namespace {

// The count-down of a cooldown: it lands on exactly 0, which the weapons test for.
void CountDown(float& value, float dt) { value = value > 0 ? value - dt : 0; }

}  // namespace

void unit::DP() {
  Actor::DP();
  Mesh("unit.msh");
  AnimName = "unit.va";
  bMovable = true;
  bCollideActors = true;
  bCollideWorld = true;
  CollisionRadius = 40;
}

void unit::Spawned() { Life = Strength; }

const UnitData& unit::Row() const {
  static const UnitData fallback;
  if (VehicleType < 0 || static_cast<size_t>(VehicleType) >= UData.size()) return fallback;
  return UData[VehicleType];
}

void unit::ChangeVehicle(const UnitData& data) {
  Strength = data.Strength;
  Handling = data.Handling;
  Weight = data.Weight;
  Braking = data.Braking;
  Acceleration = data.Acceleration;
  TopSpeed = data.TopSpeed;
  BackSpeed = data.BackSpeed;
  Mesh(data.MeshName);
  Anims(data.AnimName);
}

void unit::ChangeVehicle(int row) {
  // The row may come from a network peer: anything outside the table is ignored.
  if (row < 0 || static_cast<size_t>(row) >= UData.size()) return;
  ChangeVehicle(UData[row]);
}

void unit::MoveForward() {
  Speed += Acceleration * DeltaTime * 60;
  if (Speed > 35 && vector::frand() < 0.6f)
    Spawn<fireeffect_B>(this);
  else
    Spawn<fireeffect>(this);
  if (CurrentAnim != "Left" && CurrentAnim != "Right" && CurrentAnim != "Run") LoopAnim("Run");
}

void unit::MoveBack() {
  Speed -= Braking * DeltaTime * 60;
  Velocity -= Velocity * Braking * DeltaTime;
}

// Turning follows the drive speed: none at rest, the other way when reversing.
void unit::CurveRight() {
  Rotation.Yaw -= std::min(Speed, 60.0f) * Handling * DeltaTime * 60;
  if (CurrentAnim != "Right") PlayAnim("Right");
}

void unit::CurveLeft() {
  Rotation.Yaw += std::min(Speed, 60.0f) * Handling * DeltaTime * 60;
  if (CurrentAnim != "Left") PlayAnim("Left");
}

void unit::AddVelocity() {
  Vector push = Rotation.toVect() * (60 * Speed * DeltaTime * Weight);
  push.Y = 0;
  Velocity += push;
  bDriven = true;
}

void unit::CalcWeight() {
  float f = std::pow(Weight, DeltaTime * 60);
  Velocity *= f;
  Speed *= f;
}

void unit::Shot() {
  if (ShotWait != 0 || bShotsFromAfar) return;
  Spawn<shot>(this);
  ShotWait += 0.3f;
  PlaySound("shot.wav");
}

void unit::Trap() {
  if (TrapNum == 0 || TrapWait != 0) return;
  PlaySound("mineset.wav");
  TrapWait += 0.5f;
  if (Row().Trap == TrapKind::Mine)
    Spawn<trap2>(this);
  else
    Spawn<trap1>(this);
  TrapNum -= 1;
}

void unit::Boost() {
  if (BoostTime != 0) return;
  PlaySound("mboost00.wav");
  BoostTime += 7;
  MultiSpawn<fireeffect_D>(this, 4);
}

void unit::Drive(const Controls& c) {
  if (c.Forward)
    MoveForward();
  else if (c.Back)
    MoveBack();
  else if (AnimMode == kAnimLooping)
    StopAnim();
  if (c.Left)
    CurveLeft();
  else if (c.Right)
    CurveRight();
  if (c.Forward || c.Back) AddVelocity();
  CalcWeight();
  if (c.Fire) Shot();
  if (c.Trap) Trap();
  if (c.Boost) Boost();
}

void unit::Tick(float dt) {
  Actor::Tick(dt);
  if (!M->bStarted) return;

  CountDown(ShotWait, dt);
  CountDown(TrapWait, dt);
  CountDown(BoostTime, dt);

  // A coasting vehicle comes to rest instead of creeping. Not while it is
  // driven: one frame's push from rest is below 24 at high frame rates (and
  // reversing never gets going). Only the ground plane: a wreck at the top of
  // its jump must go on falling.
  Vector ground{Velocity.X, 0, Velocity.Z};
  if (!bDriven && ground.vsize() < 24) Velocity.X = Velocity.Z = 0;
  bDriven = false;

  float upper = ShotWait > 0 ? TopSpeed * 0.6f : TopSpeed;
  if (Speed < -BackSpeed)
    Speed = -BackSpeed;
  else if (Speed > upper)
    Speed = upper;

  // The dash comes once per boost, about 0.9 s after it started.
  if (BoostTime > 5 && BoostTime < 6.1f) {
    BoostTime = 5;
    if (Row().bLargeShot) {
      if (!bShotsFromAfar) Spawn<shot2>(this);
    } else {
      Velocity += Rotation.toVect() * (2900 * Weight);
      Velocity.Y = 0;
    }
    PlaySound("mboost01.wav");
    combat::ShakeIfLocal(this, 0.6f);
  }

  if (BoostTime > 4.3f && BoostTime < 5) {
    Spawn<fireeffect_C>(this);
    MultiSpawn<DirSparkRev>(this, 5);
  }

  if (Life <= 0) {
    Life = 0;
    if (!bDying) {
      bDying = true;
      Velocity.Y += 1000;
      Physics = kPhysicsFalling;
      RotationRate.Pitch = 15360;
      RotationRate.Yaw = vector::frand() * 30720;
    }
    Spawn<bombeffect>(this);
    MultiSpawn<DirSpark>(this, 8);
    // The wreck explodes once it starts to fall, and leaves when it falls fast.
    if (Velocity.Y < 0) {
      KillAllOwner<trap>(this);
      KillAllOwner<shot>(this);
      MultiSpawn<frag>(this, 20);
      MultiSpawn<Spark>(this, 40);
      Spawn<class expl>(this);  // "class": <cmath> has a function of this name
      if (Velocity.Y < -100) {
        mother::Destroy(this);
        PlaySound("expl.wav");
      }
    }
  }
}

void unit::HitWall() {
  Velocity *= map::HitNormal(this);
  Velocity *= 0.75f;
  MultiSpawn<frag>(this, 10);
  Spawn<lighteffect>(this);
}

void unit::Touch(Actor* other) {
  if (!IsA<unit>(other)) return;
  unit* o = static_cast<unit*>(other);
  PlaySound("crush.wav");
  MultiSpawn<frag>(this, 20);

  float aThis = 1 + vector::Dot((o->Location - Location).unit(), Velocity.unit());
  float aOther = 1 + vector::Dot((Location - o->Location).unit(), o->Velocity.unit());
  float speedThis = Velocity.vsize(), speedOther = o->Velocity.vsize();

  // The heavier vehicle (smaller Weight) deals more and takes less.
  if (!combat::SameTeam(this, o)) {
    combat::Damage(*o, (o->Weight - Weight + 0.05f) * speedThis * aThis * 0.15f);
    combat::Damage(*this, (Weight - o->Weight + 0.05f) * speedOther * aOther * 0.15f);
  }

  float impact = speedThis * aThis + speedOther * aOther;
  // A network match shakes a hundred times harder.
  for (unit* u : {o, this}) combat::ShakeIfLocal(u, impact * (M->NetPlay == 1 ? 0.01f : 0.0001f));

  Vector push = (Location - o->Location).unit() * impact;
  push.Y = 0;
  Velocity += push * Weight;
  o->Velocity -= push * o->Weight;
}
