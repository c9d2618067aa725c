// Items. (Being built.)
#include "battle/item.h"

void item::DP() { Actor::DP(); }
void item::Touch(Actor*) {}
void item::Tick(float dt) { Actor::Tick(dt); }
void i_power::DP() { item::DP(); }
void i_power::Tick(float dt) { item::Tick(dt); }
void i_power::DoEffect(unit*) {}
void i_repair::DP() { item::DP(); }
void i_repair::DoEffect(unit*) {}
