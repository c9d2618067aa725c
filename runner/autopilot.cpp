// The scripted players' keys. The newcomer's turns come from a random source
// of its own, so the world's draws stay those of the same run without it.
#include "runner/autopilot.h"

#include <cmath>

namespace autopilot {

bool Parse(const std::string& name, Strategy* out) {
  if (name == "still-fire") *out = StillFire;
  else if (name == "newcomer") *out = Newcomer;
  else if (name == "rules") *out = Rules;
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

}  // namespace autopilot
