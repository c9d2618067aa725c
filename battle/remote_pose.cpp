// The other player's vehicle as drawn.
#include "battle/remote_pose.h"

#include <algorithm>
#include <cmath>

#include "stage/map.h"

namespace {

float Turn(float units) { return std::remainder(units, 65536.0f); }

// The drawn place, moved from `from` toward `to`, stopped where it would
// leave the ground.
Vector OnGround(const map* arena, const Vector& from, const Vector& to) {
  if (!arena || !arena->OnGround(from.X, from.Z, 0)) return to;
  Vector last = from;
  for (int i = 1; i <= 4; i++) {
    Vector p = from + (to - from) * (static_cast<float>(i) / 4);
    if (!arena->OnGround(p.X, p.Z, 0)) return last;
    last = p;
  }
  return to;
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
  if (!known_ || (target - drawnAt_).vsize() > kSnap) {
    known_ = true;
    drawnAt_ = OnGround(arena, at, target);
    drawnYaw_ = targetYaw;
    return;
  }
  Vector moved = drawnAt_ + velocity * dt;
  // About 95 % of the way within kBlend, but at most half a step more than the vehicle's own.
  float share = 1 - std::exp(-3 * dt / kBlend);
  Vector correction = (target - moved) * share;
  float most = std::max(0.5f * velocity.vsize() * dt, 1.0f);
  if (correction.vsize() > most) correction = correction * (most / correction.vsize());
  drawnAt_ = OnGround(arena, at, moved + correction);
  drawnYaw_ += Turn(targetYaw - drawnYaw_) * share;
}
