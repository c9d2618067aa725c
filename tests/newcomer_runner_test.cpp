// What a new player meets, end to end through the headless runner: the hint
// line of each screen (from the overlay's texts), Return and the keypad's
// Enter choosing, the F1 keys panel, the pause of single play, and a tap
// that falls between two frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/net_fixture.h"
#include "tests/runner_fixture.h"

namespace {

// Tests here write a key script, run the game for a fixed number of frames and read its JSON lines
// back. A script entry is a frame number, "down" or "up", and a key. Frames count from 0 and line
// N of a trace belongs to frame N, so a test that looks at frame N must run at least N + 1 frames.
class NewcomerRunnerTest : public GameDirTest {
 protected:
  // Every frame's overlay texts.
  static std::vector<std::vector<std::string>> Texts(const std::string& file) {
    // A frame that draws no text still gets its empty list; skipping it would shift the numbers of
    // the frames after it.
    std::vector<std::vector<std::string>> frames;
    for (const json::Value& line : Trace(file)) {
      std::vector<std::string> texts;
      for (const json::Value& t : line["texts"].items) texts.push_back(t.str);
      frames.push_back(texts);
    }
    return frames;
  }
  // Compares whole strings, case included: "KEYS" is not found in the title's hint, though that
  // has "F1 keys" in it.
  static bool Has(const std::vector<std::string>& texts, const std::string& s) {
    return std::find(texts.begin(), texts.end(), s) != texts.end();
  }
};

TEST_F(NewcomerRunnerTest, EachScreenNamesItsKeysAtTheFoot) {
  struct Case {
    const char* screen;
    std::vector<std::string> keys;
    const char* args;
    // The frame whose texts are checked; it also sets how long the run is.
    int frame;
    const char* hint;  // empty: no hint line at all
  };
  const Case cases[] = {
      {"title", {}, "", 5, "Up/Down choose  Z select  O options  F1 keys  Esc quit"},
      {"turntable", {"5 down z", "6 up z"}, "", 40, "Left/Right turn  Z start  C flames  Esc back"},
      {"network menu", {"5 down down", "6 up down", "8 down z", "9 up z"}, "", 20,
       "Left/Right host or client  Z choose  X back"},
      {"client's address", {"5 down down", "6 up down", "8 down z", "9 up z", "12 down right", "13 up right",
                            "15 down z", "16 up z"}, "", 25, "Left/Right part  0-9 type  Z call  X back"},
      {"options", {"5 down o", "6 up o"}, "", 10, "Up/Down choose  Left/Right change  Esc back"},
      {"the first seconds of a match", {}, "--stage stage01.stg", 60,
       "Arrows drive  Z fire  X trap  C boost  P pause"},
      {"a match after its first seconds", {}, "--stage stage01.stg", 600, ""},
      {"paused", {"100 down p", "101 up p"}, "--stage stage01.stg", 110, "P resume  Esc give up"},
  };
  // Looked for only when a case has an empty hint, where none of them may show. They must match
  // the wording in the cases above: after a change made only there, the absence check would pass
  // without testing anything.
  const std::vector<std::string> every = {"Up/Down choose  Z select  O options  F1 keys  Esc quit",
                                          "Left/Right turn  Z start  C flames  Esc back",
                                          "Arrows drive  Z fire  X trap  C boost  P pause"};
  // Discovery on a port of its own: a host of another test on this machine
  // would otherwise be listed, and the address screen names keys for it.
  std::string defaults;
  ASSERT_TRUE(files::ReadWhole("default.ini", &defaults));
  // One file serves all the cases, since only the keys and arguments differ between runs. The port
  // is a datagram one, as discovery uses.
  Put("WR.ini", defaults + "\n[Options]\nDiscoveryPort=" + std::to_string(nettest::FreePort(SOCK_DGRAM)) + "\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    Keys("k.keys", c.keys);
    // The run ends right after the frame of interest: for frame 40 it asks for 41 frames, and the
    // last line has index 40.
    Run run = Runner(std::string("--seed 1 --size 160x120 --frames ") + std::to_string(c.frame + 1) +
                     " --keys k.keys --texts t.jsonl " + c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    auto frames = Texts("t.jsonl");
    // Fatal, because the next line indexes the list without a check.
    ASSERT_EQ(frames.size(), static_cast<size_t>(c.frame + 1));
    const auto& texts = frames[static_cast<size_t>(c.frame)];
    if (*c.hint) {
      EXPECT_TRUE(Has(texts, c.hint)) << testing::PrintToString(texts);
    } else {
      for (const std::string& hint : every) EXPECT_FALSE(Has(texts, hint)) << hint;
    }
  }
}

TEST_F(NewcomerRunnerTest, TheTurntableSaysHowToUnlockMoreVehicles) {
  Keys("k.keys", {"5 down return", "6 up return"});
  Run run = Runner("--seed 1 --size 160x120 --frames 40 --keys k.keys --texts t.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  // Frame 39 is the last of the 40, well after Return at frame 5 has opened the turntable.
  EXPECT_TRUE(Has(Texts("t.jsonl")[39], "Clear every stage to unlock more vehicles"));
}

TEST_F(NewcomerRunnerTest, ReturnKeypadEnterAndPauseChooseOnTheTitle) {
  // A key can be given by name or by number; 271 and 19 are SDL's numbers for the keypad's Enter
  // and for Pause.
  for (const char* key : {"return", "271", "19"}) {
    SCOPED_TRACE(key);
    Keys("k.keys", {std::string("5 down ") + key, std::string("6 up ") + key});
    Run run = Runner("--seed 1 --size 160x120 --frames 10 --keys k.keys --trace t.jsonl");
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = Trace("t.jsonl");
    EXPECT_EQ(lines[4]["mode"].num, 1);
    EXPECT_EQ(lines[5]["mode"].num, 2) << "START chosen: the selection screen";
  }
}

TEST_F(NewcomerRunnerTest, F1ShowsTheKeysPanelUntilAKeyIsPressed) {
  Keys("k.keys", {"5 down f1", "6 up f1", "20 down z", "21 up z", "30 down z", "31 up z"});
  Run run = Runner("--seed 1 --size 160x120 --frames 40 --keys k.keys --trace t.jsonl --texts x.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  auto lines = Trace("t.jsonl");
  auto texts = Texts("x.jsonl");
  EXPECT_FALSE(Has(texts[4], "KEYS"));
  // The first, a middle and the last frame before Z at 20. F1 is released at 6, so the panel must
  // stay without the key being held.
  for (int f : {5, 12, 19}) {
    EXPECT_TRUE(Has(texts[f], "KEYS")) << f;
    EXPECT_TRUE(Has(texts[f], "GAMEPAD")) << f;
  }
  EXPECT_FALSE(Has(texts[20], "KEYS")) << "a key closes it";
  // Without the panel this Z would have chosen START, and the mode would be 2 by now.
  EXPECT_EQ(lines[25]["mode"].num, 1) << "the key that closed the panel did nothing else";
  EXPECT_EQ(lines[30]["mode"].num, 2) << "the next Z chooses";
}

// Up goes down at frame 30 and is never released, so the player is driving both before and after
// the pause.
TEST_F(NewcomerRunnerTest, PauseHoldsTheWorldThenItGoesOnWhereItWas) {
  // P at frame 100, P again 200 frames (3.2 s) later; Escape while paused gives up.
  Keys("k.keys", {"30 down up", "100 down p", "101 up p", "300 down p", "301 up p"});
  Run run = Runner("--seed 3 --size 160x120 --frames 420 --stage stage01.stg --keys k.keys --trace t.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  auto lines = Trace("t.jsonl");
  ASSERT_EQ(lines.size(), 420u);
  // The reference is the frame after the press. The loop compares it with frames 102 to 299, the
  // last one before the second P.
  const json::Value& held = lines[101];
  ASSERT_GT(held["units"].size(), 1u);
  for (int f = 102; f < 300; f++) {
    SCOPED_TRACE(f);
    EXPECT_EQ(lines[f]["time"].num, held["time"].num) << "no time passes";
    ASSERT_EQ(lines[f]["units"].size(), held["units"].size());
    for (size_t u = 0; u < held["units"].size(); u++)
      for (const char* k : {"x", "y", "z", "yaw", "speed", "life"})
        EXPECT_EQ(lines[f]["units"][u][k].num, held["units"][u][k].num) << k;
    EXPECT_EQ(lines[f]["count"]["actors"].num, held["count"]["actors"].num);
  }
  EXPECT_GT(lines[90]["time"].num, lines[60]["time"].num) << "time passed before the pause";
  EXPECT_GT(lines[330]["time"].num, held["time"].num) << "it goes on after";
  // A frame is 16 ms, so the 30 frames since the second P make about 0.48 s, under the 0.6
  // allowed. Time taken from the clock would also count the 3.2 s of the pause.
  EXPECT_LT(lines[330]["time"].num, held["time"].num + 0.6) << "from where it was, not from the clock";
  bool moved = false;
  for (size_t u = 0; u < held["units"].size(); u++)
    moved = moved || lines[400]["units"][u]["z"].num != held["units"][u]["z"].num ||
            lines[400]["units"][u]["x"].num != held["units"][u]["x"].num;
  EXPECT_TRUE(moved);

  // A second run, because giving up ends the match. Pausing alone leaves the mode at 0, so the
  // change to 1 at frame 150 comes from Escape.
  Keys("e.keys", {"100 down p", "101 up p", "150 down escape", "151 up escape"});
  run = Runner("--seed 3 --size 160x120 --frames 160 --stage stage01.stg --keys e.keys --trace e.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  lines = Trace("e.jsonl");
  EXPECT_EQ(lines[149]["mode"].num, 0);
  EXPECT_EQ(lines[150]["mode"].num, 1) << "Escape while paused gives up";
}

// Both events fall in frame 3, so a game that only looked at which keys are held once a frame
// would miss the tap. The cursor would then stay on START and Z would lead to mode 2, not 3.
TEST_F(NewcomerRunnerTest, ATapBetweenTwoFramesMovesTheTitleCursor) {
  // Down goes down and up again before frame 3 runs; Z then opens what the cursor is on.
  Keys("k.keys", {"3 down down", "3 up down", "10 down z", "11 up z"});
  Run run = Runner("--seed 1 --size 160x120 --frames 14 --keys k.keys --trace t.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(Trace("t.jsonl")[10]["mode"].num, 3) << "the network menu, one below START";
}

}  // namespace
