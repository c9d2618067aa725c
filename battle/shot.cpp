// Shots. (Being built.)
#include "battle/shot.h"

void shot::DP() { Actor::DP(); }
void shot::Spawned() {}
void shot::Tick(float dt) { Actor::Tick(dt); }
void shot::Touch(Actor*) {}
void shot::HitWall() {}
void shot::Destroyed() {}
void shot2::Spawned() { shot::Spawned(); }
void shot2::Tick(float dt) { shot::Tick(dt); }
void shot2::Destroyed() {}
