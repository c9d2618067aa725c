// The vehicle table: the five vehicle types every vehicle on a stage is built
// from, how many of them are offered, and the selection screen's meter scale.
#pragma once

#include <string>

// The trap a vehicle lays: the mine that throws (trap2) or the binder that
// holds (trap1).
enum class TrapKind { Mine, Binder };

struct UnitData {
  std::string MeshName = "unit.msh";
  std::string AnimName = "unit.va";
  float Strength = 100;
  float Handling = 10;
  float Weight = 0.98f;
  float Braking = 1;
  float Acceleration = 1;
  float TopSpeed = 40;
  float BackSpeed = 25;
  std::string Name = "SCP-40";
  std::string TrapWeapon = "Mine";  // the trap's name on the selection screen
  TrapKind Trap = TrapKind::Mine;
  // The boost fires a large shot (shot2) instead of the dash.
  bool bLargeShot = false;
};

// Rows offered on the selection screen, always the first ones: 3, 4 or 5.
extern unsigned UnitNums;
// Meter i of the selection screen fills (field - UD_MIN[i]) / UD_AREA[i].
extern const float UD_MIN[5];
extern const float UD_AREA[5];
