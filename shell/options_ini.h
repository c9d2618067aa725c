// The game's choices from the optional section Options of WR.ini:
// Difficulty=Easy|Normal|Hard (default Normal) and Radar=0|1 (default 1).
// A missing section or key, or a value it does not know, keeps the default.
#pragma once

#include "battle/difficulty.h"

class Ini;

namespace options {

struct Choices {
  difficulty::Level Difficulty = difficulty::Normal;
  bool Radar = true;
};

Choices Read(const Ini& ini);
// Makes them the game's: the computer drivers' difficulty and the radar.
void Apply(const Choices& choices);

}  // namespace options
