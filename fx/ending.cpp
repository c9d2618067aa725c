// The ending. (Being built.)
#include "fx/ending.h"

void Ender::DP() { Actor::DP(); bHidden = true; }
void Ender::Spawned() {}
bool Ender::Timer() { return false; }
void Ender::Finish() {}
void EndString::DP() { Actor::DP(); }
void EndString::Tick(float dt) { Actor::Tick(dt); }
void FW_Shot::DP() { Actor::DP(); }
void FW_Shot::Tick(float dt) { Actor::Tick(dt); }
void FW_Car::DP() { Actor::DP(); }
void FW_Car::Tick(float dt) { Actor::Tick(dt); }
