// The difficulty levels end to end through the headless runner: Normal's
// computer driver plays exactly as it always has (a stage01 trace with a
// fixed random seed and key script hashes to the value it had before Easy
// and Hard existed), and the runner's autopilots and --difficulty reach the
// match.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "platform/files.h"
#include "tests/runner_fixture.h"

namespace {

class DifficultyRunnerTest : public GameDirTest {};

// Drives about stage01 while firing, turning both ways, with a trap and a
// boost; the computer driver kills the player at about 12 s.
const std::vector<std::string> kPinKeys = {
    "10 down 273", "10 down 122", "120 down 276", "170 up 276", "300 down 275", "330 up 275",
    "400 down 120", "404 up 120", "500 down 99", "504 up 99", "620 up 273", "620 down 274",
    "700 up 274", "700 down 273", "800 down 276", "900 up 276"};
// The trace of the computer driver as it was before Easy and Hard were
// added; it changed once since, when trace lines gained "netfail", and
// with that field taken out it is byte for byte the same.
constexpr uint64_t kNormalTraceHash = 0xf56e6df0cc3086cfull;

TEST_F(DifficultyRunnerTest, NormalPlaysStage01ExactlyAsBefore) {
  Keys("pin.keys", kPinKeys);
  for (const char* extra : {"", "--difficulty normal"}) {
    SCOPED_TRACE(extra);
    Run run = Runner(std::string("--stage stage01.stg --seed 7 --keys pin.keys --frames 900 --trace pin.jsonl ") +
                     extra);
    ASSERT_EQ(run.status, 0) << run.err;
    std::string trace;
    ASSERT_TRUE(files::ReadWhole("pin.jsonl", &trace));
    // The player is shot down during these frames: the driver really fought.
    auto lines = Trace("pin.jsonl");
    ASSERT_EQ(lines.size(), 900u);
    EXPECT_EQ(lines.back()["outcome"].num, 2);
    EXPECT_EQ(Fnv1a(trace), kNormalTraceHash) << std::hex << Fnv1a(trace);
  }
}

TEST_F(DifficultyRunnerTest, AutopilotsDriveThePlayersVehicle) {
  struct Case {
    const char* pilot;
    bool drives, fires;
  };
  const Case cases[] = {{"still-fire", false, true}, {"newcomer", true, true}, {"rules", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pilot);
    Run run = Runner(std::string("--stage stage01.stg --seed 3 --frames 400 --trace t.jsonl --autopilot ") + c.pilot);
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = Trace("t.jsonl");
    ASSERT_EQ(lines.size(), 400u);
    // The drive speed is the player's own (hits and rams only push it).
    double fastest = 0, shots = 0;
    int seen = 0;
    for (const auto& l : lines)
      for (const auto& u : l["units"].items) {
        if (u["class"].str != "myunit") continue;
        seen++;
        fastest = std::max(fastest, std::fabs(u["speed"].num));
        shots = std::max(shots, l["count"]["shot"].num);
      }
    ASSERT_GT(seen, 300);
    EXPECT_EQ(fastest > 1, c.drives) << fastest;
    EXPECT_EQ(shots > 0, c.fires);
  }
}

TEST_F(DifficultyRunnerTest, HardShootsDownAStandingPlayerAndTheRunEndsThere) {
  Run run = Runner("--stage stage01.stg --seed 1 --frames 11320 --difficulty hard --autopilot still-fire --until-decided");
  ASSERT_EQ(run.status, 0) << run.err;
  json::Value summary = Summary(run);
  EXPECT_EQ(summary["outcome"].num, 2);
  EXPECT_GT(summary["match_time"].num, 1);
  EXPECT_LT(summary["frames"].num, 11320);
}

TEST_F(DifficultyRunnerTest, EasyBuildsTheComputersVehiclesWeakerAndNothingElse) {
  auto firstFrame = [&](const char* level) {
    Run run = Runner(std::string("--stage stage03.stg --seed 2 --frames 2 --trace t.jsonl --difficulty ") + level);
    EXPECT_EQ(run.status, 0) << run.err;
    return Trace("t.jsonl").at(1)["units"];
  };
  json::Value normal = firstFrame("normal"), easy = firstFrame("easy"), hard = firstFrame("hard");
  ASSERT_EQ(normal.items.size(), 4u);
  ASSERT_EQ(easy.items.size(), 4u);
  for (size_t i = 0; i < normal.items.size(); i++) {
    SCOPED_TRACE(i);
    bool computer = normal.items[i]["class"].str == "enemyunit";
    EXPECT_NEAR(easy.items[i]["life"].num, normal.items[i]["life"].num * (computer ? 0.6 : 1), 0.01);
    EXPECT_EQ(hard.items[i]["life"].num, normal.items[i]["life"].num);
  }
}

TEST_F(DifficultyRunnerTest, UnknownNamesAreRefused) {
  for (const char* args : {"--difficulty brutal", "--autopilot sleepy", "--difficulty"}) {
    SCOPED_TRACE(args);
    Run run = Runner(std::string("--frames 2 ") + args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("usage"), std::string::npos);
  }
}

}  // namespace
