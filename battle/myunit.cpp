// The player's vehicle: the held keys become the drive operations; in a
// demonstration match the computer driver's decisions do.
#include "battle/myunit.h"

#include "battle/enemyunit.h"
#include "core/mother.h"
#include "core/registry.h"

void myunit::DP() {
  unit::DP();
  bAcceptInput = true;
  bCollideWorld = true;
}

void myunit::Key_Control(const uint8_t* keys, float dt) {
  if (M->bStarted != 1 || !keys) return;
  if (M->NetPlay == 1 && Team != M->PlayerSide) return;
  if (Life <= 0) return;  // a wreck no longer obeys
  if (bComputerDriven) {
    ComputerDrive(dt);
    return;
  }
  DeltaTime = dt;
  Drove = controls::FromKeys(keys, Player);
  Drive(Drove);
}

void myunit::ComputerDrive(float dt) {
  // The nearest opponent still fighting, else the nearest wreck; with
  // nobody left the vehicle coasts.
  std::shared_ptr<enemyunit> target;
  float best = 0;
  bool bestAlive = false;
  for (const auto& e : IterateAll<enemyunit>()) {
    if (e->Team == Team) continue;
    bool alive = e->Life > 0;
    float d = (e->Location - Location).vsize();
    if (!target || (alive && !bestAlive) || (alive == bestAlive && d < best)) {
      target = e;
      best = d;
      bestAlive = alive;
    }
  }
  Controls d;
  if (target) d = enemyunit::Decide(*this, *target);
  DeltaTime = dt;
  Drove = d;
  Drive(d);
}
