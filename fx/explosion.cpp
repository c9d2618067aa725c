// Explosions. (Being built.)
#include "fx/explosion.h"

void TrapLight::DP() { effects::DP(); bHidden = true; }
void LightTower::DP() { effects::DP(); }
void wave::DP() { effects::DP(); }
void expl::DP() { effects::DP(); }
void expl2::DP() { expl::DP(); }
void bombeffect::DP() { effects::DP(); }
void shoteffect::DP() { effects::DP(); }
void shoteffect::Tick(float dt) { effects::Tick(dt); }
void lighteffect::DP() { effects::DP(); }
void shockwave::DP() { effects::DP(); }
void shockwave::Tick(float dt) { effects::Tick(dt); }
