// The Easy computer driver: the computer driver's own rules with softer
// numbers. It turns about half as fast, fires only from within 700 units,
// only while it is on the player's screen and with a pause between shots,
// never dashes at a distant player, slows down instead of ramming, and lays
// traps only when the player is right behind it.
#pragma once

#include "battle/driver_memory.h"
#include "battle/enemyunit.h"

namespace driver_easy {

// Within this distance and this cosine of the player's heading a computer
// driver is on the player's screen (the camera looks along the heading with
// about 37 degrees either side).
constexpr float kSeenDistance = 700;
constexpr float kSeenCone = 0.85f;
// Seconds between two of its shots.
constexpr float kShotPause = 1.5f;
// Nearer than this to a player in front of it or beside it, or nearer than
// this many seconds at the speed it closes in, it slows down instead of
// ramming.
constexpr float kKeepAway = 320;
constexpr float kKeepAwaySeconds = 0.8f;

// True when `self` is in front of `player` and near enough to be seen.
bool OnPlayersScreen(const unit& self, const unit& player);

// This frame's controls; steers self's Rotation as the computer driver does,
// at about half its rate. Reads self's DeltaTime as the last frame's.
DriverControls Decide(unit& self, const unit& target, DriverMemory* memory);

}  // namespace driver_easy
