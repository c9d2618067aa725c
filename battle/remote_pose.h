// Where the other player's vehicle is drawn in network play. Its records
// come a few times to sixty times a second, each as old as the link is slow;
// the simulated vehicle takes each record as it is and coasts in between.
// The drawn pose runs ahead of it by the one-way delay (its velocity and its
// turn from the last two records carried on), and a correction is not a jump:
// the drawn pose keeps its place when a record lands and the difference is
// blended away over kBlend seconds. A drawn place beyond a wall is pulled
// back to the simulated one. Nothing here changes the simulated vehicle.
#pragma once

#include "math/vector.h"

class map;

class RemotePose {
 public:
  static constexpr float kBlend = 0.15f;    // seconds a correction takes
  static constexpr float kMostLead = 0.25f;  // seconds the drawn pose may run ahead
  static constexpr float kSnap = 600;       // a difference this large is a jump, not an error
  static constexpr float kFastestTurn = 65536;  // units a second a turn is carried on at most

  // A record has just moved the simulated vehicle to (at, yaw, velocity);
  // it was drawn at (drawnAt, drawnYaw) just before. `lead` is the one-way
  // delay in seconds.
  void Took(const Vector& drawnAt, float drawnYaw, const Vector& at, float yaw, const Vector& velocity, float lead);
  // The world stepped `dt` seconds.
  void Step(float dt);
  // The drawn place and heading for the simulated ones; the arena (or
  // nullptr) keeps the drawn place on the same side of its walls.
  Vector Location(const Vector& at, const Vector& velocity, const map* arena) const;
  float Yaw(float yaw) const;

 private:
  bool known_ = false;
  Vector offset_;          // drawn minus where the record puts it, fading
  float yawOffset_ = 0;
  float yawRate_ = 0;      // units a second, from the last two records
  float lastYaw_ = 0;
  float sinceRecord_ = 0;  // seconds
  float lead_ = 0;
  float fadeLeft_ = 0;     // seconds of the blend still to run
};
