// The Easy driver decides as the computer driver does and then softens it.
#include "battle/driver_easy.h"

#include <cmath>

namespace driver_easy {

namespace {

Vector Ground(Vector v) {
  v.Y = 0;
  return v;
}

}  // namespace

bool OnPlayersScreen(const unit& self, const unit& player) {
  Vector d = Ground(self.Location - player.Location);
  float dist = d.vsize();
  if (dist > kSeenDistance) return false;
  if (dist < 1) return true;
  return vector::Dot(d * (1 / dist), Ground(player.Rotation.toVect()).unit()) > kSeenCone;
}

DriverControls Decide(unit& self, const unit& target, DriverMemory* memory) {
  Vector before = self.Rotation.toVect();
  DriverControls c = enemyunit::Decide(self, target);
  // Half the turn the computer driver just made.
  Vector after = self.Rotation.toVect();
  self.Rotation = (before + after).unit().toRot();

  float dist = (self.Location - target.Location).vsize();
  float myAim = vector::Dot((target.Location - self.Location).unit(), before);

  memory->FireHold = memory->FireHold > self.DeltaTime ? memory->FireHold - self.DeltaTime : 0;
  if (c.Shot && (memory->FireHold > 0 || !OnPlayersScreen(self, target))) c.Shot = false;
  if (c.Shot && self.ShotWait == 0) memory->FireHold = kShotPause;
  // No dash at a distant player; a boost only to get away from one right behind.
  if (c.Boost && !(dist < 256 && myAim < -0.6f)) c.Boost = false;
  if (c.Trap && !(dist < 160 && myAim < -0.8f)) c.Trap = false;
  // No ramming: near a player in front or beside it, or heading for one it
  // would reach within a short while, it slows down instead.
  float closing = vector::Dot(self.Velocity, (target.Location - self.Location).unit());
  bool soonThere = closing > 0 && dist < closing * kKeepAwaySeconds;
  if ((dist < kKeepAway || soonThere) && myAim > -0.3f && self.BoostTime <= 4) {
    c.Forward = false;
    c.Back = self.Speed > 5;
  }
  return c;
}

}  // namespace driver_easy
