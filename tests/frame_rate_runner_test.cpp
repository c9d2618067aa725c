// One match, whatever the frame rate: the world steps a fixed 16 ms, so a
// script of world times plays step for step the same at 7, 8, 16 and 33 ms a
// frame; and the frames between steps draw the vehicles part of the way, so
// motion is even at 8 ms a frame.
#include <cmath>
#include <string>
#include <vector>

#include "tests/runner_fixture.h"

namespace {

class FrameRateTest : public GameDirTest {};

// Driving, turning, firing, traps and a boost, by world time.
std::vector<std::string> Fight() {
  return {"@1100 down up", "@1500 down z",    "@2300 down left", "@2900 up left", "@3000 down x",
          "@3040 up x",    "@4000 down right", "@4400 up right",  "@5000 down c", "@5200 up c",
          "@6100 up z",    "@6600 down z",     "@7000 down left", "@7700 up left", "@8500 up up"};
}

TEST_F(FrameRateTest, AMatchStepsAlikeAtEveryFrameLength) {
  Keys("k.keys", Fight());
  constexpr int kSteps = 700;  // 11.2 s of world time
  std::vector<std::string> reference;
  for (int ms : {16, 7, 8, 33}) {
    SCOPED_TRACE(std::to_string(ms) + " ms a frame");
    int frames = (kSteps * 16 + ms - 1) / ms + 1;
    Run run = Runner("--stage stage01.stg --vehicle 2 --seed 9 --size 64x48 --step-ms " + std::to_string(ms) +
                     " --frames " + std::to_string(frames) + " --keys k.keys --trace-steps --trace t.jsonl");
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<json::Value> lines = Trace("t.jsonl");
    ASSERT_GE(lines.size(), static_cast<size_t>(kSteps));
    std::vector<std::string> steps;
    std::string text;
    ASSERT_TRUE(files::ReadWhole("t.jsonl", &text));
    for (size_t start = 0; steps.size() < kSteps;) {
      size_t end = text.find('\n', start);
      steps.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    EXPECT_EQ(lines[kSteps - 1]["step"].num, kSteps - 1);
    EXPECT_NEAR(lines[kSteps - 1]["time"].num, (kSteps - 1) * 0.016, 1e-3) << "one line a world step";
    if (reference.empty()) {
      // The script did something worth comparing: shots and a trap flew.
      double shots = 0, traps = 0;
      for (const json::Value& l : lines) {
        shots = std::max(shots, l["count"]["shot"].num + l["count"]["shot2"].num);
        traps = std::max(traps, l["count"]["trap1"].num + l["count"]["trap2"].num);
      }
      EXPECT_GT(shots, 0);
      EXPECT_GT(traps, 0);
      reference = steps;
      continue;
    }
    for (int s = 0; s < kSteps; s++) ASSERT_EQ(steps[s], reference[s]) << "step " << s;
  }
}

// At 8 ms a frame every other frame takes a step: the drawn place moves
// half a step's travel each frame, not nothing and then a whole step.
TEST_F(FrameRateTest, EachFrameDrawsTheVehiclePartOfTheWay) {
  Keys("k.keys", {"@1200 down up"});
  ASSERT_EQ(Runner("--stage stage01.stg --seed 1 --size 64x48 --step-ms 8 --frames 320 --keys k.keys "
                   "--draws d.jsonl").status, 0);
  std::vector<json::Value> lines = Trace("d.jsonl");
  ASSERT_EQ(lines.size(), 320u);
  auto player = [&](int frame) -> const json::Value& {
    for (const json::Value& d : lines[frame]["drawn"].items)
      if (d["class"].str == "myunit") return d;
    ADD_FAILURE() << "frame " << frame << " drew no player";
    return lines[frame];
  };
  // Driving away from 2.2 s of world time: each frame moves it about as far
  // as the frame before (it is gaining speed, a little a step).
  double before = 0;
  for (int f = 276; f < 318; f++) {
    const json::Value &a = player(f - 1), &b = player(f);
    double moved = std::hypot(b["x"].num - a["x"].num, b["z"].num - a["z"].num);
    ASSERT_GT(moved, 2) << "frame " << f << ": the vehicle drives";
    if (before > 0) {
      EXPECT_GT(moved / before, 0.9) << "frame " << f;
      EXPECT_LT(moved / before, 1.1) << "frame " << f;
    }
    before = moved;
  }
}

// A shared screen draws its two halves from the same poses between steps.
TEST_F(FrameRateTest, BothHalvesOfASharedScreenDrawTheSamePlaces) {
  Keys("k.keys", {"@1200 down up", "@1200 down w", "@1900 down left"});
  ASSERT_EQ(Runner("--players 2 --seed 1 --size 64x48 --step-ms 7 --frames 360 --keys k.keys --draws d.jsonl")
                .status, 0);
  std::vector<json::Value> lines = Trace("d.jsonl");
  ASSERT_EQ(lines.size(), 360u);
  for (int f = 200; f < 360; f++) {
    const auto& drawn = lines[f]["drawn"].items;
    ASSERT_EQ(drawn.size() % 2, 0u) << "frame " << f;
    size_t half = drawn.size() / 2;
    ASSERT_GE(half, 2u) << "frame " << f << ": both players' vehicles, in each half";
    for (size_t i = 0; i < half; i++) {
      EXPECT_EQ(drawn[i]["x"].num, drawn[half + i]["x"].num) << "frame " << f;
      EXPECT_EQ(drawn[i]["z"].num, drawn[half + i]["z"].num) << "frame " << f;
      EXPECT_EQ(drawn[i]["yaw"].num, drawn[half + i]["yaw"].num) << "frame " << f;
    }
  }
  // And between steps: some frames draw a vehicle where no step left it.
  int between = 0;
  for (int f = 201; f < 360; f++)
    between += lines[f]["drawn"].items[0]["x"].num != lines[f - 1]["drawn"].items[0]["x"].num;
  EXPECT_GT(between, 150) << "at 7 ms a frame the drawn place moves every frame";
}

}  // namespace
