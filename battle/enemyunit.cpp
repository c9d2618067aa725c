// The computer driver, which decides its controls every frame from where the
// player's vehicle is and steers smoothly toward it, and the remote player's
// vehicle, whose controls arrive over the network instead.
#include "battle/enemyunit.h"

#include <cmath>

#include "battle/myunit.h"
#include "core/mother.h"
#include "core/registry.h"

void enemyunit::DP() {
  unit::DP();
  bCollideWorld = true;
}

void enemyunit::Tick(float dt) {
  unit::Tick(dt);
  if (!M->bStarted) return;
  EnemyProc();
  DeltaTime = dt;
  Drive(bForward, bBack, bLeft, bRight, bShot, bTrap, bBoost);
}

void enemyunit::EnemyProc() {
  // Without a player the controls of the last decided frame stay.
  std::shared_ptr<myunit> player = Iterate<myunit>();
  if (!player) return;

  float dist = (Location - player->Location).vsize();
  // 1 when the player points straight at this vehicle.
  float playerAim = vector::Dot((Location - player->Location).unit(), player->Rotation.toVect());
  // 1 when this vehicle points straight at the player, -1 when the player is right behind.
  float myAim = vector::Dot((player->Location - Location).unit(), Rotation.toVect());
  Rotator toPlayer = (player->Location - Location).toRot();

  bLeft = bRight = bForward = bBack = bShot = bTrap = bBoost = false;

  if (playerAim > 0.95f) bForward = true;
  if (dist > 256)
    bForward = true;
  else if (myAim < -0.6f && vector::frand() < 0.1f)
    bBoost = true;
  // The player is close behind.
  if (dist < 192 && ((myAim < 0 && vector::frand() < 0.2f) || myAim < -0.8f)) bTrap = true;
  bShot = std::fabs(1 - myAim) <= 0.2f;
  if (myAim > 0.96f) {
    if (dist > 384 && myAim > 0.996f) bBoost = true;  // dash at a distant player straight ahead
    if (Speed > 30) {  // slow down while lined up
      bBack = true;
      bForward = false;
    }
  }
  if (BoostTime > 4) {
    bForward = true;
    bBack = false;
  }
  bLeft = bRight = false;

  // Steer toward the player, the faster the more; DeltaTime is still the last frame's.
  Vector n = toPlayer.toVect();
  Vector h = Rotation.toVect();
  Rotation = (h + n * (DeltaTime * Speed * 0.01f * Handling)).unit().toRot();
}

void netunit::EnemyProc() {}

void netunit::Tick(float dt) {
  enemyunit::Tick(dt);
  // Each received set of controls acts for one frame only.
  bLeft = bRight = bForward = bBack = bShot = bTrap = bBoost = false;
}
