// The combat rules every weapon, the collision and the shock wave share:
// who is on whose team, how damage is dealt, and when a hit shakes the
// local player's screen.
#pragma once

class Actor;
class unit;

namespace combat {

// True when both are vehicles of one team. A weapon whose owner is not a
// vehicle belongs to no team.
bool SameTeam(const Actor* a, const Actor* b);
// The hit takes `amount` of the victim's life, a repair adds `amount` to
// the vehicle's; in network play neither touches the other player's
// vehicle, whose life its owner alone decides (it comes in its records).
void Damage(unit& victim, float amount);
void Repair(unit& vehicle, float amount);
// Whether a shake meant for this vehicle reaches the local screen: the
// player's own vehicle, in network play only our own side's.
bool ShakesLocalScreen(const Actor* a);
// Shakes the camera by `amount` when the vehicle hit is the local player's.
void ShakeIfLocal(const Actor* hit, float amount);

// Shots that struck a vehicle since the game started, counted apart for the
// local players' vehicles and the others (the headless runner's network log).
void CountShotHit(const unit& victim);
struct ShotHits {
  unsigned OnMine = 0, OnOthers = 0;
};
const ShotHits& ShotHitsSoFar();

}  // namespace combat
