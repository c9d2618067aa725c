// The player's vehicle: the held keys become the drive operations.
#include "battle/myunit.h"

#include "core/mother.h"

namespace {

constexpr int kUp = 273, kDown = 274, kRight = 275, kLeft = 276;
constexpr int kFire = 122, kTrap = 120, kBoost = 99;  // Z, X, C

}  // namespace

void myunit::DP() {
  unit::DP();
  bAcceptInput = true;
  bCollideWorld = true;
}

void myunit::Key_Control(const uint8_t* keys, float dt) {
  if (M->bStarted != 1 || !keys) return;
  if (M->NetPlay == 1 && Team != M->PlayerSide) return;
  if (Life <= 0) return;  // a wreck no longer obeys
  DeltaTime = dt;
  bool up = keys[kUp] != 0, down = keys[kDown] != 0;
  Drive(up, down, keys[kLeft] != 0, keys[kRight] != 0, keys[kFire] != 0, keys[kTrap] != 0,
        keys[kBoost] != 0);
}
