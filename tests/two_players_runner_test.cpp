// Two players on one machine, end to end through the headless runner: each
// player's keys drive only that player's vehicle, Together's stage won with
// one player destroyed (both halves then follow the survivor, and both come
// back on the next stage with their carry-over), Versus counted to three
// wins and the title after, each half's picture showing its own player's
// vehicle in front, the pause holding both, the keys named for both, and
// the way from the title through the two turntables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tests/runner_fixture.h"

namespace {

class TwoPlayersTest : public GameDirTest {
 protected:
  static constexpr const char* kTwo = "--seed 1 --size 160x120 --players 2 ";

  // Player p's vehicle in a trace line, or a Bad value.
  static const json::Value& Vehicle(const json::Value& line, int p) {
    for (const json::Value& u : line["units"].items)
      if (u["class"].str == "myunit" && u["player"].num == p) return u;
    return json::Value::BadValue();
  }
  static int Drivers(const json::Value& line) {
    int n = 0;
    for (const json::Value& u : line["units"].items) n += u["class"].str == "enemyunit";
    return n;
  }
  static double Moved(const json::Value& from, const json::Value& to) {
    return std::hypot(to["x"].num - from["x"].num, to["z"].num - from["z"].num);
  }
  static bool Has(const json::Value& texts, const std::string& s) {
    for (const json::Value& t : texts["texts"].items)
      if (t.str == s) return true;
    return false;
  }
};

TEST_F(TwoPlayersTest, EachPlayersKeysDriveOnlyThatPlayersVehicle) {
  struct Case {
    const char* held;
    std::vector<std::string> keys;
    bool moves1, moves2;
  } cases[] = {
      {"nothing", {}, false, false},
      {"Up", {"70 down up"}, true, false},
      {"W", {"70 down w"}, false, true},
      {"Up and W", {"70 down up", "70 down w"}, true, true},
      {"Down", {"70 down down"}, true, false},
      {"S", {"70 down s"}, false, true},
      // Steering, fire and traps alone move nobody; each boost dashes its own vehicle.
      {"Left, Right, Z, X, A, D, F, G",
       {"70 down left", "70 down right", "70 down z", "70 down x", "70 down a", "70 down d", "70 down f",
        "70 down g"},
       false, false},
      {"C", {"70 down c"}, true, false},
      {"H", {"70 down h"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.held);
    Keys("k.keys", c.keys);
    Run run = Runner(std::string(kTwo) + "--frames 160 --keys k.keys --trace t.jsonl");
    ASSERT_EQ(run.status, 0) << run.err;
    auto trace = Trace("t.jsonl");
    ASSERT_EQ(trace.size(), 160u);
    const json::Value &start = trace[69], &end = trace[159];
    for (int p = 1; p <= 2; p++) {
      ASSERT_TRUE(Vehicle(end, p).Ok()) << "player " << p;
      EXPECT_EQ(Vehicle(end, p)["team"].num, 0);
      bool moved = Moved(Vehicle(start, p), Vehicle(end, p)) > 20;
      EXPECT_EQ(moved, p == 1 ? c.moves1 : c.moves2) << "player " << p;
    }
  }
  // Steering turns only the player whose key it is (a vehicle turns as it drives).
  Keys("k.keys", {"70 down up", "70 down w", "100 down left", "100 down d"});
  Run run = Runner(std::string(kTwo) + "--frames 160 --keys k.keys --trace t.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  auto trace = Trace("t.jsonl");
  // Headings are kept in one turn, 0 to 65536.
  auto turned = [&](int p) {
    double d = std::fmod(Vehicle(trace[159], p)["yaw"].num - Vehicle(trace[99], p)["yaw"].num + 65536 * 1.5, 65536);
    return d - 32768;
  };
  double turned1 = turned(1), turned2 = turned(2);
  EXPECT_GT(turned1, 1000) << "Left turns player 1 left";
  EXPECT_LT(turned2, -1000) << "D turns player 2 right";
}

TEST_F(TwoPlayersTest, TogetherAStageWonWithOnePlayerDestroyedBringsBothBack) {
  Run run = Runner(std::string(kTwo) + "--mode together --frames 700 --wreck-at 150:2,300:drivers --trace t.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  auto trace = Trace("t.jsonl");
  ASSERT_EQ(trace.size(), 700u);
  // Both on stage 1, side by side, each half on its own player.
  const json::Value& first = trace[100];
  EXPECT_EQ(first["stage"].num, 1);
  EXPECT_LT(Moved(Vehicle(first, 1), Vehicle(first, 2)), 200);
  EXPECT_EQ(first["watch"][0].num, 1);
  EXPECT_EQ(first["watch"][1].num, 2);
  // Player 2's wreck leaves; the stage goes on, and player 2's half watches player 1.
  size_t gone = 0;
  for (size_t f = 150; f < 300 && !gone; f++)
    if (!Vehicle(trace[f], 2).Ok()) gone = f;
  ASSERT_GT(gone, 0u) << "player 2's wreck never left";
  const json::Value& watching = trace[gone + 5];
  EXPECT_EQ(watching["outcome"].num, 0) << "one player left: the stage goes on";
  EXPECT_EQ(watching["watch"][0].num, 1);
  EXPECT_EQ(watching["watch"][1].num, 1);
  // The drivers gone: won, then stage 2 with both players.
  size_t won = 0, next = 0;
  for (size_t f = 300; f < trace.size() && !next; f++) {
    if (!won && trace[f]["outcome"].num == 1) won = f;
    if (won && trace[f]["stage"].num == 2 && Vehicle(trace[f], 1).Ok() && Vehicle(trace[f], 1)["life"].num > 0)
      next = f;
  }
  ASSERT_GT(won, 0u) << "the stage was never won";
  ASSERT_GT(next, 0u) << "stage 2 never began";
  double carried = Vehicle(trace[won], 1)["life"].num;
  int traps = static_cast<int>(Vehicle(trace[won], 1)["traps"].num);
  const json::Value& p1 = Vehicle(trace[next], 1);
  const json::Value& p2 = Vehicle(trace[next], 2);
  ASSERT_TRUE(p2.Ok()) << "player 2 comes back";
  // Row 0 has 100 strength, row 1 90; ten traps each.
  EXPECT_EQ(p1["life"].num, 100 + carried) << "the survivor carries its life";
  EXPECT_EQ(p1["traps"].num, 10 + traps + 3);
  EXPECT_EQ(p2["life"].num, 90) << "what player 2 carried into stage 1: nothing";
  EXPECT_EQ(p2["traps"].num, 10);
  EXPECT_EQ(trace[next]["watch"][1].num, 2);
  EXPECT_EQ(Drivers(trace[next]), 2) << "stage 2's computer drivers";
}

TEST_F(TwoPlayersTest, TogetherTheNextStageStartsPlayer2BesidePlayer1) {
  // Stage 1 starts player 1 at z -2000, stage 2 at z -2400: player 2 comes
  // in beside the new place, not beside the old vehicle on its way out.
  Run run = Runner(std::string(kTwo) + "--mode together --frames 500 --wreck-at 200:drivers --trace t.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  auto trace = Trace("t.jsonl");
  size_t next = 0;
  for (size_t f = 200; f < trace.size() && !next; f++)
    if (trace[f]["stage"].num == 2) next = f;
  ASSERT_GT(next, 0u) << "stage 2 never began";
  const json::Value& p1 = Vehicle(trace[next], 1);
  const json::Value& p2 = Vehicle(trace[next], 2);
  ASSERT_TRUE(p1.Ok() && p2.Ok());
  EXPECT_LT(Moved(p1, p2), 200);
  EXPECT_EQ(p1["z"].num, p2["z"].num) << "side by side, facing the same way";
}

TEST_F(TwoPlayersTest, TogetherTheLastStageWonLeadsToTheEndingOnTheWholeScreen) {
  // Player 1 destroyed, then the drivers: the survivor clears the last stage.
  Run run = Runner(std::string(kTwo) + "--stage stage04.stg --frames 500 --wreck-at 100:1,200:drivers --trace t.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  auto trace = Trace("t.jsonl");
  ASSERT_EQ(trace.size(), 500u);
  EXPECT_EQ(trace[250]["watch"][0].num, 2) << "player 1's half follows player 2";
  const json::Value& last = trace.back();
  EXPECT_EQ(last["mode"].num, 4) << "the ending";
  EXPECT_FALSE(last.Has("watch")) << "the ending has the screen whole";
  EXPECT_TRUE(files::IsRegularFile("wr.dat")) << "the ending unlocks as in single play";
}

TEST_F(TwoPlayersTest, VersusCountsRoundsToThreeWinsThenGoesToTheTitle) {
  // Player 2 loses rounds one and three, player 1 round two.
  Run run = Runner(std::string(kTwo) + "--mode versus --vehicle 3 --frames 1800 "
                                       "--wreck-at 100:2,600:1,1100:2,1500:2 --trace t.jsonl --texts x.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  auto trace = Trace("t.jsonl");
  auto texts = Trace("x.jsonl");
  ASSERT_EQ(trace.size(), 1800u);
  const json::Value& start = trace[50];
  EXPECT_EQ(Drivers(start), 0) << "no computer drivers";
  EXPECT_EQ(Vehicle(start, 1)["team"].num, 0);
  EXPECT_EQ(Vehicle(start, 2)["team"].num, 1);
  EXPECT_EQ(Vehicle(start, 1)["row"].num, 3);
  EXPECT_TRUE(Has(texts[50], "P1  0 - 0  P2"));
  // The score as it stands, in both halves, after each round.
  std::vector<std::string> scores;
  for (const json::Value& t : texts)
    for (const json::Value& s : t["texts"].items)
      if (s.str.rfind("P1  ", 0) == 0 && (scores.empty() || scores.back() != s.str)) scores.push_back(s.str);
  for (size_t f : {50, 800}) {
    const auto& items = texts[f]["texts"].items;
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const json::Value& o) { return o.str.rfind("P1  ", 0) == 0; }),
              2)
        << "each half shows the score, frame " << f;
  }
  EXPECT_EQ(scores, (std::vector<std::string>{"P1  0 - 0  P2", "P1  1 - 0  P2", "P1  1 - 1  P2", "P1  2 - 1  P2",
                                              "P1  3 - 1  P2"}));
  // After the third win: the title, the screen whole again (no watch field).
  const json::Value& last = trace.back();
  EXPECT_EQ(last["mode"].num, 1);
  EXPECT_FALSE(last.Has("watch"));
  EXPECT_EQ(last["units"].size(), 0u);
}

// The bright red body of row 0's vehicle, counted in each half where the
// half's camera holds its own vehicle.
TEST_F(TwoPlayersTest, EachHalfShowsItsOwnPlayersVehicleInFront) {
  struct Case {
    int row1, row2;
    bool redTop, redBottom;
  } cases[] = {{0, 1, true, false}, {1, 0, false, true}};
  Keys("k.keys", {"70 down up", "70 down w", "100 down left", "100 down d", "140 up left", "140 up d"});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rows " << c.row1 << " and " << c.row2);
    std::filesystem::remove_all("ss");
    Run run = Runner("--seed 1 --size 320x240 --players 2 --frames 302 --keys k.keys --shot-at 300 --vehicle " +
                     std::to_string(c.row1) + " --vehicle2 " + std::to_string(c.row2));
    ASSERT_EQ(run.status, 0) << run.err;
    std::string bmp;
    ASSERT_TRUE(files::ReadWhole("ss/shot0001.bmp", &bmp));
    ASSERT_GE(bmp.size(), 54u + 320 * 240 * 3);
    auto red = [&](int y0) {
      int n = 0;
      for (int y = y0; y < y0 + 40; y++)
        for (int x = 140; x < 185; x++) {
          const auto* p = reinterpret_cast<const uint8_t*>(bmp.data()) + 54 + y * 960 + x * 3;  // B, G, R
          n += p[2] > 150 && p[1] < 80 && p[0] < 80;
        }
      return n;
    };
    // Rows count from the bottom: the top half is rows 120 to 239.
    int top = red(125), bottom = red(5);
    EXPECT_EQ(top > 20, c.redTop) << top;
    EXPECT_EQ(bottom > 20, c.redBottom) << bottom;
    EXPECT_LT(std::min(top, bottom), 10);
  }
}

TEST_F(TwoPlayersTest, PauseHoldsBothVehicles) {
  Keys("k.keys", {"70 down up", "70 down w", "120 down p", "121 up p", "200 down p", "201 up p"});
  Run run = Runner(std::string(kTwo) + "--frames 240 --keys k.keys --trace t.jsonl --texts x.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  auto trace = Trace("t.jsonl");
  for (int p = 1; p <= 2; p++) {
    SCOPED_TRACE(p);
    EXPECT_GT(Moved(Vehicle(trace[80], p), Vehicle(trace[118], p)), 20) << "driving before the pause";
    EXPECT_EQ(Moved(Vehicle(trace[125], p), Vehicle(trace[195], p)), 0) << "held while paused";
    EXPECT_GT(Moved(Vehicle(trace[205], p), Vehicle(trace[239], p)), 20) << "driving again after";
  }
  EXPECT_EQ(trace[125]["time"].num, trace[195]["time"].num);
  auto texts = Trace("x.jsonl");
  EXPECT_TRUE(Has(texts[150], "PAUSED"));
}

TEST_F(TwoPlayersTest, TheHintLineAndTheKeysPanelNameBothPlayersKeys) {
  Keys("k.keys", {"20 down f1", "21 up f1"});
  Run run = Runner(std::string(kTwo) + "--frames 30 --keys k.keys --texts x.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  auto texts = Trace("x.jsonl");
  EXPECT_TRUE(Has(texts[10], "P1 Arrows Z X C  P2 WASD F G H  P pause"));
  EXPECT_TRUE(Has(texts[25], "drive and steer  arrows      W A S D"));
  EXPECT_TRUE(Has(texts[25], "fire, ready      Z           F"));
}

TEST_F(TwoPlayersTest, FromTheTitleThroughBothTurntablesIntoTogether) {
  // Down three times to 2 PLAYERS; each player turns once, opposite ways;
  // each confirms; the match begins once both have.
  Keys("k.keys", {"10 down down", "11 up down", "13 down down", "14 up down", "16 down down", "17 up down",
                  "20 down z", "21 up z", "40 down left", "41 up left", "40 down d", "41 up d", "120 down z",
                  "121 up z", "140 down f", "141 up f"});
  Run run = Runner("--seed 1 --size 160x120 --frames 200 --keys k.keys --trace t.jsonl --texts x.jsonl");
  ASSERT_EQ(run.status, 0) << run.err;
  auto trace = Trace("t.jsonl");
  auto texts = Trace("x.jsonl");
  EXPECT_EQ(trace[30]["mode"].num, 6) << "the two turntables";
  EXPECT_TRUE(Has(texts[30], "PLAYER 1"));
  EXPECT_TRUE(Has(texts[30], "PLAYER 2"));
  EXPECT_TRUE(Has(texts[30], "TOGETHER"));
  EXPECT_EQ(trace[130]["mode"].num, 6) << "one player alone does not start";
  EXPECT_TRUE(Has(texts[130], "READY - waiting"));
  ASSERT_EQ(trace[160]["mode"].num, 0) << "both confirmed: the match";
  ASSERT_TRUE(Vehicle(trace[160], 1).Ok());
  ASSERT_TRUE(Vehicle(trace[160], 2).Ok());
  // Three vehicles on a fresh game's turntable: Left brings the last one
  // to the front, Right (D) the second.
  EXPECT_EQ(Vehicle(trace[160], 1)["row"].num, 2);
  EXPECT_EQ(Vehicle(trace[160], 2)["row"].num, 1);
  EXPECT_GT(Drivers(trace[160]), 0);
}

}  // namespace
