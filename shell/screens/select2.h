// The two players' selection screen: a turntable in each half (player 1 on
// top turns it with Left / Right and confirms with Z, player 2 below with
// A / D and F; X / G take a confirmation back), the mode both will play
// (Up / Down or W / S: together through the stages, or one against the
// other), and for Versus the arena (Left / Right or A / D once both have
// confirmed, then Z or F starts). Escape goes back to the title.
#pragma once

#include <cstdint>
#include <string>

namespace select2 {

// From the title: both turntables, Together chosen, nobody confirmed.
void Start();
void Keys(const uint8_t* keys, float dt);
void Draw();
// Shows only the drawing player's turntable (called as each half is set up).
void ShowFor(int player);

// Both have confirmed for Versus and the arena is being chosen.
bool ChoosingArena();

}  // namespace select2
