// The player's pause of single play: the world stops (no time passes for
// it, the actors see no keys, the music and sounds hold) while "PAUSED"
// shows. Network play never pauses: the other side keeps playing. The keys
// panel and the give-up question over a match on this machine hold the
// world the same way.
#pragma once

namespace play_pause {

// P (or the pad's Start) in a match: pauses or resumes single play; does
// nothing in network play or a demonstration.
void Toggle();
bool Paused();
// Ends the pause (giving up, a new run, tests).
void Clear();
// Holds or lets go the world for this frame's state: paused, or the keys
// panel over a single-play match. Called by the key handler each time it
// runs (once a world step, or once a frame while the world is held).
void Update();
// "PAUSED" over the match while paused.
void Draw();
// The hint line while paused.
constexpr const char* kHint = "P resume  Esc give up";

}  // namespace play_pause
