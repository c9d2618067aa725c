// The rounds of a Versus match and its score.
#include "shell/twoplayer/versus.h"

#include <string>

#include "battle/myunit.h"
#include "core/mother.h"
#include "shell/twoplayer/split.h"
#include "shell/common/globals.h"

namespace versus {

namespace {
int gWins[2] = {0, 0};
int gWinner = 0;
}  // namespace

void Clear() {
  gWins[0] = gWins[1] = 0;
  gWinner = 0;
}

void Decide() {
  Mother* m = Actor::M;
  bool one = split::Vehicle(1) != nullptr, two = split::Vehicle(2) != nullptr;
  if (one && two) return;
  gWinner = one ? 1 : two ? 2 : 0;
  if (gWinner) gWins[gWinner - 1]++;
  m->Outcome = gWinner ? 1 : 2;
}

int RoundWinner() { return gWinner; }
int Wins(int player) { return gWins[player == 2 ? 1 : 0]; }
bool Over() { return gWins[0] >= kWinsNeeded || gWins[1] >= kWinsNeeded; }

const char* Banner() { return gWinner == split::DrawingPlayer() ? "str_win.bmp" : "str_lose.bmp"; }

bool HandOn() {
  Mother* m = Actor::M;
  if (Over()) return false;  // the winner shows until a key
  // The next round on the same arena, from the ready banner.
  m->bStarted = m->StartBanner = m->Outcome = 0;
  m->BannerTime = m->OutcomeTime = 0;
  gWinner = 0;
  return true;
}

}  // namespace versus
