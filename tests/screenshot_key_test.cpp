// Screenshots on F12: one per press in every mode of the real runner, and
// numbered after the highest number in ss/, so shots keep their time order
// and later runs in the same working directory never overwrite an earlier
// run's shots.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/registry.h"
#include "arena/stage_file.h"
#include "tests/runner_fixture.h"
#include "tests/world_fixture.h"

namespace {

namespace fs = std::filesystem;

// The shot files in ss/, by name.
std::vector<std::string> Shots() {
  std::vector<std::string> names;
  // A run that took no shot may have no ss/ folder, and directory_iterator throws on a missing
  // one, so that case returns an empty list.
  if (!fs::is_directory("ss")) return names;
  for (const auto& entry : fs::directory_iterator("ss")) names.push_back(entry.path().filename().string());
  // Directory order is unspecified, so the names are sorted. The order is by text, not by number:
  // shot10000.bmp comes before shot9999.bmp.
  std::sort(names.begin(), names.end());
  return names;
}

class ScreenshotNumberTest : public WorldTest {};

TEST_F(ScreenshotNumberTest, ShotsFollowTheHighestNumberInTimeOrder) {
  struct Case {
    const char* what;
    std::vector<std::string> there;  // files in ss/ before the shots
    std::vector<std::string> added;  // the three shots, in order
  };
  const Case cases[] = {
      {"an empty folder", {}, {"shot0001.bmp", "shot0002.bmp", "shot0003.bmp"}},
      // A gap is never filled: the new shots come after the newest old one.
      {"a gap", {"shot0001.bmp", "shot0003.bmp"}, {"shot0004.bmp", "shot0005.bmp", "shot0006.bmp"}},
      {"past 9999", {"shot9999.bmp"}, {"shot10000.bmp", "shot10001.bmp", "shot10002.bmp"}},
      {"other files", {"shot0002.bmp", "shotx.bmp", "shot0040.txt", "my0090.bmp"},
       {"shot0003.bmp", "shot0004.bmp", "shot0005.bmp"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all("ss");
    // Each old file holds its own name as text, so an overwritten one shows up in the content
    // check below.
    for (const std::string& name : c.there) Put("ss/" + name, "old " + name);
    std::vector<std::string> before = Shots();
    // With the counter back at 0, the next number has to come from the names in ss/, as it would
    // in a new process.
    Actor::M->LastShotNumber = 0;  // a fresh run
    for (int i = 0; i < 3; i++) {
      Actor::M->SShot();
      Frame();
    }
    std::vector<std::string> expected = c.there;
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    // Shots() sorts by text, so the expected names must be sorted the same way. In the row past
    // 9999 the new shots come before the old one.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Shots(), expected);
    for (const std::string& name : c.there) {
      std::string bytes;
      ASSERT_TRUE(files::ReadWhole("ss/" + name, &bytes));
      EXPECT_EQ(bytes, "old " + name) << "left alone";
    }
    std::string bytes;
    ASSERT_TRUE(files::ReadWhole("ss/" + c.added[0], &bytes));
    // A BMP file starts with the letters BM, so the new file is a picture and not one of the "old"
    // texts.
    EXPECT_EQ(bytes.substr(0, 2), "BM");
  }
}

// After the deletion ss/ is empty, and a scan of the folder alone would give shot0001.bmp again.
// Getting shot0002.bmp shows that the run also keeps its own last number.
TEST_F(ScreenshotNumberTest, ANameIsNeverUsedTwiceInARun) {
  Actor::M->SShot();
  Frame();
  fs::remove("ss/shot0001.bmp");  // the player deletes the newest shot
  Actor::M->SShot();
  Frame();
  EXPECT_EQ(Shots(), (std::vector<std::string>{"shot0002.bmp"}));
}

class ScreenshotKeyTest : public GameDirTest {};

// The second process starts with no counter of its own, so only the file left by the first run can
// lead it to shot0002.bmp.
TEST_F(ScreenshotKeyTest, TwoRunsInOneFolderLeaveTwoShots) {
  Keys("f12.keys", {"5 down f12", "6 up f12"});
  for (int run = 0; run < 2; run++) {
    Run r = Runner("--seed 1 --size 160x120 --frames 20 --keys f12.keys");
    ASSERT_EQ(r.status, 0) << r.err;
  }
  EXPECT_EQ(Shots(), (std::vector<std::string>{"shot0001.bmp", "shot0002.bmp"}));
}

TEST_F(ScreenshotKeyTest, OneShotPerPressInEveryMode) {
  ASSERT_TRUE(PutSoloStage());
  // The probe finds the frame on which the ending starts. The ending case below must keep the same
  // stage, seed, size and step, or its key press would land in another mode.
  Run probe = Runner("--stage solo.stg --seed 1 --size 160x120 --step-ms 50 --frames 200 --trace probe.jsonl");
  ASSERT_EQ(probe.status, 0) << probe.err;
  int ending = -1;
  std::vector<json::Value> lines = Trace("probe.jsonl");
  // The index of a trace line serves as its frame number, and the search stops at the first line
  // in mode 4. Without one, ending stays -1 and the assertion below fails.
  for (size_t f = 0; f < lines.size() && ending < 0; f++)
    if (lines[f]["mode"].num == 4) ending = static_cast<int>(f);
  ASSERT_GT(ending, 0) << "the ending comes within the run";
  const std::string atEnding = std::to_string(ending + 5);

  struct Case {
    const char* what;
    std::string args;
    std::vector<std::string> keys;
    int mode;   // where the presses land
    int shots;  // how many the run adds
  };
  const std::vector<Case> cases = {
      {"title", "", {"5 down f12", "6 up f12"}, 1, 1},
      {"title, held for a second", "", {"5 down f12", "70 up f12"}, 1, 1},
      {"title, pressed twice", "", {"5 down f12", "6 up f12", "8 down f12", "9 up f12"}, 1, 2},
      {"selection", "", {"3 down z", "4 up z", "10 down f12", "11 up f12"}, 2, 1},
      {"network menu", "", {"3 down down", "4 up down", "6 down z", "7 up z", "10 down f12"}, 3, 1},
      {"match", "--stage stage01.stg", {"20 down f12", "21 up f12", "80 down f12", "81 up f12"}, 0, 2},
      {"ending", "--stage solo.stg --step-ms 50", {atEnding + " down f12"}, 4, 1},
  };
  // ss/ is not emptied between the cases, so the count runs on through all of them and each case
  // must add exactly its own shots.
  size_t total = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Keys("case.keys", c.keys);
    // Long enough for the latest key in the table: frame 81 in the match, or five frames after the
    // start of the ending.
    Run r = Runner("--seed 1 --size 160x120 --frames " + std::to_string(std::max(ending + 20, 100)) + " " + c.args +
                   " --keys case.keys --trace t.jsonl");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<json::Value> t = Trace("t.jsonl");
    // The number that starts the last key line is its frame, so "81 up f12" gives 81. The mode is
    // checked there to show that the keys before it led to the intended screen.
    int at = std::stoi(c.keys.back().substr(0, c.keys.back().find(' ')));
    ASSERT_LT(at, static_cast<int>(t.size()));
    EXPECT_EQ(t[at]["mode"].num, c.mode);
    total += static_cast<size_t>(c.shots);
    EXPECT_EQ(Shots().size(), total);
  }
  ASSERT_EQ(Shots().size(), total);
  // The seven cases add up to 9 shots, giving shot0009.bmp. The fixed "shot000" fits a single
  // digit only, so a tenth shot in the table needs another way to build this name.
  EXPECT_EQ(Shots().back(), "shot000" + std::to_string(total) + ".bmp");
}

}  // namespace
