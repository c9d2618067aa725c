// The Easy computer driver: the computer driver's own rules with softer
// numbers, fighting where the player can see it. It fights at three
// quarters of its top speed, turns about half as fast, fires only from
// within 700 units, only while it is on the player's screen and with a pause between shots,
// never dashes at a distant player, slows down instead of ramming, lays
// traps only when the player is right behind it, and when it is near but out
// of the player's sight it drives round in front of the player.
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
// Facing a player nearer than this, or on a course that passes the player
// within kMissBy in the next kKeepAwaySeconds, it slows down instead of
// ramming.
constexpr float kKeepAway = 320;
constexpr float kKeepAwaySeconds = 0.8f;
constexpr float kMissBy = 160;
// Within this distance but off the player's screen, it drives round the
// player at this distance until it is in front of the player.
constexpr float kComeRound = 1200;
constexpr float kFrontDistance = 600;
// Coming round, it heads for the point this much further round (radians).
constexpr float kRoundStep = 0.8f;
// The share of its top speed it fights at (within kComeRound of the player).
constexpr float kTopShare = 0.75f;

// True when `self` is in front of `player` and near enough to be seen.
bool OnPlayersScreen(const unit& self, const unit& player);

// This frame's controls; steers self's Rotation as the computer driver does,
// at about half its rate. Reads self's DeltaTime as the last frame's.
DriverControls Decide(unit& self, const unit& target, DriverMemory* memory);

}  // namespace driver_easy
