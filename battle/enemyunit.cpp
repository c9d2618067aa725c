// The computer driver, which decides its controls every frame from where the
// player's vehicle is and steers smoothly toward it, and the remote player's
// vehicle, whose controls arrive over the network instead.
#include "battle/enemyunit.h"

#include <algorithm>
#include <cmath>

#include "battle/difficulty.h"
#include "battle/myunit.h"
#include "core/mother.h"
#include "core/registry.h"
#include "core/world.h"
#include "arena/map.h"

void enemyunit::DP() {
  unit::DP();
  bCollideWorld = true;
}

void enemyunit::Tick(float dt) {
  unit::Tick(dt);
  if (!M->bStarted) return;
  EnemyProc();
  DeltaTime = dt;
  Drive(Held());
}

Controls enemyunit::Held() const {
  Controls c;
  c.Left = bLeft;
  c.Right = bRight;
  c.Forward = bForward;
  c.Back = bBack;
  c.Fire = bShot;
  c.Trap = bTrap;
  c.Boost = bBoost;
  return c;
}

void enemyunit::Hold(const Controls& c) {
  bLeft = c.Left;
  bRight = c.Right;
  bForward = c.Forward;
  bBack = c.Back;
  bShot = c.Fire;
  bTrap = c.Trap;
  bBoost = c.Boost;
}

void enemyunit::EnemyProc() {
  // Without a player the controls of the last decided frame stay.
  std::shared_ptr<myunit> player = Iterate<myunit>();
  if (!player) return;
  Hold(difficulty::Decide(*this, *player));
}

Controls enemyunit::Decide(unit& self, const unit& target) {
  float dist = (self.Location - target.Location).vsize();
  // 1 when the target points straight at this vehicle.
  float playerAim = vector::Dot((self.Location - target.Location).unit(), target.Rotation.toVect());
  // 1 when this vehicle points straight at the target, -1 when the target is right behind.
  float myAim = vector::Dot((target.Location - self.Location).unit(), self.Rotation.toVect());
  Rotator toPlayer = (target.Location - self.Location).toRot();

  Controls c;
  if (playerAim > 0.95f) c.Forward = true;
  if (dist > 256)
    c.Forward = true;
  else if (myAim < -0.6f && vector::frand() < 0.1f)
    c.Boost = true;
  // The target is close behind.
  if (dist < 192 && ((myAim < 0 && vector::frand() < 0.2f) || myAim < -0.8f)) c.Trap = true;
  c.Fire = std::fabs(1 - myAim) <= 0.2f;
  if (myAim > 0.96f) {
    if (dist > 384 && myAim > 0.996f) c.Boost = true;  // dash at a distant target straight ahead
    if (self.Speed > 30) {  // slow down while lined up
      c.Back = true;
      c.Forward = false;
    }
  }
  if (self.BoostTime > 4) {
    c.Forward = true;
    c.Back = false;
  }
  c.Left = c.Right = false;

  // Steer toward the target, the faster the more; DeltaTime is still the last frame's.
  Vector n = toPlayer.toVect();
  Vector h = self.Rotation.toVect();
  self.Rotation = (h + n * (self.DeltaTime * self.Speed * 0.01f * self.Handling)).unit().toRot();
  return c;
}

void netunit::EnemyProc() {}

void netunit::Tick(float dt) {
  auto arena = Iterate<map>();
  Smooth.Step(dt, Location, Velocity, Rotation.Yaw, arena.get());
  if (Life <= 0) {
    bool falls = !bDying;
    unit::Tick(dt);
    if (falls && bDying) Velocity.Y -= world::Gravity * lead_;
  } else {
    enemyunit::Tick(dt);
  }
  // Each received set of controls acts for one frame only.
  bLeft = bRight = bForward = bBack = bShot = bTrap = bBoost = false;
}

void netunit::TakeState(const Vector& at, const Rotator& rotation, const Vector& velocity, float lead, int64_t sentMs) {
  Location = at;
  Rotation = rotation;
  Velocity = velocity;
  lead_ = std::clamp(lead, 0.0f, RemotePose::kMostLead);
  Smooth.Took(rotation.Yaw, lead, at, velocity, sentMs);
}

Vector netunit::DrawnLocation() const { return Smooth.Location(Location); }

float netunit::DrawnYaw() const { return Smooth.Yaw(Rotation.Yaw); }

void netunit::DrawStep() {
  // Drawn where the smoothing puts it; the simulated pose is back before anything else reads it.
  Vector at = Location, shift = DrawnLocation() - at;
  float yaw = Rotation.Yaw, turn = DrawnYaw() - yaw;
  Actor::Pose was = StepPose;
  Location += shift;
  Rotation.Yaw += turn;
  StepPose.Location += shift;
  StepPose.Rotation.Yaw += turn;
  enemyunit::DrawStep();
  Location = at;
  Rotation.Yaw = yaw;
  StepPose = was;
}
