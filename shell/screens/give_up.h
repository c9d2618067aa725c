// Giving up a match asks first: the first Escape shows "Give up?" and the
// second one leaves (to the title; a network match leaves the connection
// too); any other key goes on with the match. A match on this machine holds
// its world while the question shows, as the pause does; a network match
// cannot hold the other side and runs on underneath.
#pragma once

#include <cstdint>

namespace give_up {

constexpr const char* kQuestion = "Give up?";
constexpr const char* kHow = "Esc again to give up / any other key to go on";

bool Asking();
// Ends the question without an answer (a new match, back to the title).
void Clear();
// The match's keys while it asks, or the Escape that opens the question.
// True when the keys were the question's: the match sees none of them.
bool Keys(const uint8_t* keys);
// The question over the match while it asks.
void Draw();

}  // namespace give_up
