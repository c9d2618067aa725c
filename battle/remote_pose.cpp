// The other player's vehicle as drawn.
#include "battle/remote_pose.h"

#include <algorithm>
#include <cmath>

#include "arena/map.h"

namespace {

float Turn(float units) { return std::remainder(units, 65536.0f); }

// The way from one place to another stays on the ground (or the start is
// off it already, where no wall can be kept to).
bool PathOnGround(const map* arena, const Vector& from, const Vector& to) {
  if (!arena || !arena->OnGround(from.X, from.Z, 0)) return true;
  for (int i = 1; i <= 4; i++) {
    Vector p = from + (to - from) * (static_cast<float>(i) / 4);
    if (!arena->OnGround(p.X, p.Z, 0)) return false;
  }
  return true;
}

Vector Toward(const Vector& from, const Vector& to, float most) {
  Vector way = to - from;
  float length = way.vsize();
  return length <= most ? to : from + way * (most / length);
}

}  // namespace

void RemotePose::Took(float yaw, float lead) {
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
  // Where the vehicle is now on its owner's side, after this step.
  Vector target = at + velocity * (lead_ + dt);
  float targetYaw = yaw + yawRate_ * std::min(lead_ + sinceRecord_, kMostLead);
  float share = 1 - std::exp(-3 * dt / kBlend);
  if (!known_ || (target - drawnAt_).vsize() > kSnap) {
    known_ = true;
    drawnAt_ = PathOnGround(arena, at, target) ? target : at;
    drawnYaw_ = targetYaw;
    return;
  }
  // With the vehicle's velocity, and about 95 % of the rest within kBlend,
  // but never more in a step than half the vehicle's own step (or than a
  // slow vehicle's, when it stands).
  float speed = velocity.vsize(), most = std::max(0.5f * speed, kLeastCorrection) * dt;
  // Never left further behind the simulated place than kFarthest.
  most = std::max(most, ((drawnAt_ - at).vsize() - kFarthest) * share);
  Vector moved = drawnAt_ + velocity * dt;
  Vector next = Toward(moved, moved + (target - moved) * share, most);
  // Beyond a wall: back toward the simulated place, which is on the ground.
  if (!PathOnGround(arena, drawnAt_, next)) next = Toward(drawnAt_, at, std::max(1.5f * speed * dt, most));
  drawnAt_ = next;
  drawnYaw_ += Turn(targetYaw - drawnYaw_) * share;
}
