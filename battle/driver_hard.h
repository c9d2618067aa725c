// The Hard computer driver, which hunts: it keeps clear of the arena's edges
// and obstacles, backs round instead of circling when the player is far off
// its heading, fires only where its shot will meet the player (leading a
// moving one), comes in from the side of a player aiming at it, boosts to
// close in or to get away, and lays traps when chased. It drives the same
// vehicles by the same operations as every driver: no extra speed, life or
// damage.
#pragma once

#include "battle/driver_memory.h"
#include "battle/enemyunit.h"

class map;

namespace driver_hard {

// How far ahead (at rest; more when fast) it looks for walls.
constexpr float kLookAhead = 420;

// The unit ground direction it would like to head in toward `want` (a unit
// ground vector) from `self`, turned aside as little as it can so that the
// way ahead stays clear of the walls of `arena` (none: `want` itself).
Vector ClearHeading(const unit& self, Vector want, const map* arena);

// The ground point where a shot fired now from `self` meets `target` moving
// as it does (its present place when no shot can catch it).
Vector LeadPoint(const unit& self, const unit& target);

// How near, in units, a shot fired now along self's heading passes the
// target, the shot's aim assist included.
float ShotMiss(const unit& self, const unit& target);

// This frame's controls; steers self's Rotation as the computer driver does.
// Reads self's DeltaTime as the last frame's.
Controls Decide(unit& self, const unit& target, DriverMemory* memory);

}  // namespace driver_hard
