// The other player's vehicle as drawn.
#include "battle/remote_pose.h"

#include <algorithm>
#include <cmath>

#include "arena/map.h"

namespace {

float Turn(float units) { return std::remainder(units, 65536.0f); }

// The way from one place to another stays on the ground, or, from a place
// already off it (a record can put a vehicle a little into a wall), goes no
// further off.
bool PathOnGround(const map* arena, const Vector& from, const Vector& to) {
  if (!arena) return true;
  float most = arena->DistanceOff(from.X, from.Z) + 0.5f;
  for (int i = 1; i <= 4; i++) {
    Vector p = from + (to - from) * (static_cast<float>(i) / 4);
    if (arena->DistanceOff(p.X, p.Z) > most) return false;
  }
  return true;
}

// As far toward `to` as the ground goes: the whole way, or along a wall
// (the arena's walls run along its axes), or not at all.
Vector Reach(const map* arena, const Vector& from, const Vector& to) {
  if (PathOnGround(arena, from, to)) return to;
  Vector alongX{to.X, to.Y, from.Z}, alongZ{from.X, to.Y, to.Z};
  bool x = PathOnGround(arena, from, alongX), z = PathOnGround(arena, from, alongZ);
  if (x && z) return std::fabs(to.X - from.X) >= std::fabs(to.Z - from.Z) ? alongX : alongZ;
  if (x) return alongX;
  if (z) return alongZ;
  return {from.X, to.Y, from.Z};
}

float Flat(const Vector& v) { return std::hypot(v.X, v.Z); }

Vector Toward(const Vector& from, const Vector& to, float most) {
  Vector way = to - from;
  float length = way.vsize();
  return length <= most ? to : from + way * (most / length);
}

}  // namespace

void RemotePose::Took(float yaw, float lead, const Vector& at, const Vector& velocity, int64_t sentMs) {
  // Two records at most a tenth of a second apart on the sender's clock.
  moving_ = sentMs >= 0 && lastMs_ >= 0 && sentMs > lastMs_ && sentMs - lastMs_ <= 100;
  if (moving_) {
    motion_ = (at - lastAt_) * (1000.0f / static_cast<float>(sentMs - lastMs_));
    moving_ = Flat(motion_) <= Flat(velocity) + kFasterThanVelocity;
  }
  if (sentMs >= 0) lastAt_ = at, lastMs_ = sentMs;
  yawRate_ = recorded_ && sinceRecord_ > 0.004f
                 ? std::clamp(Turn(yaw - lastYaw_) / sinceRecord_, -kFastestTurn, kFastestTurn)
                 : 0;
  recorded_ = true;
  lead_ = std::clamp(lead, 0.0f, kMostLead);
  sinceRecord_ = 0;
  lastYaw_ = yaw;
}

void RemotePose::Step(float dt, const Vector& at, const Vector& velocity, float yaw, const map* arena) {
  if (!recorded_ || dt <= 0) return;
  sinceRecord_ += dt;
  // How it moves: as its records went while they come, else as the
  // simulated vehicle does; up and down (a jump, a wreck's fall) are the
  // simulated vehicle's own.
  Vector motion = velocity;
  if (moving_ && sinceRecord_ <= kMostLead) motion.X = motion_.X, motion.Z = motion_.Z;
  // Where the vehicle is now on its owner's side, after this step.
  Vector target = Reach(arena, at, at + motion * (lead_ + dt));
  float targetYaw = yaw + yawRate_ * std::min(lead_ + sinceRecord_, kMostLead);
  float share = 1 - std::exp(-3 * dt / kBlend);
  if (!known_ || (target - drawnAt_).vsize() > kSnap) {
    known_ = true;
    drawnAt_ = target;
    drawnYaw_ = targetYaw;
    return;
  }
  // With the vehicle's motion, and about 95 % of the rest within kBlend,
  // but never more in a step than half the vehicle's own step (or than a
  // slow vehicle's, when it stands).
  float speed = motion.vsize(), most = std::max(0.5f * speed, kLeastCorrection) * dt;
  // Never left further behind the simulated place than kFarthest.
  most = std::max(most, ((drawnAt_ - at).vsize() - kFarthest) * share);
  Vector moved = Reach(arena, drawnAt_, drawnAt_ + motion * dt);
  Vector next = Toward(moved, moved + (target - moved) * share, most);
  // Beyond a wall: back toward the simulated place, which is on the ground.
  if (!PathOnGround(arena, drawnAt_, next)) next = Toward(drawnAt_, at, std::max(1.5f * speed * dt, most));
  drawnAt_ = next;
  drawnYaw_ += Turn(targetYaw - drawnYaw_) * share;
}
