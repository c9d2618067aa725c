#include "battle/combat.h"

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/unit.h"
#include "core/mother.h"
#include "core/registry.h"

namespace combat {

bool SameTeam(const Actor* a, const Actor* b) {
  if (!IsA<unit>(a) || !IsA<unit>(b)) return false;
  return static_cast<const unit*>(a)->Team == static_cast<const unit*>(b)->Team;
}

namespace {

// The other player's vehicle loses and gains life on its owner's side
// alone; the change comes here in its records, so both sides see the same
// life and its bar never jumps up and back down.
bool LifeDecidedElsewhere(const unit& u) { return Actor::M->NetPlay == 1 && IsA<netunit>(&u); }

}  // namespace

void Damage(unit& victim, float amount) {
  if (!LifeDecidedElsewhere(victim)) victim.Life -= amount;
}

void Repair(unit& vehicle, float amount) {
  if (!LifeDecidedElsewhere(vehicle)) vehicle.Life += amount;
}

bool ShakesLocalScreen(const Actor* a) {
  if (!IsA<myunit>(a)) return false;
  return Actor::M->NetPlay != 1 || static_cast<const unit*>(a)->Team == Actor::M->PlayerSide;
}

void ShakeIfLocal(const Actor* hit, float amount) {
  if (ShakesLocalScreen(hit)) mother::CamShake(amount);
}

namespace {
ShotHits gShotHits;
}  // namespace

void CountShotHit(const unit& victim) {
  if (IsA<myunit>(&victim))
    gShotHits.OnMine++;
  else
    gShotHits.OnOthers++;
}

const ShotHits& ShotHitsSoFar() { return gShotHits; }

}  // namespace combat
