// The scripted players' keys. The newcomer's turns come from a random source
// of its own, so the world's draws stay those of the same run without it.
#include "runner/autopilot.h"

#include <cmath>

namespace autopilot {

namespace {

// Firing cone, the turn's dead band, and the sensible and duel players' patience.
constexpr float kFireDegrees = 20, kDeadBand = 6;
constexpr float kStuckSeconds = 2.0f, kStuckDistance = 100, kBackSeconds = 1.0f;
constexpr float kCircleSeconds = 3.0f, kCircleDegrees = 35, kStraightSeconds = 0.8f;
// Seconds between two looks at the radar.
constexpr float kLookMin = 0.1f, kLookMax = 0.3f;

}  // namespace

bool Parse(const std::string& name, Strategy* out) {
  if (name == "still-fire") *out = StillFire;
  else if (name == "newcomer") *out = Newcomer;
  else if (name == "rules") *out = Rules;
  else if (name == "sensible") *out = Sensible;
  else if (name == "duel") *out = Duel;
  else return false;
  return true;
}

Pilot::Pilot(Strategy strategy, uint32_t randomSeed) : strategy_(strategy), state_(randomSeed * 2654435761u + 1) {}

Held Pilot::Keys(float matchSeconds) {
  Held h;
  if (strategy_ == StillFire) {
    h.Fire = true;
  } else if (strategy_ == Newcomer) {
    h.Up = h.Fire = true;
    int64_t period = static_cast<int64_t>(std::floor(matchSeconds / 2));
    if (period != period_) {
      period_ = period;
      state_ = state_ * 1664525u + 1013904223u;
      turnLeft_ = (state_ >> 16) & 1;
    }
    // The second half of each period turns.
    if (matchSeconds - static_cast<float>(period) * 2 >= 1) (turnLeft_ ? h.Left : h.Right) = true;
  }
  return h;
}

Held Pilot::DuelKeys(float matchSeconds, float meX, float meZ, float yaw, float targetX, float targetZ) {
  constexpr float kPi = 3.14159265f;
  auto wrap = [&](float a) { return std::remainder(a, 2 * kPi); };
  float dx = targetX - meX, dz = targetZ - meZ, distance = std::hypot(dx, dz);
  float heading = yaw * 2 * kPi / 65536, bearing = std::atan2(dx, dz);
  // Always on the move: weaving toward the other vehicle one way and then
  // the other (each run its own way), turning away when too close, and
  // firing whenever it is roughly ahead, so that a duel is soon decided.
  float phase = static_cast<float>(state_ % 628) / 100;
  float circle = 0.4f * std::sin(matchSeconds * 0.7f + phase);
  if (distance < 450) circle = circle < 0 ? -1.6f : 1.6f;
  float steer = wrap(bearing + circle - heading), aim = wrap(bearing - heading);
  Held h;
  h.Fire = std::fabs(aim) < 0.6f && distance < 3000;
  // Headway: where it last got 100 units further, and since when.
  float mx = meX - anchorX_, mz = meZ - anchorZ_;
  if (!anchored_ || mx * mx + mz * mz > kStuckDistance * kStuckDistance) {
    anchored_ = true;
    anchorX_ = meX;
    anchorZ_ = meZ;
    movedAt_ = matchSeconds;
  }
  if (matchSeconds > 1 && matchSeconds - movedAt_ > kStuckSeconds && matchSeconds >= backUntil_) {
    backUntil_ = matchSeconds + kBackSeconds;
    movedAt_ = matchSeconds + kBackSeconds;
  }
  if (matchSeconds < backUntil_) {
    h.Down = true;
    (steer > 0 ? h.Right : h.Left) = true;
    return h;
  }
  if (distance < nearest_ - kStuckDistance || distance < 600) {
    nearest_ = distance;
    nearerAt_ = matchSeconds;
  } else if (matchSeconds - nearerAt_ > 3 && matchSeconds >= detourUntil_) {
    detourUntil_ = matchSeconds + 1.5f;
    nearerAt_ = detourUntil_;
    nearest_ = 1e30f;
    detourLeft_ = ((state_ >> (detours_++ & 15)) & 1) != 0;  // each run its own ways
  }
  if (matchSeconds < detourUntil_) steer = wrap(bearing + (detourLeft_ ? 1.57f : -1.57f) - heading);
  h.Up = true;
  h.Left = steer > 0.08f;
  h.Right = steer < -0.08f;
  return h;
}

}  // namespace autopilot

namespace autopilot {


float AngleToTarget(const Seen& seen) {
  float dx = seen.TargetX - seen.X, dz = seen.TargetZ - seen.Z;
  float cross = seen.HeadingZ * dx - seen.HeadingX * dz;
  float dot = seen.HeadingX * dx + seen.HeadingZ * dz;
  return std::atan2(cross, dot) * 180.0f / 3.14159265f * (seen.LeftTurns < 0 ? -1.0f : 1.0f);
}

Held Pilot::Keys(float t, const Seen& seen) {
  Held h;
  if (!anchored_) {
    anchored_ = true;
    anchorX_ = seen.X;
    anchorZ_ = seen.Z;
    movedAt_ = t;
  }
  float mx = seen.X - anchorX_, mz = seen.Z - anchorZ_;
  if (mx * mx + mz * mz > kStuckDistance * kStuckDistance) {
    anchorX_ = seen.X;
    anchorZ_ = seen.Z;
    movedAt_ = t;
  }
  if (!seen.HasTarget) return h;
  if (t >= looksAgainAt_) {
    seenAngle_ = AngleToTarget(seen);
    state_ = state_ * 1664525u + 1013904223u;
    looksAgainAt_ = t + kLookMin + static_cast<float>((state_ >> 16) % 1000) / 1000.0f * (kLookMax - kLookMin);
  }
  float angle = seenAngle_;
  float off = std::fabs(angle);
  h.Fire = off <= kFireDegrees;
  // Stuck against something: back away, turning the other way round.
  if (t < backUntil_) {
    h.Down = true;
    (angle > 0 ? h.Right : h.Left) = true;
    return h;
  }
  if (t > 1 && t - movedAt_ > kStuckSeconds) {
    backUntil_ = t + kBackSeconds;
    movedAt_ = t + kBackSeconds;
    h.Down = true;
    return h;
  }
  h.Up = true;
  if (t < straightUntil_) return h;
  // Circling an opponent it never gets onto: straight on for a moment.
  int side = off < kDeadBand ? 0 : angle > 0 ? 1 : -1;
  if (side == 0 || off < kCircleDegrees || side != turningSide_) {
    turningSide_ = side;
    turningSince_ = t;
  } else if (t - turningSince_ > kCircleSeconds) {
    straightUntil_ = t + kStraightSeconds;
    turningSince_ = t + kStraightSeconds;
    return h;
  }
  if (side > 0) h.Left = true;
  if (side < 0) h.Right = true;
  return h;
}

}  // namespace autopilot
