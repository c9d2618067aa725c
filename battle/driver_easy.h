// The Easy computer driver: the computer driver's own rules with softer
// numbers, fighting where the player can see it. Its vehicle is built with
// three fifths of the usual strength. Only two drivers of a team fight the
// player at once; the others wait their turn at a distance. It fights at
// three quarters of its top speed, turns about half as fast, fires only from
// within 700 units, only while it is on the player's screen and with a pause
// between shots, never dashes at a distant player, slows down instead of
// ramming and for a team-mate ahead, lays traps only when the player is right
// behind it; when it is near but out of the player's sight it hurries round
// in front of the player, and in the player's sight it settles ahead of the
// player's guns and trades shots there.
#pragma once

#include "battle/driver_memory.h"
#include "battle/enemyunit.h"

namespace driver_easy {

// The share of its vehicle's strength an Easy driver's vehicle is built with.
constexpr float kStrengthShare = 0.6f;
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
// player at this distance until it is in front of the player, at full speed
// and keeping kPassClear from the player on the way.
constexpr float kComeRound = 1200;
constexpr float kFrontDistance = 600;
constexpr float kPassClear = 400;
// Coming round, it heads for the point this much further round (radians);
// the second and third drivers come round to this far (radians) either side
// of the player's heading.
constexpr float kRoundStep = 0.8f;
constexpr float kSideStep = 0.3f;
// It brakes for a team-mate nearer than this ahead of it.
constexpr float kMateRoom = 300;
// Only this many drivers of a team fight the player at once: a driver whose
// turn has come fights until it is wrecked, and the nearest of the others
// takes the next turn; they wait this far from the player.
constexpr int kFighters = 2;
constexpr float kWaitDistance = 1500;
// The share of its top speed it fights at (within kComeRound of the player).
constexpr float kTopShare = 0.75f;
// In the player's sight it settles on the player's line of fire this far
// ahead, faces the player and trades shots there instead of circling, so
// that the match is decided. Within kSettledWithin of that spot it stops and
// turns to face the player, until it drifts kSettledLeaves away. It nears
// the spot no faster than kSettleSlowing of its speed a unit of distance,
// and backs round to face a spot that lies behind it.
constexpr float kSettleDistance = 450;
constexpr float kSettledWithin = 120;
constexpr float kSettledLeaves = 260;
constexpr float kSettleSlowing = 1.0f / 30;

// True when `self` is in front of `player` and near enough to be seen.
bool OnPlayersScreen(const unit& self, const unit& player);

// This frame's controls; steers self's Rotation as the computer driver does,
// at about half its rate. Reads self's DeltaTime as the last frame's.
Controls Decide(unit& self, const unit& target, DriverMemory* memory);

}  // namespace driver_easy
