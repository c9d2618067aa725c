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

// Single play's stages grow harder on Easy: the stage's place in the run,
// 1 for the first. The stage files name it ("stage03.stg" is the third);
// any other name counts as the first.
void SetStage(int place);
int Stage();
int StagePlace(const std::string& fileName);

// Builds a computer driver's vehicle for the current level: an Easy
// driver's vehicle is built weaker (less so on later stages).
void Build(enemyunit& driver);

// This frame's controls for a computer driver of the current level chasing
// `target`: Normal is enemyunit::Decide itself.
Controls Decide(enemyunit& self, const unit& target);

}  // namespace difficulty
