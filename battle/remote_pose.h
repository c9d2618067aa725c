// Where the other player's vehicle is drawn in network play. Its records
// come a few times to sixty times a second, each as old as the link is slow;
// the simulated vehicle takes each record as it is and coasts in between.
// The drawn vehicle aims for a place ahead of the simulated one by the
// one-way delay (along its motion) and a heading carried on by its turn
// over the last two records; it moves with the vehicle's motion and closes
// the rest of the way smoothly (about 95 % within kBlend seconds), never by
// more in one step than half the vehicle's own step (kLeastCorrection when
// it stands; faster only when it has fallen more than kFarthest behind the
// simulated place, as after a collision), so that a late record is no jump.
// The motion is the way the records' places went over the sender's clock
// when the records carry it, else the velocity they give: a vehicle scraping
// a wall or an obstacle is bounced off it at every touch, so its velocity
// swings across the way while it moves along. A way faster than the velocity
// (a push out of a wall, a place put right) is no motion. Against a wall the
// drawn vehicle slides along; a drawn place that would cross a wall heads
// back to the simulated place instead.
// Nothing here changes the simulated vehicle.
#pragma once

#include <cstdint>

#include "math/vector.h"

class map;

class RemotePose {
 public:
  static constexpr float kBlend = 0.15f;        // seconds a correction takes
  static constexpr float kMostLead = 0.25f;     // seconds the drawn pose may run ahead
  static constexpr float kSnap = 600;           // farther than this is a jump, not an error
  static constexpr float kFastestTurn = 65536;  // units a second a turn is carried on at most
  static constexpr float kLeastCorrection = 60;  // units a second a correction may always move
  static constexpr float kFarthest = 150;  // the drawn place is never left further behind than this
  static constexpr float kFasterThanVelocity = 100;  // units a second a record's way may beat its velocity

  // A record has just given the simulated vehicle this heading, place and
  // velocity; `lead` is the one-way delay in seconds, `sentMs` the sender's
  // world clock at the record (-1: not carried).
  void Took(float yaw, float lead, const Vector& at = {}, const Vector& velocity = {}, int64_t sentMs = -1);
  // One world step of `dt` seconds, before the simulated vehicle (at `at`,
  // moving at `velocity`, heading `yaw`) moves; the arena (or nullptr)
  // keeps the drawn place on the ground.
  void Step(float dt, const Vector& at, const Vector& velocity, float yaw, const map* arena);
  // The drawn place and heading (the simulated ones until a record came).
  Vector Location(const Vector& at) const { return known_ ? drawnAt_ : at; }
  float Yaw(float yaw) const { return known_ ? drawnYaw_ : yaw; }

 private:
  bool known_ = false;
  Vector drawnAt_;
  float drawnYaw_ = 0;
  float yawRate_ = 0;      // units a second, from the last two records
  float lastYaw_ = 0;
  float sinceRecord_ = 0;  // seconds
  float lead_ = 0;
  bool recorded_ = false;
  // The way the last two records with a clock went, in units a second.
  Vector motion_, lastAt_;
  int64_t lastMs_ = -1;
  bool moving_ = false;
};
