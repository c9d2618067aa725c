// The player's pause of single play: the world stops (no time passes for
// it, the actors see no keys, the music and sounds hold) while "PAUSED"
// shows. Network play never pauses: the other side keeps playing. The keys
// panel over a single-play match holds the world the same way.
#pragma once

namespace play_pause {

// P (or the pad's Start) in a match: pauses or resumes single play; does
// nothing in network play or a demonstration.
void Toggle();
bool Paused();
// Ends the pause (giving up, a new run, tests).
void Clear();
// Holds or lets go the world for this frame's state: paused, or the keys
// panel over a single-play match. Called once a frame by the key handler.
void Update();
// "PAUSED" over the match while paused.
void Draw();

}  // namespace play_pause
