// The match: the screen behind a fight, on this machine or over the
// network, with what may show over it (the pause, the give-up question,
// the retry or the Versus winner, the network end-of-match), each in its
// own file. The demonstration draws and films as a match does.
#pragma once

#include <cstdint>

namespace match {

void Keys(const uint8_t* keys, float dt);
// Decides the outcome once a side is gone, times its banner, hands the
// match on three seconds after it and draws the match overlay.
void Draw(float dt);
// Behind and above the player's vehicle (and player 2's on a shared screen).
void Camera();

}  // namespace match
