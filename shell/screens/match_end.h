// What follows a decided match on this machine once its banner has had its
// three seconds. A lost stage of single play (both players gone, when two
// play together) offers "Z retry the stage, X title": the retry builds the
// stage again with what the vehicles carried into it. A Versus match won
// for good shows its winner large until a key is pressed, then the title.
#pragma once

#include <cstdint>

namespace match_end {

constexpr const char* kRetryLine = "Z retry the stage   X title";
constexpr const char* kAnyKeyLine = "any key: title";

// The retry choice is showing.
bool Choosing();
// The winner of a Versus match is showing.
bool VersusOver();
// The keys of either; true when they were taken.
bool Keys(const uint8_t* keys);
// Draws whichever shows.
void Draw();

}  // namespace match_end
