// The headless runner's autopilots: scripted players for measuring how the
// computer drivers fight. still-fire stands and holds fire; newcomer drives
// forward holding fire and, every two seconds, turns a random way (from the
// run's random seed) for one second; rules lets the computer driver's own
// rules drive the player's vehicle, as the demonstration match does;
// sensible plays as a sensible new player reading the radar: it steers
// toward the nearest opponent, fires once the opponent is within 20 degrees
// of the nose, backs away when it is stuck, and drives straight for a
// moment to break out of a circle round an opponent it cannot turn onto.
#pragma once

#include <cstdint>
#include <string>

namespace autopilot {

enum Strategy { None, StillFire, Newcomer, Rules, Sensible, Duel };

// "still-fire", "newcomer", "rules", "sensible", "duel"; false for anything else.
bool Parse(const std::string& name, Strategy* out);

// The keys a scripted player holds.
struct Held {
  bool Up = false, Down = false, Left = false, Right = false, Fire = false;
};

// What the sensible player sees: its vehicle's place and heading on the
// ground and the nearest opponent's place (as the radar shows them).
struct Seen {
  bool HasTarget = false;
  float X = 0, Z = 0;              // the player's vehicle
  float HeadingX = 0, HeadingZ = 1;  // its nose, on the ground
  // Where the nose goes when the Left key turns it: 1 toward the positive
  // angles of AngleToTarget, -1 toward the negative ones.
  float LeftTurns = 1;
  float TargetX = 0, TargetZ = 0;
};

// The signed angle in degrees from the nose to the target, positive to the
// side the Left key turns toward.
float AngleToTarget(const Seen& seen);

class Pilot {
 public:
  Pilot(Strategy strategy, uint32_t randomSeed);
  // The keys for a world step `matchSeconds` after the match started (still-fire
  // and newcomer; none for the others).
  Held Keys(float matchSeconds);
  // The sensible player's keys for a frame at `matchSeconds`.
  Held Keys(float matchSeconds, const Seen& seen);
  // The duel's keys: this vehicle at `me` heading `yaw` (65536 a turn), the
  // other vehicle at `target` (X and Z count). Held against a wall or a
  // pillar (no 100 units of headway in two seconds) it backs away turning
  // for a second; more than 600 units away and no 100 units nearer for
  // three seconds (a wall between them) it drives a quarter turn off for
  // 1.5 s, round the wall.
  Held DuelKeys(float matchSeconds, float meX, float meZ, float yaw, float targetX, float targetZ);
  Strategy Kind() const { return strategy_; }

 private:
  Strategy strategy_;
  uint32_t state_;
  int64_t period_ = -1;  // the two-second period the turn was drawn for
  bool turnLeft_ = false;
  // The sensible player's memory: where it last made headway, how long it
  // has turned one way with the target off the nose, and until when it
  // backs away or drives straight.
  float movedAt_ = 0, anchorX_ = 0, anchorZ_ = 0;
  bool anchored_ = false;
  float turningSince_ = -1;
  int turningSide_ = 0;
  float backUntil_ = -1, straightUntil_ = -1;
  // The duel's detour: the nearest it came, since when, and until when it drives round.
  float nearest_ = 1e30f, nearerAt_ = 0, detourUntil_ = -1;
  bool detourLeft_ = false;
  unsigned detours_ = 0;
  // A player reads the radar now and then, not every frame: the angle it
  // steers by, and when it looks again (its reaction times come from the
  // run's random seed).
  float seenAngle_ = 0, looksAgainAt_ = -1;
};

}  // namespace autopilot
