// The selection turntable's vehicles: each spins on the spot and stands on a
// circle of radius 256 around (0, 0, -256), the front slot at the origin.
#include "shell/screens/select.h"

void selector::DP() {
  Actor::DP();
  Mesh("unit.msh");
  bMovable = true;
  RotationRate.Yaw = 16384;  // a quarter turn a second
}

void selector::Tick(float dt) {
  Actor::Tick(dt);
  Place();
}

void selector::Place() {
  Location = TurnRotation.toVect() * 256;
  Location.Z -= 256;
}
