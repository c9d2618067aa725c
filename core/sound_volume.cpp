// The mixer's volumes and its pause.
#include "core/sound_volume.h"

#include <SDL/SDL_mixer.h>

#include <algorithm>

namespace sound_volume {

int MixerVolume(int step) { return std::clamp(step, 0, 10) * MIX_MAX_VOLUME / 10; }

namespace {
// The mixer keeps its channel count after it is closed, and walks channels
// it has freed: with no audio open there is nothing to set.
bool Open() { return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0; }
}  // namespace

void Set(int sound, int music) {
  if (!Open()) return;
  Mix_Volume(-1, MixerVolume(sound));
  Mix_VolumeMusic(MixerVolume(music));
}

void Hold(bool held) {
  if (!Open()) return;
  if (held) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

}  // namespace sound_volume
