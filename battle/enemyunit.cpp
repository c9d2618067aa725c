// The computer driver and the remote vehicle. (Being built.)
#include "battle/enemyunit.h"

void enemyunit::DP() { unit::DP(); }
void enemyunit::Tick(float dt) { unit::Tick(dt); }
void enemyunit::EnemyProc() {}
void netunit::EnemyProc() {}
void netunit::Tick(float dt) { enemyunit::Tick(dt); }
