// The match overlay's parts, which the match screen puts together.
#pragma once

#include <string>

namespace overlay {

// The outcome banner t seconds after the outcome: large and opaque for a
// second, then growing and fading out by the end of the second second.
void OutcomeBanner(const std::string& name, float t);
// While the match runs: the ready and start banners (their clock advances
// by dt), the stage title (DEMO in a demonstration), the counters of the
// drawing player's vehicle, the drivers' life bars, the radar, the round
// trip of a network match and the Versus score.
void Running(float dt, bool demo);

}  // namespace overlay
