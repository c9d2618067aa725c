// The vehicle table: the five rows every vehicle is built from, how many are
// offered, and the selection screen's meter scale.
#include "battle/markers.h"
#include "battle/unit.h"

unsigned UnitNums = 3;
const float UD_MIN[5] = {0, 1, 0, 5, 50};
const float UD_AREA[5] = {2, -0.05f, 3, 10, 100};

namespace {

UnitData Row(const char* name, const char* meshName, const char* animName, float strength,
             float handling, float weight, float braking, float acceleration, float topSpeed,
             TrapKind trap, bool largeShot = false) {
  UnitData d;
  d.Name = name;
  d.MeshName = meshName;
  d.AnimName = animName;
  d.Strength = strength;
  d.Handling = handling;
  d.Weight = weight;
  d.Braking = braking;
  d.Acceleration = acceleration;
  d.TopSpeed = topSpeed;
  d.Trap = trap;
  d.TrapWeapon = trap == TrapKind::Mine ? "Mine" : "Binder";
  d.bLargeShot = largeShot;
  return d;  // every row keeps the default reverse speed of 25
}

std::vector<UnitData> Rows() {
  return {
      Row("SCP-40", "unit.msh", "unit.va", 100, 10, 0.98f, 1, 1, 40, TrapKind::Mine),
      Row("HBK-verS", "unit2.msh", "unit2.va", 90, 13, 0.97f, 0.6f, 1.8f, 40, TrapKind::Binder),
      Row("TPR 2nd", "unit4.msh", "unit3.va", 140, 8, 0.985f, 1.8f, 0.8f, 45, TrapKind::Mine),
      Row("THUBID 05", "unit5.msh", "unit4.va", 110, 11, 0.975f, 1.1f, 1.5f, 52, TrapKind::Binder),
      Row("TWINENIV", "unit6.msh", "unit4.va", 80, 13, 0.965f, 1.4f, 2, 65, TrapKind::Mine, true),
  };
}

}  // namespace

// Filled from the start, so that vehicles built before BuildTable (tools,
// tests) still find their rows; BuildTable fills it afresh.
std::vector<UnitData> unit::UData = Rows();

void unit::BuildTable() {
  UData = Rows();
  UnitNums = markers::Check();
}
