// How hard the computer drivers fight: Easy, Normal (the computer driver's
// own rules, unchanged) or Hard. One setting for the whole game, chosen from
// the options or the runner's --difficulty; network play has no computer
// drivers and never reads it.
#pragma once

#include <string>

#include "battle/enemyunit.h"

namespace difficulty {

enum Level { Easy = 0, Normal = 1, Hard = 2 };

Level Current();
void Set(Level level);

// "easy", "normal", "hard" in any case; false for anything else.
bool Parse(const std::string& text, Level* out);
// "Easy", "Normal", "Hard".
const char* Name(Level level);

// Builds a computer driver's vehicle for the current level: an Easy
// driver's vehicle is built weaker.
void Build(enemyunit& driver);

// This frame's controls for a computer driver of the current level chasing
// `target`: Normal is enemyunit::Decide itself.
Controls Decide(enemyunit& self, const unit& target);

}  // namespace difficulty
