// Tests of sound and music: where a positioned sound is placed, how the
// mixer's eight channels are handed out, the music track with its loop-point
// file, and the loop driven by the game's clock.
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/file_fixtures.h"
#include "core/registry.h"
#include "core/sound_position.h"
#include "world_fixture.h"

namespace {


// Long enough to be still sounding when the test looks, however slow the machine.
constexpr int kLongSound = 22050 * 20;

// The level grows with distance, 255 at the hearing range of 16384, and is cut down to a whole
// number: 10000 * 255 / 16384 = 155.6 gives 155, and 1000 gives 15. Farther away it stays at 255.
// The angle runs from 0 straight ahead to 180 behind, with 90 for either side, so left and right
// are not told apart. When no direction can be worked out the angle is 90, and a position that is
// not a number counts as out of hearing.
TEST(SoundPosition, AngleAndLevelFromTheCamera) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    Vector cam, look, actor;
    int angle, level;
  } cases[] = {
      {"at the camera", {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, 90, 0},
      {"10000 ahead", {0, 0, 0}, {0, 0, 1}, {0, 0, 10000}, 0, 155},
      {"at hearing range", {0, 0, 0}, {0, 0, 1}, {0, 0, 16384}, 0, 255},
      {"20000 ahead", {0, 0, 0}, {0, 0, 1}, {0, 0, 20000}, 0, 255},
      {"left", {0, 0, 0}, {0, 0, 1}, {1000, 0, 0}, 90, 15},
      {"right", {0, 0, 0}, {0, 0, 1}, {-1000, 0, 0}, 90, 15},
      {"above", {0, 0, 0}, {0, 0, 1}, {0, 1000, 0}, 90, 15},
      {"behind", {0, 0, 0}, {0, 0, 1}, {0, 0, -1000}, 180, 15},
      {"away from the origin", {500, 300, -200}, {500, 300, 800}, {500, 300, 9800}, 0, 155},
      {"looked at from above", {0, 1000, 0}, {0, 0, 0}, {0, -9000, 0}, 0, 155},
      {"camera looking at itself", {5, 5, 5}, {5, 5, 5}, {5, 5, 1005}, 90, 15},
      {"actor nowhere", {0, 0, 0}, {0, 0, 1}, {nan, 0, 0}, 90, 255},
  };
  for (const Case& c : cases) {
    SoundPosition p = sound::FromCamera(c.cam, c.look, c.actor);
    EXPECT_EQ(p.Angle, c.angle) << c.what;
    EXPECT_EQ(p.Level, c.level) << c.what;
  }
}

// The mixer's callback receives a channel number and no user pointer, so the counts have to live
// in a global, one per channel.
int g_finished[MIX_CHANNELS];
void NoteFinished(int channel) {
  if (channel >= 0 && channel < MIX_CHANNELS) g_finished[channel]++;
}

class SoundTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The counts outlive a test, so they start again from zero here.
    for (int& n : g_finished) n = 0;
  }
  void TearDown() override {
    // The callback is taken out before the world goes down, so that channels stopped from then on
    // no longer reach it.
    Mix_ChannelFinished(nullptr);
    WorldTest::TearDown();
  }
  static int Playing() { return Mix_Playing(-1); }
  Sound* LongSound() {
    Put("sound/long.wav", SquareWav(kLongSound));
    Sound* s = mother::LoadSound("long.wav");
    // A function that returns a value can't use a fatal assertion, so a failed load is noted here
    // and callers assert on the result before they use it.
    EXPECT_TRUE(s && s->Chunk) << Mix_GetError();
    return s;
  }
};

TEST_F(SoundTest, TheMixerIsOpenWithEightChannels) {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1) << Mix_GetError();
  EXPECT_EQ(frequency, 22050);
  EXPECT_EQ(format, AUDIO_S16LSB);
  EXPECT_EQ(channels, 2);
  // Passing -1 asks for the number of channels without changing it.
  EXPECT_EQ(Mix_AllocateChannels(-1), 8);
}

// A null sound, a sound without a chunk, a file that can't be decoded and a missing file are all
// ignored, with or without a chosen channel. The calls that report a channel return -1.
TEST_F(SoundTest, NothingPlaysWithoutASample) {
  Mother* m = Actor::M;
  Sound empty;
  EXPECT_EQ(m->PlaySound(nullptr), -1);
  EXPECT_EQ(m->PlaySound(&empty), -1);
  m->PlaySound(nullptr, 2);
  m->PlaySound(&empty, 2);
  Put("sound/bad.wav", "not a wave");
  Spawn<Actor>(nullptr)->PlaySound("bad.wav");
  Spawn<Actor>(nullptr)->PlaySound("missing.wav");
  Spawn<Actor>(nullptr)->PlaySound("missing.wav", 3);
  subs::PlaySound("missing.wav");
  EXPECT_EQ(Playing(), 0);
}

TEST_F(SoundTest, TheNinthSoundOfAFrameFindsNoChannel) {
  Sound* s = LongSound();
  ASSERT_TRUE(s && s->Chunk);
  std::vector<int> channels;
  for (int i = 0; i < 8; i++) channels.push_back(Actor::M->PlaySound(s));
  // Sounds are handed the lowest free channel first, so eight long ones fill 0 to 7 in order and
  // the ninth gets -1.
  EXPECT_EQ(channels, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(Actor::M->PlaySound(s), -1);
  // A positioned sound with no channel left is dropped quietly too.
  Spawn<Actor>(nullptr)->PlaySound("long.wav");
  EXPECT_EQ(Playing(), 8);
  for (int n : g_finished) EXPECT_EQ(n, 0) << "nothing was cut off";
}

// The sample lasts twenty seconds, so it can't end by itself during the test. A finished count of
// 1 on channel 5 therefore means the second sound replaced the first, and the total playing stays
// at one.
TEST_F(SoundTest, PlayingOnAChannelCutsOffWhatPlaysThere) {
  Sound* s = LongSound();
  ASSERT_TRUE(s && s->Chunk);
  Mix_ChannelFinished(NoteFinished);
  Actor::M->PlaySound(s, 5);
  EXPECT_EQ(Mix_Playing(5), 1);
  EXPECT_EQ(Playing(), 1);
  Spawn<Actor>(nullptr)->PlaySound("long.wav", 5);
  EXPECT_EQ(g_finished[5], 1) << "the first sound was cut off";
  EXPECT_EQ(Mix_Playing(5), 1);
  EXPECT_EQ(Playing(), 1);
}

TEST_F(SoundTest, ActorsAndMenusPlayOnTheFirstFreeChannel) {
  LongSound();
  // Channel 0 is taken on purpose, so the next sounds must find 1 and then 2 by themselves.
  Actor::M->PlaySound(mother::LoadSound("long.wav"), 0);
  mother::CamLook = {0, 0, 1};
  auto a = Spawn<Actor>(nullptr);
  a->Location = {300, 0, 3000};
  a->PlaySound("long.wav");
  EXPECT_EQ(Mix_Playing(1), 1);
  subs::PlaySound("long.wav");
  EXPECT_EQ(Mix_Playing(2), 1);
  EXPECT_EQ(Playing(), 3);
}

class MusicTest : public SoundTest {
 protected:
  // A looping music track of two seconds, with an optional loop-point file.
  void Track(const std::string& name, const std::string* loops = nullptr) {
    // 44100 samples at the mixer's 22050 per second make the two seconds.
    Put("music/" + name + ".wav", SquareWav(44100));
    if (loops) Put("music/" + name + ".vlp", *loops);
  }
  // Runs n frames of the headless clock (16 ms each).
  void Frames(int n) {
    for (int i = 0; i < n; i++) Frame();
  }
};

TEST_F(MusicTest, AMissingFileKeepsTheCurrentMusic) {
  Track("a");
  Mother* m = Actor::M;
  m->PlayMusic("music/a.wav");
  ASSERT_NE(m->Music, nullptr) << Mix_GetError();
  EXPECT_TRUE(m->bPlayingMusic());
  _Mix_Music* current = m->Music;
  // A few frames move the time off zero, so that a wrongly restarted track would show in the
  // comparison below.
  Frames(5);
  double time = m->MusicTime;
  m->PlayMusic("music/none.ogg");
  EXPECT_EQ(m->Music, current);
  EXPECT_TRUE(m->bPlayingMusic());
  EXPECT_EQ(m->MusicTime, time);
}

// A loop needs a second line that starts with a number, a start that isn't negative and a finite
// end later than the start; otherwise both points become 0. An unreadable start counts as 0, so
// "soon" and 60 still loop from 0 to 60. Any of LF, CR or CR LF ends a line, which is why two CRs
// in a row make an empty second line and no loop.
TEST_F(MusicTest, LoopPointsAreReadFromTheFileBesideTheTrack) {
  struct Case {
    const char* what;
    const char* file;  // null: no loop-point file
    double start, end;
  } cases[] = {
      {"LF", "12.5\n60", 12.5, 60},
      {"CR", "12.5\r60\r", 12.5, 60},
      {"CR LF", "12.5\r\n60\r\n", 12.5, 60},
      {"extra lines", "1\n2\n3\n", 1, 2},
      {"numbers lead the lines", " 12.5 s\n60s", 12.5, 60},
      {"whole seconds", "0\n60", 0, 60},
      {"one line", "60", 0, 0},
      {"one line ended", "60\n", 0, 0},
      {"empty", "", 0, 0},
      {"no file", nullptr, 0, 0},
      {"garbage start counts 0", "soon\n60", 0, 60},
      {"garbage end is no loop", "12.5\nlater", 0, 0},
      {"empty second line", "12.5\r\r60", 0, 0},
      {"end before start", "60\n12.5", 0, 0},
      {"end at start", "12.5\n12.5", 0, 0},
      {"negative start", "-5\n60", 0, 0},
      {"not finite", "1\ninf", 0, 0},
  };
  Mother* m = Actor::M;
  int n = 0;
  for (const Case& c : cases) {
    // A new name for each case keeps the one without a loop-point file from finding the file of an
    // earlier case.
    std::string name = "t" + std::to_string(n++);
    std::string file = c.file ? c.file : "";
    Track(name, c.file ? &file : nullptr);
    // What the previous track left must not carry over.
    m->MusicLoopStart = 99;
    m->MusicLoopEnd = 199;
    m->MusicTime = 5;
    m->PlayMusic("music/" + name + ".wav");
    EXPECT_EQ(m->MusicLoopStart, c.start) << c.what;
    EXPECT_EQ(m->MusicLoopEnd, c.end) << c.what;
    EXPECT_EQ(m->MusicTime, 0) << c.what;
    EXPECT_TRUE(m->bPlayingMusic()) << c.what;
  }
}

// The loop points are set well inside the two-second track, so the jump comes from the game's
// clock and not from the end of the file.
TEST_F(MusicTest, TheGameClockJumpsBackToTheLoopStartAtTheLoopEnd) {
  std::string loops = "0.25\n0.5\n";
  Track("loop", &loops);
  Mother* m = Actor::M;
  m->PlayMusic("music/loop.wav");
  ASSERT_TRUE(m->bPlayingMusic()) << Mix_GetError();
  Frame();  // the clock starts: no time has passed yet
  EXPECT_EQ(m->MusicTime, 0);
  Frames(31);
  // 31 frames of 0.016 s make 0.496, still just short of the loop's end at 0.5.
  EXPECT_NEAR(m->MusicTime, 0.496, 1e-5);
  Frame();  // 0.512 is past the end
  // The time is set to the loop start exactly and the overshoot of 0.012 is dropped, or it would
  // read 0.262 here.
  EXPECT_NEAR(m->MusicTime, 0.25, 1e-9);
  Frames(15);
  // 15 more frames add 0.24 to 0.25; the one after would reach 0.506 and so jumps back again.
  EXPECT_NEAR(m->MusicTime, 0.49, 1e-5);
  Frame();  // and again every 0.25 s
  EXPECT_NEAR(m->MusicTime, 0.25, 1e-9);

  // Real time counts: neither the time scale nor the frame cap applies.
  m->TimeScale = 0.5f;
  platform_->AdvanceClock(200);
  m->Tick();
  // 0.25 plus the full 0.2 s. At half the time scale it would be 0.35.
  EXPECT_NEAR(m->MusicTime, 0.45, 1e-5);
  platform_->AdvanceClock(200);
  m->Tick();
  // 0.45 + 0.2 = 0.65 is past the end, so the clock is back at the loop start.
  EXPECT_NEAR(m->MusicTime, 0.25, 1e-9);
}

// The loop points alone don't make the clock jump. With nothing playing, the time runs past 0.5 to
// 40 * 0.016 = 0.64, the first frame having merely started the clock.
TEST_F(MusicTest, WithoutPlayingMusicOrLoopFileTheTimeJustRuns) {
  std::string loops = "0.25\n0.5";
  Put("music/broken.wav", "RIFF but no music");
  Put("music/broken.vlp", loops);
  Mother* m = Actor::M;
  m->PlayMusic("music/broken.wav");
  EXPECT_EQ(m->Music, nullptr);
  EXPECT_FALSE(m->bPlayingMusic());
  EXPECT_EQ(m->MusicLoopEnd, 0.5) << "the loop points are read all the same";
  Frame();
  Frames(40);
  EXPECT_NEAR(m->MusicTime, 0.64, 1e-5);

  Track("plain");
  m->PlayMusic("music/plain.wav");
  ASSERT_TRUE(m->bPlayingMusic());
  // The clock is already running from the part above, so this track needs no extra frame to start
  // it.
  Frames(40);
  EXPECT_NEAR(m->MusicTime, 0.64, 1e-5);
}

TEST_F(MusicTest, PlayingTheSameTrackAgainStartsItOver) {
  std::string loops = "0.25\n0.5";
  Track("a", &loops);
  Mother* m = Actor::M;
  m->PlayMusic("music/a.wav");
  Frames(20);
  // 20 frames bring the time past 0.2 but not to the loop's end at 0.5, so the zero below must
  // come from playing the track again and not from a jump.
  ASSERT_GT(m->MusicTime, 0.2);
  m->PlayMusic("music/a.wav");
  EXPECT_EQ(m->MusicTime, 0);
  EXPECT_NE(m->Music, nullptr);
  EXPECT_TRUE(m->bPlayingMusic());
  EXPECT_EQ(m->MusicLoopEnd, 0.5);
}

TEST_F(MusicTest, StopMusicForgetsTheTrack) {
  Track("a");
  Mother* m = Actor::M;
  m->StopMusic();  // nothing playing yet: harmless
  EXPECT_EQ(m->Music, nullptr);
  m->PlayMusic("music/a.wav");
  Frames(10);
  // The time has to have moved first, or the zero after stopping would prove nothing.
  ASSERT_GT(m->MusicTime, 0);
  m->StopMusic();
  EXPECT_EQ(m->Music, nullptr);
  EXPECT_EQ(m->MusicTime, 0);
  EXPECT_FALSE(m->bPlayingMusic());
}

}  // namespace
