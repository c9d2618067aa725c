// The controls screen, reached from the options: each action of player 1
// and player 2 with its key. The arrows pick one; Z or Return waits for
// the new key, which takes it unless another action has it (the screen says
// which) or the game keeps it for itself (Escape, P, F1, F12); Escape while
// waiting keeps the old key. Escape or X goes back to the options and saves.
#pragma once

#include <cstdint>
#include <string>

namespace controls_screen {

// From the options.
void Open();
void Keys(const uint8_t* keys);
void Draw();
// The picked action (0..6, controls::kActions) and player (1 or 2).
int Row();
int Player();
// Whether the screen waits for the new key.
bool Waiting();
// The line under the keys: what the screen waits for, or why it refused.
const std::string& Note();

}  // namespace controls_screen
