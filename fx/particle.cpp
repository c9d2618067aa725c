// Particles. (Being built.)
#include "fx/particle.h"

void PowerEffect::DP() { effects::DP(); }
void StickySpark::DP() { effects::DP(); }
void StickySpark::Tick(float dt) { effects::Tick(dt); }
void EndingSpark::DP() { effects::DP(); }
void EndingSpark::Tick(float dt) { effects::Tick(dt); }
void Spark::DP() { effects::DP(); }
void Spark::Tick(float dt) { effects::Tick(dt); }
void DirSpark::DP() { Spark::DP(); }
void DirSparkRev::DP() { DirSpark::DP(); }
void frag::DP() { effects::DP(); }
