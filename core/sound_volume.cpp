// The mixer's volumes and its pause.
#include "core/sound_volume.h"

#include <SDL/SDL_mixer.h>

#include <algorithm>

namespace sound_volume {

int MixerVolume(int step) { return std::clamp(step, 0, 10) * MIX_MAX_VOLUME / 10; }

void Set(int sound, int music) {
  Mix_Volume(-1, MixerVolume(sound));
  Mix_VolumeMusic(MixerVolume(music));
}

void Hold(bool held) {
  if (held) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

}  // namespace sound_volume
