// The attract mode: half a minute without a key on the title menu starts a
// demonstration match whose vehicle drives itself toward the nearest
// opponent; any key (not the screenshot key) returns to the title menu as it
// was, a decided demonstration returns there too, and nothing is written.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "battle/shot.h"
#include "arena/stage_file.h"
#include "tests/runner_fixture.h"
#include "tests/vehicle_fixture.h"

namespace {

namespace fs = std::filesystem;
using json::Value;
using Lines = std::vector<Value>;

// ---- the demonstration's driver -------------------------------------------

class DemoDriverTest : public VehicleTest {};

TEST_F(DemoDriverTest, SteersForTheNearestOpponentStillFighting) {
  struct Case {
    const char* what;
    bool left, right;           // which opponents are there
    float leftLife, rightLife;  // 0: a wreck
    int leftTeam;
    int turn;  // -1 toward the left one, +1 toward the right one, 0 straight on
  };
  const Case cases[] = {
      {"the nearer one", true, true, 100, 100, 1, -1},
      {"the farther one when the nearer is a wreck", true, true, 0, 100, 1, 1},
      {"not a vehicle of its own team", true, true, 100, 100, 0, 1},
      {"the nearest wreck when no one else is left", true, true, 0, 0, 1, -1},
      {"a lone opponent farther away", false, true, 0, 100, 1, 1},
      {"nobody: straight on", false, false, 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Facing +Z at the origin, rolling; opponents to the left (-X, near) and right (+X, far).
    auto me = Place<myunit>(0, {0, 0, 0}, 0);
    std::shared_ptr<enemyunit> left, right;
    if (c.left) left = Place<enemyunit>(1, {-300, 0, 400}, 0, c.leftTeam);
    if (c.right) right = Place<enemyunit>(2, {700, 0, 400}, 0, 1);
    if (left) left->Life = c.leftLife;
    if (right) right->Life = c.rightLife;
    me->bComputerDriven = true;
    me->Rotation = {0, 0, 0};
    me->Speed = 20;
    me->DeltaTime = 1.0f / 60;
    Hold(kRight);  // keys are not its driver
    Frame();
    Hold(kRight, false);
    float x = me->Rotation.toVect().X;
    EXPECT_EQ(x > 1e-4f ? 1 : x < -1e-4f ? -1 : 0, c.turn) << "heading x " << x;
    KillAll<unit>();
    Frame();
  }
}

TEST_F(DemoDriverTest, FollowsTheComputerDriversRules) {
  // A distant opponent straight ahead: the rules say drive, fire and dash.
  auto me = Place<myunit>(0, {0, 0, 0}, 0);
  Place<enemyunit>(1, {0, 0, 1500}, 32768, 1);
  me->bComputerDriven = true;
  vector::Frand_Value = 0.99f;
  Run(0.5f);
  EXPECT_GT(me->Speed, 10) << "it drives";
  EXPECT_GT(me->BoostTime, 0) << "it dashes at a distant target straight ahead";
  EXPECT_FALSE(IterateAll<shot>().empty()) << "it fires";
}

// ---- the attract mode in the real runner -------------------------------------

class AttractTest : public GameDirTest {
 protected:
  // 100 ms a frame, which steps the world six 16 ms steps (a frame runs no
  // more; the rest is dropped): the half minute is 313 frames.
  static Lines Play(int frames, const std::vector<std::string>& keys, Run* run = nullptr) {
    Keys("demo.keys", keys);
    Run r = Runner("--seed 5 --size 160x120 --step-ms 100 --frames " + std::to_string(frames) +
                   " --keys demo.keys --trace t.jsonl");
    EXPECT_EQ(r.status, 0) << r.err;
    if (run) *run = r;
    return Trace("t.jsonl");
  }
  static int First(const Lines& lines, int mode, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); i++)
      if (lines[i]["mode"].num == mode) return i;
    return -1;
  }
  static const Value* Player(const Value& line) {
    for (const Value& u : line["units"].items)
      if (u["class"].str == "myunit") return &u;
    return nullptr;
  }
  // Every file below the working directory, by path.
  static std::set<std::string> Listing() {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(".")) names.insert(e.path().string());
    return names;
  }
};

TEST_F(AttractTest, DemonstrationDrivesItselfAndAKeyReturnsToTheTitleAsItWas) {
  std::set<std::string> before = Listing();
  // The cursor goes to "network" first; then nobody touches anything.
  Lines lines = Play(480, {"5 down down", "6 up down", "450 down space", "451 up space", "470 down z"});
  ASSERT_EQ(lines.size(), 480u);
  int demo = First(lines, 0);
  ASSERT_GE(demo, 312) << "not before half a minute";
  ASSERT_LT(demo, 322);
  EXPECT_EQ(lines[demo]["music"].str, "sound\\WR2.ogg");
  EXPECT_EQ(lines[demo]["stage"].num, 1);
  for (int f = demo; f < 450; f++) ASSERT_EQ(lines[f]["mode"].num, 0) << "frame " << f;
  const Value* start = Player(lines[demo + 12]);  // after the ready banner's second
  const Value* later = Player(lines[449]);
  ASSERT_TRUE(start && later);
  EXPECT_EQ(lines[demo + 12]["started"].num, 1);
  EXPECT_GT(std::hypot((*later)["x"].num - (*start)["x"].num, (*later)["z"].num - (*start)["z"].num), 500)
      << "the player's vehicle drives with no key held";
  EXPECT_GT(lines[449]["units"].items.size(), 1u) << "against the arena's computer drivers";

  EXPECT_EQ(lines[450]["mode"].num, 1) << "a key ends it";
  EXPECT_TRUE(lines[450]["units"].items.empty());
  EXPECT_EQ(lines[460]["mode"].num, 1);
  EXPECT_EQ(lines[460]["music"].str, "");
  EXPECT_EQ(lines[475]["mode"].num, 3) << "Z chose network: the cursor stayed where it was";

  // Nothing written but the configuration made at start-up and the run's own files.
  std::set<std::string> after = Listing();
  std::vector<std::string> added;
  std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
  EXPECT_EQ(added, (std::vector<std::string>{"./WR.ini", "./demo.keys", "./runner.err", "./t.jsonl"}));
  std::string ini, defaults;
  ASSERT_TRUE(files::ReadWhole("WR.ini", &ini));
  ASSERT_TRUE(files::ReadWhole("default.ini", &defaults));
  EXPECT_EQ(ini, defaults);
}

TEST_F(AttractTest, OnlyHalfAMinuteWithoutAKeyOnTheTitleStartsIt) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    int from, to;  // the first demonstration frame lies in [from, to); -1: none
  };
  const Case cases[] = {
      {"untouched", {}, 312, 322},
      {"a key starts the half minute again", {"100 down a", "101 up a"}, 412, 422},
      {"a key held holds it off", {"5 down a", "200 up a"}, 511, 522},
      {"the pad counts", {"100 pad hat left", "101 pad hat centre"}, 412, 422},
      {"the screenshot key does not", {"100 down f12", "101 up f12"}, 312, 322},
      {"not on the selection screen", {"3 down z", "4 up z"}, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Lines lines = Play(560, c.keys);
    ASSERT_EQ(lines.size(), 560u);
    int demo = First(lines, 0);
    if (c.from < 0) {
      EXPECT_EQ(demo, -1);
      continue;
    }
    EXPECT_GE(demo, c.from);
    EXPECT_LT(demo, c.to);
  }
}

TEST_F(AttractTest, ScreenshotKeyLeavesTheDemonstrationRunning) {
  Lines lines = Play(400, {"350 down f12", "351 up f12"});
  int demo = First(lines, 0);
  ASSERT_GT(demo, 0);
  ASSERT_LT(demo, 350);
  EXPECT_EQ(lines[399]["mode"].num, 0);
  EXPECT_TRUE(files::IsRegularFile("ss/shot0001.bmp"));
}

TEST_F(AttractTest, ADecidedDemonstrationReturnsToTheTitleNeverFurther) {
  // Every arena the demonstration may pick is won at once and leads on.
  std::string bytes;
  StageFile s;
  ASSERT_TRUE(files::ReadWhole("stage/stage01.stg", &bytes));
  ASSERT_TRUE(DecodeStage(bytes, &s));
  s.EnemyNum = 0;
  for (const char* name : {"stage01.stg", "stage02.stg", "stage03.stg", "stage04.stg"}) {
    s.NextStage = std::string(name) == "stage04.stg" ? "FIN" : "stage05.stg";
    Put(std::string("stage/") + name, EncodeStage(s));
  }
  Lines lines = Play(720, {});
  ASSERT_EQ(lines.size(), 720u);
  int demo = First(lines, 0);
  ASSERT_GT(demo, 0);
  int title = First(lines, 1, demo);
  ASSERT_GT(title, demo);
  EXPECT_LT(title, demo + 60) << "three seconds after the outcome";
  for (int f = demo; f < title; f++) {
    EXPECT_EQ(lines[f]["stage"].num, 1) << "no next stage, frame " << f;
    EXPECT_EQ(lines[f]["mode"].num, 0) << "frame " << f;
  }
  EXPECT_EQ(lines[title - 1]["outcome"].num, 1);
  EXPECT_EQ(First(lines, 4), -1) << "never the ending";
  EXPECT_FALSE(files::Exists("wr.dat"));
  EXPECT_FALSE(files::Exists("wr2.dat"));
  int again = First(lines, 0, title);
  EXPECT_GT(again, title + 299) << "another half minute on the title";
}

}  // namespace
