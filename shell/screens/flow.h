// The game flow between modes: the selection screen, the start of a match,
// the step from a stage to the next, the retry, the return to the title;
// the short pauses of the world after a stage is built or the game goes
// back to the title, and the music tracks.
#pragma once

#include <cstdint>
#include <string>

namespace test_ {

// Holds the world for the given time from now: the event loop keeps
// draining events (the window answers and can be closed), but no world
// frame runs until the time has passed. Pauses do not add up; the later
// end wins.
void Pause(uint32_t ms);
// True while a pause holds the world.
bool Paused();
// Ends any pause at once (a new run, tests).
void ClearPause();

void SelectStart();
void GameStart();
void EndStage();
// After a lost stage of single play: the same stage again, the vehicle
// starting with what it carried into it.
void RetryStage();
void Reset();

// Every change of screen goes through here: the one writer of the world
// manager's Mode.
void EnterMode(int mode);

// The changes between matches, each with what it clears (the state groups of
// core/match_state.h) and the classes it removes.
enum class Transition {
  NextStage,  // a cleared stage to the next one or to the ending: the match and the network game
  ToTitle,    // back to the title: everything but the effects in flight and the map
  Rematch,    // a network match again: the match, the choice, and the arena with its effects
};
void ClearFor(Transition t);

// Leaving network play from a menu: whatever the menu started (a host
// waiting for a caller, a call under way, a connection) is dropped, so the
// title's start is single play again.
void LeaveNetPlay();

inline const std::string kSelectMusic = "sound\\WR1.ogg";
inline const std::string kSingleMusic = "sound\\WR2.ogg";
inline const std::string kLateMusic = "sound\\WR3.ogg";  // network play, and single play from the third stage
inline const std::string kNetStage = "stage05.stg";

}  // namespace test_
