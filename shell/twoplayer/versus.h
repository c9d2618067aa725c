// Versus: two players on one machine, one against the other, best of five
// rounds on one arena; a round is won once the other's wreck is gone, and
// after the third win the game goes back to the title.
#pragma once

namespace versus {

constexpr int kWinsNeeded = 3;

// A new match: no rounds won yet.
void Clear();
// Decides the round once a vehicle is gone (Mother::Outcome 1 for a
// winner, 2 when both went at once).
void Decide();
// The player who won the round just decided, 0 for none.
int RoundWinner();
int Wins(int player);
// A player has won the match (three rounds).
bool Over();
// The outcome banner of the drawing player's half.
const char* Banner();
// Three seconds after a round's outcome: true when the next round is to
// be built (the match screen then starts it), false after the deciding
// round, whose winner is held on screen until a key (match_end.h).
bool HandOn();

}  // namespace versus
