// The stage actor. (Being built.)
#include "stage/map.h"

void stage::DP() { Actor::DP(); bHidden = true; }
bool stage::LoadStage(const std::string&) { return false; }
void stage::SaveStage(const std::string&) {}
void stage::ChangeStage() {}
void stage::ChangeStageNet() {}
void stage::AddArea(const Area& area, bool inside) { (inside ? InAreas : OutAreas).push_back(area); }
void stage::AddArea(float a, float b, float c, float d, bool inside) { AddArea(Area{a, b, c, d}, inside); }
