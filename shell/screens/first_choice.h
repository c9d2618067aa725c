// The first single play asks how hard a fight the player wants, once: when
// the configuration file names no difficulty, SINGLE PLAY on the title
// opens a question with Easy, Normal and Hard, each with a line in a
// player's words; Z takes the one picked, saves it, and goes on to the
// selection screen (where Up and Down change it later); Escape or X goes
// back to the title and asks again next time.
#pragma once

#include <cstdint>

namespace first_choice {

// The configuration names no difficulty yet.
bool Needed();
// From the title's SINGLE PLAY.
void Open();
void Keys(const uint8_t* keys);
void Draw();
// The row picked (0 Easy, 1 Normal, 2 Hard).
int Picked();

// The runner's command line names the difficulty itself: the question is
// not asked in that run.
void Skip();

}  // namespace first_choice
