// Two players on one machine: the shared screen's two halves (player 1 on
// top, player 2 below), each with its own camera and overlay, the two
// modes (together against the computer drivers, or one against the other),
// each player's vehicle and the life and traps carried between stages.
#pragma once

#include <memory>
#include <string>

#include "math/vector.h"

class myunit;

namespace split {

enum class Mode { Off, Together, Versus };

Mode Current();
bool On();  // a two-player mode is chosen (its turntables or its match)
bool IsVersus();
// Chooses the mode and gives the screen two halves; Off gives it back whole.
void Start(Mode mode);
void Stop();

// The player whose half is being drawn: 1 or 2 (1 outside a shared screen).
int DrawingPlayer();
// Called with the player as each half is set up, until it is given another
// (the two players' selection screen shows each half its own turntable).
void OnHalf(void (*show)(int player));
// The world manager's view set-up (Mother::OnView): view 0 is the top half
// with player 1's camera, view 1 the bottom half with player 2's.
void SetView(int view, int* width, int* height);

// The player's vehicle still in the world, or null.
std::shared_ptr<myunit> Vehicle(int player);
// What the player's half follows: its own vehicle, else its team-mate's
// (the first one destroyed watches the other).
std::shared_ptr<myunit> Watched(int player);
// Player 2's camera, once a world step after the world's: behind and above
// the vehicle its half watches (the match camera's rule), each half's
// overlay then on a layer of its own, as wide as the half...
void FollowSecond();
// ... or fixed at eye, looking at look, each half's overlay on the 4:3
// column (the turntables').
void SecondLooksFrom(const Vector& eye, const Vector& look);

// A stage built for two players: player 2's vehicle beside player 1's
// (Together) or the two on the arena's two starts (Versus).
void StageBuilt(int row1, int row2);
// The arena a Versus match is fought on (the duel arena unless another
// was chosen).
inline const std::string kDuelArena = "stage05.stg";
const std::string& Arena();
void SetArena(const std::string& name);
// The vehicle rows the players chose.
int Row(int player);
void SetRows(int row1, int row2);

// Together: the life and traps each player takes to the next stage. A
// player destroyed on the stage comes back with what it carried into that
// stage; a survivor carries its life and its traps plus three.
void KeepCarry();
void GiveCarry();
// A retried stage: each player starts again with what it carried into it.
void GiveCarryAgain();
float BestCarriedLife();

}  // namespace split
