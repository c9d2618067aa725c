// The options screen, reached with O (or the pad's Y) from the title: Up
// and Down pick an option, Left and Right change it, heard or seen at once
// (full screen where the window can switch, otherwise at the next start);
// Escape, X or Z goes back to the title and saves the options. Z on the
// last row, Keys, opens the controls screen instead.
#pragma once

#include <cstdint>
#include <string>

namespace options_screen {

// From the title.
void Open();
// Back from the controls screen, its row picked.
void OpenAtKeys();
void Keys(const uint8_t* keys);
void Draw();
// The row picked on the screen.
int Row();
// The note under the options ("Full screen at the next start"), or empty.
const std::string& Note();

}  // namespace options_screen
