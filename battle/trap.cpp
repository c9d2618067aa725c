// Traps. (Being built.)
#include "battle/trap.h"

void trap::DP() { Actor::DP(); }
void trap::Spawned() {}
void trap::Touch(Actor*) {}
void trap::Tick(float dt) { Actor::Tick(dt); }
void trap::Destroyed() {}
void trap1::DP() { trap::DP(); }
void trap1::DoTickEffect(float) {}
void trap2::DP() { trap::DP(); }
void trap2::DoEffect(unit*) {}
