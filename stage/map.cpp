// Map collision. (Being built.)
#include "stage/map.h"

// Files each rectangle under the inside or the outside list by its flag; the overload taking four
// floats packs them into an Area first.
Area map::CurrentHit{};
bool map::Current = false;

void map::AddArea(const Area& area, bool inside) { (inside ? InAreas : OutAreas).push_back(area); }
void map::AddArea(float a, float b, float c, float d, bool inside) { AddArea(Area{a, b, c, d}, inside); }
void map::Tick(float) {}
bool map::InArea(const Area&, const Actor*, bool inside) { return inside; }
Vector map::HitNormal(const Actor*) { return {1, 1, 1}; }
void map::HitProc(Actor*) {}
