// The other player's vehicle as drawn.
#include "battle/remote_pose.h"

#include <algorithm>
#include <cmath>

#include "stage/map.h"

namespace {

float Turn(float units) { return std::remainder(units, 65536.0f); }

}  // namespace

void RemotePose::Took(const Vector& drawnAt, float drawnYaw, const Vector& at, float yaw, const Vector& velocity,
                      float lead) {
  lead = std::clamp(lead, 0.0f, kMostLead);
  yawRate_ = known_ && sinceRecord_ > 0.004f
                 ? std::clamp(Turn(yaw - lastYaw_) / sinceRecord_, -kFastestTurn, kFastestTurn)
                 : 0;
  // The drawn pose stays where it was; the difference fades.
  offset_ = drawnAt - (at + velocity * lead);
  yawOffset_ = Turn(drawnYaw - (yaw + yawRate_ * lead));
  if (!known_ || offset_.vsize() > kSnap) offset_ = {}, yawOffset_ = 0;
  known_ = true;
  lead_ = lead;
  sinceRecord_ = 0;
  fadeLeft_ = kBlend;
  lastYaw_ = yaw;
}

void RemotePose::Step(float dt) {
  if (!known_ || dt <= 0) return;
  sinceRecord_ += dt;
  float keep = fadeLeft_ > dt ? (fadeLeft_ - dt) / fadeLeft_ : 0;
  offset_ = offset_ * keep;
  yawOffset_ *= keep;
  fadeLeft_ = std::max(0.0f, fadeLeft_ - dt);
}

Vector RemotePose::Location(const Vector& at, const Vector& velocity, const map* arena) const {
  if (!known_) return at;
  Vector drawn = at + velocity * lead_ + offset_;
  if (!arena || !arena->OnGround(at.X, at.Z, 0)) return drawn;
  // Never drawn through a wall: the way from the simulated place to the
  // drawn one stays on the ground, or the drawn place stops where it leaves it.
  Vector last = at;
  for (int i = 1; i <= 4; i++) {
    Vector p = at + (drawn - at) * (static_cast<float>(i) / 4);
    if (!arena->OnGround(p.X, p.Z, 0)) return last;
    last = p;
  }
  return drawn;
}

float RemotePose::Yaw(float yaw) const {
  if (!known_) return yaw;
  return yaw + yawRate_ * std::min(lead_ + sinceRecord_, kMostLead) + yawOffset_;
}
