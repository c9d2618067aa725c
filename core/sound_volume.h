// The mixer's volumes on the options' scale of 0 to 10, and holding every
// sound and the music while the game is paused.
#pragma once

namespace sound_volume {

// Sound effects and music, 0 (silent) to 10 (the mixer's full volume);
// values outside are held to the scale. Heard at once, also by sounds
// already playing.
void Set(int sound, int music);
// The mixer's volume (0..128) for a step of the scale.
int MixerVolume(int step);
// Holds (true) or lets go (false) every channel and the music.
void Hold(bool held);

}  // namespace sound_volume
