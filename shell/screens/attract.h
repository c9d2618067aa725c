// The attract mode: after half a minute on the title menu without a key,
// a demonstration match on a random single-play arena, the player's vehicle
// driven by the computer driver's rules; any key ends it and the title menu
// comes back as it was. A demonstration writes nothing.
#pragma once

#include <cstdint>

namespace attract {

// Seconds on the title menu without a key before a demonstration begins.
constexpr float kIdleSeconds = 30;

// Called by the key handler before anything else each frame. On the title
// menu it counts the time without a key and starts a demonstration when it
// is up; during one, any key ends it. True when this frame's keys belong to
// the demonstration: the key handler then does nothing else with them.
bool Keys(const uint8_t* keys, float dt);
// True while a demonstration match runs.
bool Running();
// Ends the demonstration: the match is cleared and the title menu returns
// with its cursor where it was. Also what happens when the match is decided.
void Stop();

}  // namespace attract
