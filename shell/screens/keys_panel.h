// The keys panel: F1 on any screen shows every key of the game over it
// (both players' keys when two play on this machine, then the gamepad's)
// until a key is pressed; while it shows, the screen under it sees no keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace keys_panel {

bool Shown();
void Show(bool shown);
// The panel's lines: the keyboard, then the gamepad.
const std::vector<std::string>& Lines();
// F1 opens the panel, any key but the screenshot's closes it. True when
// the panel took this frame's keys.
bool Keys(const uint8_t* keys, const uint8_t* previous);
// Draws the panel while it shows.
void Draw();

}  // namespace keys_panel
