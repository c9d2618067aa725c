// The selection turntable's vehicles. (Being built.)
#include "shell/select.h"

void selector::DP() { Actor::DP(); }
void selector::Tick(float dt) { Actor::Tick(dt); }
