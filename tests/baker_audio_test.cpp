// The baked sounds and music as the game's mixer meets them: every effect
// loads, is short and starts and ends in silence without clipping; every
// track loads, the game reads its loop points, they lie inside the track
// with room to spare, and the audio after the loop end is the audio after
// the loop start, so the jump back is not heard.
#include <SDL/SDL.h>
#include <SDL/SDL_mixer.h>
#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/bake_fixture.h"
#include "tests/world_fixture.h"

namespace {

// The sounds the build baked; each test opens the game's mixer through a
// fresh world manager.
class BakerAudioTest : public WorldTest {
 protected:
  static void SetUpTestSuite() { baked_ = BakedDir().string(); }
  void SetUp() override {
    WorldTest::SetUp();
    ASSERT_FALSE(baked_.empty());
    int rate = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&rate, &format, &channels), 1) << "the mixer is not open";
    ASSERT_EQ(rate, 22050);
    ASSERT_EQ(format, AUDIO_S16LSB);
    ASSERT_EQ(channels, 2);
  }
  static std::string Baked(const std::string& name) { return baked_ + "/sound/" + name; }

  static inline std::string baked_;
};

uint32_t LE(const std::string& s, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])) << (8 * i);
  return v;
}

// The samples of a 16-bit PCM WAV file, read from its chunks.
struct Wav {
  int channels = 0, rate = 0, bits = 0, format = 0;
  std::vector<int16_t> samples;
};

bool ReadWav(const std::string& path, Wav* wav) {
  std::string bytes;
  if (!files::ReadWhole(path, &bytes) || bytes.size() < 12) return false;
  if (bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
  bool haveFormat = false, haveData = false;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    std::string id = bytes.substr(at, 4);
    size_t size = LE(bytes, at + 4, 4);
    if (at + 8 + size > bytes.size()) return false;
    if (id == "fmt " && size >= 16) {
      wav->format = static_cast<int>(LE(bytes, at + 8, 2));
      wav->channels = static_cast<int>(LE(bytes, at + 10, 2));
      wav->rate = static_cast<int>(LE(bytes, at + 12, 4));
      wav->bits = static_cast<int>(LE(bytes, at + 22, 2));
      haveFormat = true;
    } else if (id == "data") {
      wav->samples.resize(size / 2);
      std::memcpy(wav->samples.data(), bytes.data() + at + 8, wav->samples.size() * 2);
      haveData = true;
    }
    at += 8 + size + (size & 1);
  }
  return haveFormat && haveData;
}

int PeakOf(const int16_t* s, size_t n) {
  int peak = 0;
  for (size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
  return peak;
}

TEST_F(BakerAudioTest, EffectsLoadAreShortNormalisedAndStartAndEndInSilence) {
  const char* kEffects[] = {"shot.wav", "expl.wav",    "crush.wav",    "bind.wav",
                            "mine.wav", "mineset.wav", "mboost00.wav", "mboost01.wav",
                            "move.wav", "sel.wav",     "power.wav",    "repair2.wav"};
  for (const char* name : kEffects) {
    SCOPED_TRACE(name);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(Baked(name).c_str(), "rb"), 1);
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    Mix_FreeChunk(chunk);

    Wav wav;
    ASSERT_TRUE(ReadWav(Baked(name), &wav));
    EXPECT_EQ(wav.format, 1);  // PCM
    EXPECT_EQ(wav.rate, 22050);
    EXPECT_EQ(wav.bits, 16);
    ASSERT_TRUE(wav.channels == 1 || wav.channels == 2);
    const size_t frames = wav.samples.size() / wav.channels;
    const double seconds = static_cast<double>(frames) / wav.rate;
    EXPECT_GT(seconds, 0.03);
    EXPECT_LT(seconds, 3.0);

    // Loud enough to be heard next to the others, never at full scale.
    const int peak = PeakOf(wav.samples.data(), wav.samples.size());
    EXPECT_GT(peak, 32767 / 2);
    EXPECT_LT(peak, 32767);

    // No click: the first and last half millisecond stay near silence.
    const size_t edge = static_cast<size_t>(wav.rate / 2000) * wav.channels;
    ASSERT_GT(wav.samples.size(), 2 * edge);
    EXPECT_LT(PeakOf(wav.samples.data(), edge), peak / 10);
    EXPECT_LT(PeakOf(wav.samples.data() + wav.samples.size() - edge, edge), peak / 10);
  }
}

const char* kTracks[] = {"WR1", "WR2", "WR3"};

// The loop-point file: exactly two lines of seconds.
bool ReadLoopFile(const std::string& path, double* start, double* end) {
  std::string text;
  if (!files::ReadWhole(path, &text)) return false;
  const char* p = text.c_str();
  char* after = nullptr;
  *start = std::strtod(p, &after);
  if (after == p || (*after != '\r' && *after != '\n')) return false;
  p = after + std::strspn(after, "\r\n");
  *end = std::strtod(p, &after);
  if (after == p) return false;
  return after[std::strspn(after, "\r\n")] == '\0';
}

TEST_F(BakerAudioTest, TracksLoadAndTheGameTakesTheirLoopPoints) {
  for (const char* track : kTracks) {
    SCOPED_TRACE(track);
    const std::string ogg = Baked(std::string(track) + ".ogg");
    Mix_Music* music = Mix_LoadMUS(ogg.c_str());
    ASSERT_NE(music, nullptr) << Mix_GetError();
    Mix_FreeMusic(music);

    double start = 0, end = 0;
    ASSERT_TRUE(ReadLoopFile(Baked(std::string(track) + ".vlp"), &start, &end));
    Actor::M->PlayMusic(ogg);
    EXPECT_TRUE(Actor::M->bPlayingMusic());
    EXPECT_DOUBLE_EQ(Actor::M->MusicLoopStart, start);
    EXPECT_DOUBLE_EQ(Actor::M->MusicLoopEnd, end);
    Actor::M->StopMusic();
  }
}

// A decoded track as the mixer holds it: interleaved 16-bit stereo.
struct Decoded {
  std::vector<int16_t> samples;
  size_t Frames() const { return samples.size() / 2; }
};

bool Decode(const std::string& path, Decoded* out) {
  Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
  if (!chunk) return false;
  out->samples.resize(chunk->alen / 2);
  std::memcpy(out->samples.data(), chunk->abuf, out->samples.size() * 2);
  Mix_FreeChunk(chunk);
  return true;
}

// The track below about 1 kHz: the lossy encoder codes the noisy top
// (hats, cymbals) a little differently at every place in the file, but the
// tones and beats underneath come back as they went in.
std::vector<float> Low(const Decoded& d, int channel) {
  std::vector<float> y(d.Frames());
  const float a = 1 - std::exp(-2 * 3.14159265f * 1000 / 22050);
  float s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  for (size_t i = 0; i < y.size(); ++i) {
    s1 += a * (d.samples[2 * i + channel] / 32768.0f - s1);
    s2 += a * (s1 - s2);
    s3 += a * (s2 - s3);
    s4 += a * (s3 - s4);
    y[i] = s4;
  }
  return y;
}

TEST_F(BakerAudioTest, DecodedTracksHoldTheirLoopWithoutClippingOrSeam) {
  for (const char* track : kTracks) {
    SCOPED_TRACE(track);
    Decoded pcm;
    ASSERT_TRUE(Decode(Baked(std::string(track) + ".ogg"), &pcm)) << Mix_GetError();
    double start = 0, end = 0;
    ASSERT_TRUE(ReadLoopFile(Baked(std::string(track) + ".vlp"), &start, &end));
    const double length = static_cast<double>(pcm.Frames()) / 22050;

    EXPECT_GE(start, 0);
    EXPECT_LT(start, end);
    // The jump comes on the game's clock, a frame or so late at times: the
    // track must go on past the loop end rather than start over from 0.
    EXPECT_LE(end + 1.0, length);
    EXPECT_LT(PeakOf(pcm.samples.data(), pcm.samples.size()), 32767) << "the decoded track clips";
    if (!(start >= 0 && start < end && end + 1.0 <= length)) continue;

    // The second after the loop end sounds like the second after the loop
    // start (a loop point off by one sixteenth step differs by more than
    // the signal itself).
    const size_t a = static_cast<size_t>(start * 22050), b = static_cast<size_t>(end * 22050);
    double difference = 0, signal = 0;
    for (int channel = 0; channel < 2; ++channel) {
      std::vector<float> low = Low(pcm, channel);
      for (size_t i = 0; i < 22050; ++i) {
        double d = low[a + i] - low[b + i];
        difference += d * d;
        signal += static_cast<double>(low[a + i]) * low[a + i];
      }
    }
    ASSERT_GT(signal / (2 * 22050), 1e-4) << "no music after the loop start";
    EXPECT_LT(std::sqrt(difference / signal), 0.3);
  }
}

}  // namespace
