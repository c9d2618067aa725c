// Keys the player changes: their round trip through WR.ini's section
// Controls (bad names and shared keys falling back to the defaults), the
// controls screen refusing a key another action has and Escape keeping the
// old one, and end to end through the runner: a key changed on the screen
// drives the vehicle in the next start, the old one no longer does, and the
// match's hint line names the new key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "battle/controls.h"
#include "platform/files.h"
#include "platform/key_names.h"
#include "shell/screens/controls_screen.h"
#include "shell/settings/ini.h"
#include "shell/settings/options.h"
#include "tests/runner_fixture.h"
#include "tests/shell_fixture.h"

namespace {

namespace key = platform::key;

constexpr int kFire = 4, kLeft = 2, kUp = 0;

class KeysFile : public TempDirTest {
 protected:
  void TearDown() override {
    controls::ResetKeys();
    options::Reset();
    options::FileName() = "WR.ini";
    TempDirTest::TearDown();
  }
};

TEST_F(KeysFile, ChangedKeysReadBackAndGlobalStaysAsItWas) {
  const std::string global = "[Global]\nWidth=800\nFullScreen=0\n";
  Put("WR.ini", global + "[Controls]\nP1Fire=Z\nPadLayout=mine\n");
  controls::Bind(1, kFire, key::Space);
  controls::Bind(2, kLeft, key::Pad0 + 4);
  controls::Bind(1, kUp, 'i');
  ASSERT_TRUE(options::Save("WR.ini"));
  ASSERT_TRUE(options::Save("WR.ini"));
  std::string text;
  ASSERT_TRUE(files::ReadWhole("WR.ini", &text));
  EXPECT_EQ(text.rfind(global, 0), 0u) << text;
  EXPECT_EQ(text.find("[Controls]"), text.rfind("[Controls]")) << "one section: " << text;
  EXPECT_NE(text.find("P1Fire=Space\n"), std::string::npos) << text;
  EXPECT_NE(text.find("P2Left=Pad 4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("PadLayout=mine\n"), std::string::npos) << "a line the game does not write is kept";

  controls::ResetKeys();
  Ini ini("WR.ini");
  options::Load(ini);
  EXPECT_EQ(controls::KeysOf(1).Fire, key::Space);
  EXPECT_EQ(controls::KeysOf(1).Forward, 'i');
  EXPECT_EQ(controls::KeysOf(2).Left, key::Pad0 + 4);
  EXPECT_EQ(controls::KeysOf(2).Fire, key::F) << "an action the player left alone";
}

TEST_F(KeysFile, ABadOrSharedKeyFallsBackToTheDefaultsWithOneLine) {
  struct Case {
    const char* section;
    int p1Fire, p1Up;  // after loading
    int lines;         // on standard error
  };
  const Case cases[] = {
      {"P1Fire=Space\nP1Up=Banana\n", key::Space, key::Up, 1},  // that key only
      {"P1Fire=\nP1Up=i\n", key::Z, 'i', 1},
      {"P1Fire=space\nP1Up=I\n", key::Space, 'i', 0},       // names in either case
      {"P1Fire=X\nP1Up=i\n", key::Z, key::Up, 1},          // X is player 1's trap: all defaults
      {"P1Fire=F\nP2Fire=Space\n", key::F, key::Up, 0},  // player 2's moved away: fine
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    Put("WR.ini", std::string("[Global]\nWidth=640\n[Controls]\n") + c.section);
    Ini ini("WR.ini");
    testing::internal::CaptureStderr();
    options::Load(ini);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(controls::KeysOf(1).Fire, c.p1Fire);
    EXPECT_EQ(controls::KeysOf(1).Forward, c.p1Up);
    EXPECT_EQ(static_cast<int>(std::count(err.begin(), err.end(), '\n')), c.lines) << err;
    if (c.lines) {
      EXPECT_NE(err.find("WR.ini"), std::string::npos) << err;
    }
  }
}

TEST(KeyNames, EveryKeyReadsBackFromItsName) {
  for (int k = 1; k < platform::kKeyCount; k++) {
    int back = 0;
    ASSERT_TRUE(key::FromName(key::Name(k), &back)) << k << " " << key::Name(k);
    EXPECT_EQ(back, k) << key::Name(k);
  }
  EXPECT_EQ(key::Name(key::Up), "Up");
  EXPECT_EQ(key::Name('z'), "Z");
  EXPECT_EQ(key::Name(key::Pad0 + 3), "Pad 3");
  int none = 0;
  EXPECT_FALSE(key::FromName("Banana", &none));
}

class ControlsScreen : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Put("WR.ini", "[Global]\nWidth=640\n");
    options::FileName() = "WR.ini";
  }
  void TearDown() override {
    controls::ResetKeys();
    options::FileName() = "WR.ini";
    ShellTest::TearDown();
  }
  // From the title to player 1's fire on the controls screen.
  void ToFire() {
    Tap('o');
    for (size_t i = 0; i < options::Table().size(); i++) Tap(key::Down);
    Tap(key::Z);
    ASSERT_EQ(Actor::M->Mode, world::GAME_CONTROLS);
    for (int i = 0; i < kFire; i++) Tap(key::Down);
  }
};

TEST_F(ControlsScreen, AKeyAnotherActionHasIsRefusedAndEscapeKeepsTheOld) {
  ToFire();
  Tap(key::Return);
  ASSERT_TRUE(controls_screen::Waiting());
  Tap(key::F);  // player 2's fire
  EXPECT_TRUE(controls_screen::Waiting()) << "still waiting";
  EXPECT_EQ(controls::KeysOf(1).Fire, key::Z);
  EXPECT_NE(controls_screen::Note().find("F is player 2 fire"), std::string::npos) << controls_screen::Note();
  Tap(key::P);
  EXPECT_EQ(controls::KeysOf(1).Fire, key::Z) << "P pauses";
  Tap(key::Escape);
  EXPECT_FALSE(controls_screen::Waiting());
  EXPECT_EQ(controls::KeysOf(1).Fire, key::Z);
  EXPECT_EQ(Actor::M->Mode, world::GAME_CONTROLS) << "Escape while waiting does not leave";

  Tap(key::Z);
  Tap(key::Space);
  EXPECT_FALSE(controls_screen::Waiting());
  EXPECT_EQ(controls::KeysOf(1).Fire, key::Space);
  Tap(key::Right);
  Tap(key::Z);
  Tap(key::Z);  // player 1 no longer has Z: player 2 may take it
  EXPECT_EQ(controls::KeysOf(2).Fire, key::Z);
  Tap(key::Escape);
  EXPECT_EQ(Actor::M->Mode, world::GAME_OPTIONS);
  std::string text;
  ASSERT_TRUE(files::ReadWhole("WR.ini", &text));
  EXPECT_NE(text.find("P1Fire=Space"), std::string::npos) << text;
  EXPECT_NE(text.find("P2Fire=Z"), std::string::npos) << text;
}

class ControlsRunnerTest : public GameDirTest {
 protected:
  // How far the player's vehicle went between two frames of a trace.
  static float Driven(const std::string& file, size_t from, size_t to) {
    auto lines = Trace(file);
    EXPECT_GT(lines.size(), to);
    if (lines.size() <= to) return 0;
    auto where = [&](size_t f, float* x, float* z) {
      for (const auto& u : lines[f]["units"].items)
        if (u["class"].str == "myunit") {
          *x = static_cast<float>(u["x"].num);
          *z = static_cast<float>(u["z"].num);
        }
    };
    float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
    where(from, &x0, &z0);
    where(to, &x1, &z1);
    return std::hypot(x1 - x0, z1 - z0);
  }
};

TEST_F(ControlsRunnerTest, AKeyChangedOnTheScreenDrivesTheVehicleAndTheOldOneNoLonger) {
  // Title, O, down to Keys, Z, Z on drive up, I, Escape, Escape: saved.
  std::vector<std::string> taps = {"o"};
  taps.insert(taps.end(), options::Table().size(), "down");
  taps.insert(taps.end(), {"z", "z", "i", "escape", "escape"});
  Keys("k.keys", KeyTaps(taps));
  int f = 5 + 3 * static_cast<int>(taps.size());  // the frame after the last tap's gap
  Run run = Runner("--seed 1 --size 160x120 --frames " + std::to_string(f + 2) + " --keys k.keys");
  ASSERT_EQ(run.status, 0) << run.err;
  std::string ini;
  ASSERT_TRUE(files::ReadWhole("WR.ini", &ini));
  ASSERT_NE(ini.find("P1Up=I"), std::string::npos) << ini;

  struct Held {
    const char* key;
    bool moves;
  };
  for (Held h : {Held{"i", true}, Held{"up", false}}) {
    SCOPED_TRACE(h.key);
    Keys("k.keys", {std::string("40 down ") + h.key, std::string("160 up ") + h.key});
    run = Runner("--seed 1 --size 160x120 --frames 161 --stage stage01.stg --keys k.keys --trace t.jsonl"
                 " --texts x.jsonl");
    ASSERT_EQ(run.status, 0) << run.err;
    float driven = Driven("t.jsonl", 40, 160);
    if (h.moves)
      EXPECT_GT(driven, 100) << "the new key drives";
    else
      EXPECT_LT(driven, 5) << "the old key no longer does";
    EXPECT_TRUE(Has(Texts("x.jsonl")[60], "I Down Left Right drive  Z fire  X trap  C boost  P pause"))
        << testing::PrintToString(Texts("x.jsonl")[60]);
  }
}

}  // namespace
