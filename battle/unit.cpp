// The vehicle's driving model. (Being built.)
#include "battle/unit.h"

void unit::DP() { Actor::DP(); }
void unit::Spawned() { Life = Strength; }
void unit::HitWall() {}
void unit::Touch(Actor*) {}
void unit::Tick(float dt) { Actor::Tick(dt); }
void unit::ChangeVehicle(const UnitData&) {}
void unit::ChangeVehicle(int) {}
void unit::MoveForward() {}
void unit::MoveBack() {}
void unit::CurveRight() {}
void unit::CurveLeft() {}
void unit::AddVelocity() {}
void unit::CalcWeight() {}
void unit::Trap() {}
void unit::Shot() {}
void unit::Boost() {}
