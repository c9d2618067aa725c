// The headless runner's autopilots: scripted players for measuring how the
// computer drivers fight. still-fire stands and holds fire; newcomer drives
// forward holding fire and, every two seconds, turns a random way (from the
// run's random seed) for one second; rules lets the computer driver's own
// rules drive the player's vehicle, as the demonstration match does.
#pragma once

#include <cstdint>
#include <string>

namespace autopilot {

enum Strategy { None, StillFire, Newcomer, Rules, Duel };

// "still-fire", "newcomer", "rules", "duel"; false for anything else.
bool Parse(const std::string& name, Strategy* out);

// The keys a scripted player holds.
struct Held {
  bool Up = false, Left = false, Right = false, Fire = false;
};

class Pilot {
 public:
  Pilot(Strategy strategy, uint32_t randomSeed);
  // The keys for a frame `matchSeconds` after the match started (still-fire
  // and newcomer; none for the others).
  Held Keys(float matchSeconds);
  // The duel's keys: this vehicle at `me` heading `yaw` (65536 a turn), the
  // other vehicle at `target` (X and Z count).
  Held DuelKeys(float matchSeconds, float meX, float meZ, float yaw, float targetX, float targetZ) const;
  Strategy Kind() const { return strategy_; }

 private:
  Strategy strategy_;
  uint32_t state_;
  int64_t period_ = -1;  // the two-second period the turn was drawn for
  bool turnLeft_ = false;
};

}  // namespace autopilot
