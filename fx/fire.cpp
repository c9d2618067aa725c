// Flames. (Being built.)
#include "fx/fire.h"

void fireeffect::DP() { effects::DP(); }
void fireeffect::Tick(float dt) { effects::Tick(dt); }
void fireeffect_B::DP() { fireeffect::DP(); }
void fireeffect_C::DP() { fireeffect::DP(); }
void fireeffect_D::DP() { fireeffect::DP(); }
