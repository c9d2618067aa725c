// The scripted players' keys. The newcomer's turns come from a random source
// of its own, so the world's draws stay those of the same run without it.
#include "runner/autopilot.h"

#include <cmath>

namespace autopilot {

bool Parse(const std::string& name, Strategy* out) {
  if (name == "still-fire") *out = StillFire;
  else if (name == "newcomer") *out = Newcomer;
  else if (name == "rules") *out = Rules;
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

Held Pilot::DuelKeys(float matchSeconds, float meX, float meZ, float yaw, float targetX, float targetZ) const {
  constexpr float kPi = 3.14159265f;
  auto wrap = [&](float a) { return std::remainder(a, 2 * kPi); };
  float dx = targetX - meX, dz = targetZ - meZ, distance = std::hypot(dx, dz);
  float heading = yaw * 2 * kPi / 65536, bearing = std::atan2(dx, dz);
  // Always on the move: circling the other vehicle one way and then the
  // other (each run its own way), turning away when too close.
  float phase = static_cast<float>(state_ % 628) / 100;
  float circle = 0.9f * std::sin(matchSeconds * 0.7f + phase);
  if (distance < 450) circle = circle < 0 ? -1.6f : 1.6f;
  float steer = wrap(bearing + circle - heading), aim = wrap(bearing - heading);
  Held h;
  h.Up = true;
  h.Left = steer > 0.08f;
  h.Right = steer < -0.08f;
  h.Fire = std::fabs(aim) < 0.35f && distance < 3000;
  return h;
}

}  // namespace autopilot
