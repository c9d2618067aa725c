// Headroom: a shot fired as an explosion goes off (three times), through the
// real mixer on the dummy driver, clips at the mixer's full volume (about
// 0.13 % of the samples) and not at the default volume.
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>

#include <atomic>

#include "core/sound_volume.h"
#include "shell/settings/options.h"
#include "tests/bake_fixture.h"
#include "tests/world_fixture.h"

namespace {

std::atomic<long> gSamples{0}, gClipped{0};
constexpr int kShots = 1;

void CountClipped(void*, Uint8* stream, int len) {
  const Sint16* s = reinterpret_cast<const Sint16*>(stream);
  long clipped = 0;
  for (int i = 0; i < len / 2; i++)
    if (s[i] == 32767 || s[i] == -32768) clipped++;
  gSamples += len / 2;
  gClipped += clipped;
}

class SoundHeadroom : public WorldTest {
 protected:
  void TearDown() override {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    options::Reset();
    options::Apply();
    WorldTest::TearDown();
  }
  // The share of the burst's samples at full scale, at this sound volume.
  double ClippedShare(int volume) {
    Mix_Chunk* shot = Mix_LoadWAV((BakedDir() / "sound" / "shot.wav").c_str());
    Mix_Chunk* expl = Mix_LoadWAV((BakedDir() / "sound" / "expl.wav").c_str());
    EXPECT_TRUE(shot && expl);
    if (!shot || !expl) return -1;
    sound_volume::Set(volume, 0);
    Mix_SetPostMix(CountClipped, nullptr);
    gSamples = gClipped = 0;
    // Started together inside one lock of the audio thread, so every run
    // mixes the same samples whatever the machine's load.
    for (int round = 0; round < 3; round++) {
      SDL_LockAudio();
      for (int i = 0; i < kShots; i++) Mix_PlayChannel(-1, shot, 0);
      Mix_PlayChannel(-1, expl, 0);
      SDL_UnlockAudio();
      while (Mix_Playing(-1) > 0) SDL_Delay(10);
    }
    Mix_SetPostMix(nullptr, nullptr);
    Mix_FreeChunk(shot);
    Mix_FreeChunk(expl);
    EXPECT_GT(gSamples.load(), 10000) << "the mixer ran";
    return static_cast<double>(gClipped.load()) / static_cast<double>(gSamples.load());
  }
};

TEST_F(SoundHeadroom, FireClipsAtFullVolumeButNotAtTheDefault) {
  ASSERT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 1) << "the mixer is open";
  double full = ClippedShare(10);
  options::Reset();
  double standard = ClippedShare(options::Number("SoundVolume"));
  std::printf("clipped samples: %.3f %% at full volume, %.3f %% at the default\n", full * 100, standard * 100);
  EXPECT_GT(full, 0) << "the burst is loud enough to tell";
  EXPECT_EQ(standard, 0);
}

}  // namespace
