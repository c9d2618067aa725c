// The player's options: their round trip through WR.ini's section Options
// (the Global section kept as it was, an old file without the section, bad
// values), the options screen changing them and saving, and the pause key
// that only single play obeys.
#include <gtest/gtest.h>

#include <SDL/SDL_mixer.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "platform/files.h"
#include "core/sound_volume.h"
#include "render/render_scale.h"
#include "shell/settings/config.h"
#include "shell/settings/ini.h"
#include "shell/settings/options.h"
#include "shell/screens/options_screen.h"
#include "shell/screens/pause.h"
#include "tests/shell_fixture.h"

namespace {

// Has no section Options, and its lines end in CR LF. Tests compare saved files with it byte for
// byte, so the line ends and the order of the keys count.
const std::string kOldFile =
    "[Global]\r\nWidth=800\r\nHeight=600\r\nFullScreen=0\r\nAntiAlias=1\r\nReceivePort=9000\r\nSendPort=9001\r\n";

// The options and the name of their file are shared by the whole process, so TearDown puts both
// back; otherwise one test's values would reach the next.
class OptionsFile : public TempDirTest {
 protected:
  void TearDown() override {
    options::Reset();
    options::FileName() = "WR.ini";
    TempDirTest::TearDown();
  }
  static std::string Read(const std::string& name) {
    std::string text;
    // EXPECT, since gtest's fatal ASSERT works only in functions that return void. After a failed
    // read the caller goes on with whatever text there is.
    EXPECT_TRUE(files::ReadWhole(name, &text));
    return text;
  }
};

TEST_F(OptionsFile, AnOldFileGetsTheDefaultsAndKeepsItsGlobalValues) {
  Put("WR.ini", kOldFile);
  options::Set("FrameCap", "0");  // left from before: loading starts afresh
  Ini ini("WR.ini");
  options::Load(ini);
  // Default is an index into Values, not the value itself.
  for (const options::Option& o : options::Table())
    EXPECT_EQ(options::Text(o.Key), o.Values[static_cast<size_t>(o.Default)]) << o.Key;
  // Written out, because the loop above takes its expectations from the table and would accept a
  // changed default.
  EXPECT_EQ(options::Number("FrameCap"), 120);
  EXPECT_EQ(options::Text("Difficulty"), "Normal");
}

TEST_F(OptionsFile, SavedOptionsReadBackAndGlobalStaysAsItWas) {
  Put("WR.ini", kOldFile);
  // FullScreen is an option on the screen but lives in the Global section: the save changes its
  // line there from 0 to 1 and does not repeat it under Options.
  for (auto [key, value] : {std::pair{"SoundVolume", "3"}, {"MusicVolume", "10"}, {"FrameCap", "144"},
                            {"Difficulty", "Hard"}, {"ShowFps", "0"}, {"FullScreen", "1"},
                            {"RenderScale", "0.75"}})
    ASSERT_TRUE(options::Set(key, value)) << key;
  ASSERT_TRUE(options::Save("WR.ini"));
  ASSERT_TRUE(options::Save("WR.ini")) << "saved twice: still one section";
  std::string text = Read("WR.ini");
  // Radar and the controls were not set above, yet the save writes them too.
  EXPECT_EQ(text,
            "[Global]\r\nWidth=800\r\nHeight=600\r\nFullScreen=1\r\nAntiAlias=1\r\nReceivePort=9000\r\nSendPort=9001\r\n"
            "[Options]\r\nSoundVolume=3\r\nMusicVolume=10\r\nFrameCap=144\r\nDifficulty=Hard\r\nShowFps=0\r\nRadar=1\r\n"
            "RenderScale=0.75\r\n"
            "[Controls]\r\nP1Up=Up\r\nP1Down=Down\r\nP1Left=Left\r\nP1Right=Right\r\nP1Fire=Z\r\nP1Trap=X\r\n"
            "P1Boost=C\r\nP2Up=W\r\nP2Down=S\r\nP2Left=A\r\nP2Right=D\r\nP2Fire=F\r\nP2Trap=G\r\nP2Boost=H\r\n");
  // Clears the values in memory, so that what is read below can only come from the file.
  options::Reset();
  Ini ini("WR.ini");
  config::Settings s = config::Read(ini, "WR.ini");
  EXPECT_EQ(s.Width, 800);
  EXPECT_EQ(s.FullScreen, 1);
  EXPECT_EQ(s.SendPort, 9001u);
  options::Load(ini);
  EXPECT_EQ(options::Number("SoundVolume"), 3);
  EXPECT_EQ(options::Number("MusicVolume"), 10);
  EXPECT_EQ(options::Number("FrameCap"), 144);
  EXPECT_EQ(options::Text("Difficulty"), "Hard");
  EXPECT_EQ(options::Number("ShowFps"), 0);
  EXPECT_EQ(options::Number("FullScreen"), 1);
  // The fixed scale 0.75 is the third step; Auto is the default.
  options::Apply();
  // An exact comparison is fine here, as 0.75 has an exact binary form.
  EXPECT_EQ(render_scale::Current(), 0.75f);
  options::Reset();
  options::Apply();
  // A choice of -1 stands for Auto, as opposed to one of the fixed steps.
  EXPECT_EQ(render_scale::Choice(), -1);
}

// The discovery keys stand in Options without being on the screen. A save that wrote the section
// from the table alone would drop them.
TEST_F(OptionsFile, SettingsTheScreenDoesNotShowAreKeptWhenItSaves) {
  Put("WR.ini", "[Global]\nWidth=640\n[Options]\nDiscoveryAddress=10.1.2.255\nSoundVolume=2\nDiscoveryPort=9100\n");
  Ini before("WR.ini");
  options::Load(before);
  ASSERT_TRUE(options::Set("MusicVolume", "9"));
  ASSERT_TRUE(options::Save("WR.ini"));
  Ini after("WR.ini");
  const auto& section = after.Sections.at("Options");
  EXPECT_EQ(section.at("DiscoveryAddress"), "10.1.2.255");
  EXPECT_EQ(section.at("DiscoveryPort"), "9100");
  EXPECT_EQ(section.at("SoundVolume"), "2");
  EXPECT_EQ(section.at("MusicVolume"), "9");
  std::string text = Read("WR.ini");
  // The first and the last place found are the same only if the section stands there once; at()
  // above has already thrown if it is missing.
  EXPECT_EQ(text.find("[Options]"), text.rfind("[Options]")) << text;
}

// A WR.ini that is a symbolic link (into a folder of settings kept
// elsewhere) stays a link: the file it leads to is replaced, whole, in its
// own folder, and keeps its permissions.
TEST_F(OptionsFile, SavingThroughALinkReplacesTheFileItLeadsTo) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> links;  // name, what it leads to
    const char* target;
  };
  // In the chain, WR.ini leads to conf/hop.ini, whose "real.ini" counts from conf and so means
  // conf/real.ini. Read from the working folder it would name a file beside WR.ini.
  const Case cases[] = {
      {"a relative link", {{"WR.ini", "conf/real.ini"}}, "conf/real.ini"},
      {"an absolute link", {{"WR.ini", (fs::current_path() / "conf/real.ini").string()}}, "conf/real.ini"},
      {"a chain of two, each relative to its own folder", {{"WR.ini", "conf/hop.ini"}, {"conf/hop.ini", "real.ini"}},
       "conf/real.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("conf");
    // Removes the link itself, not what it leads to.
    fs::remove("WR.ini");
    Put("conf/real.ini", kOldFile);
    // Narrower than a new file usually gets, so a replacement made with default permissions would
    // be noticed below.
    fs::permissions("conf/real.ini", fs::perms::owner_read | fs::perms::owner_write);
    // The target comes first in this call, the reverse of the order in the pair.
    for (const auto& [name, to] : c.links) fs::create_symlink(to, name);
    ASSERT_TRUE(options::Set("SoundVolume", "7"));
    std::string why;
    ASSERT_TRUE(options::Save("WR.ini", &why)) << why;
    for (const auto& [name, to] : c.links) EXPECT_TRUE(fs::is_symlink(name)) << name << " is still a link";
    EXPECT_NE(Read(c.target).find("\r\nSoundVolume=7\r\n"), std::string::npos) << Read(c.target);
    // rfind from position 0 can only match at the very start, so this asks whether the file begins
    // with the old text.
    EXPECT_EQ(Read(c.target).rfind(kOldFile, 0), 0u) << "whole, with Global as it was";
    EXPECT_EQ(fs::status(c.target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    std::vector<std::string> names;
    // Searches the link's folder and the target's, so a temporary file left in either is found.
    for (const auto& e : fs::recursive_directory_iterator(".")) names.push_back(e.path().filename().string());
    for (const std::string& n : names) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
    options::Reset();
  }
}

// The game reads a WR.ini of up to 1 MB; a save that would pass that is
// refused, and the file it would have spoiled stays as it was.
TEST_F(OptionsFile, ASaveThatWouldGrowPastWhatTheGameReadsIsRefused) {
  // The filler brings the text to 60 bytes below the limit and the line end adds 2, which leaves
  // 58 bytes: the file itself loads, but the added section does not fit.
  const size_t limit = files::kSettings.bytes;
  const std::string head = kOldFile + "; ";
  // Loads now, and a save adds the section Options (about 100 bytes).
  const std::string full = head + std::string(limit - 60 - head.size(), 'x') + "\r\n";
  Put("WR.ini", full);
  ASSERT_NO_THROW(Ini("WR.ini"));
  std::string why;
  EXPECT_FALSE(options::Save("WR.ini", &why));
  EXPECT_EQ(why, "it would grow past the 1 MB the game reads");
  // The size has to be checked before the file is touched; a refusal halfway through writing would
  // show here.
  EXPECT_EQ(Read("WR.ini"), full);
  ASSERT_NO_THROW(Ini("WR.ini")) << "the next start still reads it";
}

TEST_F(OptionsFile, ABadValueFallsBackToItsDefaultWithOneLine) {
  struct Case {
    const char* key;
    const char* bad;
  };
  // Above the range, below it, a number that is not among the choices, wrong case, a word for a 0
  // or 1 switch, and a leading space: a value must match one of the table's texts exactly.
  const Case cases[] = {{"SoundVolume", "11"}, {"MusicVolume", "-1"}, {"FrameCap", "75"},
                        {"Difficulty", "normal"}, {"ShowFps", "yes"}, {"FrameCap", " 60"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.bad);
    // In the MusicVolume case the key appears twice, 4 and then -1. The later line wins, so the
    // default is expected there and the check for 4 at the end is left out.
    Put("WR.ini", kOldFile + "[Options]\r\nMusicVolume=4\r\n" + c.key + "=" + c.bad + "\r\n");
    Ini ini("WR.ini");
    // Captures only what Load prints, so the count of line ends is the number of complaints.
    testing::internal::CaptureStderr();
    options::Load(ini);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(c.key), std::string::npos) << err;
    const options::Option& o = options::Table()[static_cast<size_t>(options::Find(c.key))];
    EXPECT_EQ(options::Text(c.key), o.Values[static_cast<size_t>(o.Default)]);
    if (std::string(c.key) != "MusicVolume") {
      EXPECT_EQ(options::Number("MusicVolume"), 4) << "the good ones stay";
    }
  }
}

class OptionsScreen : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Put("WR.ini", kOldFile);
    options::FileName() = "WR.ini";
  }
  // Apply follows Reset so that the defaults also reach the parts that hold a setting of their
  // own, such as the render scale. Clear ends a pause that a failed test may have left on.
  void TearDown() override {
    options::Reset();
    options::Apply();
    options::FileName() = "WR.ini";
    play_pause::Clear();
    ShellTest::TearDown();
  }
};

TEST_F(OptionsScreen, VolumesAreHeardAtOnceAndSavedOnTheWayBack) {
  // SDL numbers the letter keys by their ASCII codes: 111 is o, and 112 in the next test is p.
  constexpr int kO = 111;
  Tap(kO);
  ASSERT_EQ(Actor::M->Mode, world::GAME_OPTIONS);
  Tap(key::Right);  // sound volume 5 -> 6
  // A volume of -1 only asks. For channel -1 the mixer answers with the average over all channels,
  // which equals the expected value when they are all set alike.
  EXPECT_EQ(Mix_Volume(-1, -1), sound_volume::MixerVolume(6));
  Tap(key::Down);
  // Volumes run from 0 to 10, so at most ten taps reach the bottom from any start and the rest
  // must change nothing.
  for (int i = 0; i < 12; i++) Tap(key::Left);  // music volume down to 0, and no further
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_EQ(options::Number("MusicVolume"), 0);
  // Escape is also what saves: the file is read only after it.
  Tap(key::Escape);
  EXPECT_EQ(Actor::M->Mode, world::GAME_TITLE) << "Escape goes back";
  EXPECT_FALSE(Actor::M->bQuit) << "and does not quit";
  std::string text;
  ASSERT_TRUE(files::ReadWhole("WR.ini", &text));
  EXPECT_NE(text.find("SoundVolume=6\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("MusicVolume=0\r\n"), std::string::npos) << text;
}

TEST_F(OptionsScreen, PauseKeyPausesSinglePlayOnly) {
  constexpr int kP = 112;
  Mother* m = Actor::M;
  // The mode is set directly, without going through the menus. Music is started so that there is
  // something to hold.
  m->Mode = world::GAME_PLAY;
  m->NetPlay = 0;
  m->PlayMusic(test_::kSingleMusic);
  ASSERT_TRUE(m->bPlayingMusic());
  Tap(kP);
  EXPECT_TRUE(play_pause::Paused());
  // The pause shows in three places, play_pause, the Mother's bHeld and the mixer, and the second
  // P must release all of them.
  EXPECT_TRUE(m->bHeld);
  EXPECT_EQ(Mix_PausedMusic(), 1) << "the music holds";
  Tap(kP);
  EXPECT_FALSE(play_pause::Paused());
  EXPECT_FALSE(m->bHeld);
  EXPECT_EQ(Mix_PausedMusic(), 0);

  m->NetPlay = 1;  // the other side keeps playing
  Tap(kP);
  EXPECT_FALSE(play_pause::Paused());
  EXPECT_FALSE(m->bHeld);
  m->NetPlay = 0;
}

}  // namespace
