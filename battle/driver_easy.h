// The Easy computer driver: the computer driver's own rules with softer
// numbers, fighting where the player can see it, a little harder on each
// stage (ForStage). Only two drivers of a team fight the player at once;
// the others wait their turn at a distance. It fights below its top speed,
// turns more slowly than the computer driver, fires only from within 700
// units, only while it is on the player's screen and with a pause between
// shots, never dashes at a distant player, slows down instead of ramming
// and for a team-mate ahead, lays traps only when the player is right behind
// it; when it is near but out of the player's sight it hurries round in
// front of the player (and stands for a moment when a chasing player never
// lets it get there), and in the player's sight it settles ahead of the
// player's guns and trades shots there.
#pragma once

#include "battle/driver_memory.h"
#include "battle/enemyunit.h"

namespace driver_easy {

// What grows from stage to stage: the share of its vehicle's strength an
// Easy driver's vehicle is built with, the seconds between two of its shots,
// the share of its top speed it fights at and its turn rate against the
// computer driver's.
struct Growth {
  float StrengthShare;
  float ShotPause;
  float TopShare;
  float TurnShare;
};
// Single play's five stages; later places fight as the last.
constexpr int kStages = 5;
Growth ForStage(int place);
// The first stage's.
constexpr float kStrengthShare = 0.9f;
// Within this distance and this cosine of the player's heading a computer
// driver is on the player's screen (the camera looks along the heading with
// about 37 degrees either side).
constexpr float kSeenDistance = 700;
constexpr float kSeenCone = 0.85f;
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
// A player who chases it never lets it come round in front: after this many
// seconds of coming round it stands where it is, facing the player, for
// kStandSeconds (or until it is seen).
constexpr float kRoundSeconds = 3;
constexpr float kStandSeconds = 3;
// It brakes for a team-mate nearer than this ahead of it.
constexpr float kMateRoom = 300;
// Only this many drivers of a team fight the player at once: a driver whose
// turn has come fights until it is wrecked, and the nearest of the others
// takes the next turn; they wait this far from the player.
constexpr int kFighters = 2;
constexpr float kWaitDistance = 1500;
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

// The last driver of its team, kept farther than kFar from the player for
// kFarSeconds, closes in: it heads for the player's line of fire at full
// speed, turning as the computer driver turns, until it is seen or within
// kClosedIn of the player; so a match with one driver left is decided.
// Closing in for kStallSeconds without coming kHeadway nearer than it has
// come yet, it is held off (by a wall between them): it backs away for
// kBackSeconds, turning toward its goal, and tries again.
constexpr float kFar = 700;
constexpr float kFarSeconds = 3;
constexpr float kClosedIn = 500;
constexpr float kHeadway = 100;
constexpr float kStallSeconds = 3;
constexpr float kBackSeconds = 1;

// True when `self` is in front of `player` and near enough to be seen.
bool OnPlayersScreen(const unit& self, const unit& player);

// This frame's controls; steers self's Rotation as the computer driver does,
// at about half its rate. Reads self's DeltaTime as the last frame's.
Controls Decide(unit& self, const unit& target, DriverMemory* memory, const Growth& growth);

}  // namespace driver_easy
