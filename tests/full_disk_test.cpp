// A full disk, for real: the runner plays in a small tmpfs (mounted in a
// mount namespace of the test's own) filled to the last byte. The unlock the
// ending cannot write is shown on the ending screen with the reason and kept
// pending, F12 and the options say why they saved nothing (F12 on a
// read-only disk too), and once room is
// made the unlock is written at the return to the title and the game says so.
// Skipped where the machine lets no test mount a tmpfs; the same failures
// by a file-size limit are checked in every run (whole_writes_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "core/world.h"
#include "arena/stage_file.h"
#include "tests/runner_fixture.h"

namespace {

namespace fs = std::filesystem;

class FullDiskTest : public GameDirTest {
 protected:
  void SetUp() override {
    GameDirTest::SetUp();
    fs::copy_file("default.ini", "WR.ini");
    ASSERT_TRUE(PutSoloStage());
  }

  // Runs the runner with ARGS in disk/, a 4 MB tmpfs filled up before the
  // run; the working directory sees the data through links, and what the
  // run leaves in disk/ is copied back beside it. Status 77: no tmpfs.
  static Run OnFullDisk(const std::string& args, bool readOnly = false) {
    const std::string script =
        "mkdir -p disk && mount -t tmpfs -o size=4m tmpfs disk || exit 77; cd disk; "
        "for d in Anim font hud mesh sound tex; do ln -s ../$d $d; done; "
        "mkdir stage && cp ../stage/solo.stg stage/ && cp ../WR.ini ../default.ini . || exit 1; "
        "dd if=/dev/zero of=filler bs=4096 2>/dev/null; " +
        std::string(readOnly ? "cd .. && mount -o remount,ro disk && cd disk || exit 1; " : "") +
        "SDL_AUDIODRIVER=dummy timeout -s KILL 120 " WR_HEADLESS_BIN " " + args +
        " >../run.out 2>../run.err; s=$?; mkdir -p ../after; cp -r WR.ini ss wr.dat wr2.dat ../after/ 2>/dev/null; "
        "exit $s";
    Run run;
    // Where no namespace or no tmpfs may be made, the check is skipped.
    int probe = std::system("unshare -rm sh -c 'mkdir -p probe && mount -t tmpfs -o size=64k tmpfs probe' 2>/dev/null");
    if (!WIFEXITED(probe) || WEXITSTATUS(probe) != 0) {
      run.status = 77;
      return run;
    }
    int raw = std::system(("unshare -rm sh -c '" + script + "' 2>unshare.err").c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    files::ReadWhole("run.out", &run.out);
    files::ReadWhole("run.err", &run.err);
    return run;
  }

  // The frame's overlay texts joined by newlines.
  static std::string TextsAt(const std::vector<json::Value>& lines, int frame) {
    std::string all;
    if (frame < 0 || frame >= static_cast<int>(lines.size())) return all;
    for (const json::Value& t : lines[static_cast<size_t>(frame)]["texts"].items) all += t.str + "\n";
    return all;
  }
};

TEST_F(FullDiskTest, TheUnlockWaitsForRoomAndSaysSoOnScreen) {
  // Where the ending begins at this seed and step.
  Run probe = Runner("--stage solo.stg --seed 1 --size 160x120 --step-ms 50 --frames 200 --trace probe.jsonl");
  ASSERT_EQ(probe.status, 0) << probe.err;
  int ending = -1;
  std::vector<json::Value> lines = Trace("probe.jsonl");
  for (size_t f = 0; f < lines.size() && ending < 0; f++)
    if (lines[f]["mode"].num == 4) ending = static_cast<int>(f);
  ASSERT_GT(ending, 0);
  fs::remove_all("ss");
  fs::remove(world::cDatFile);

  // F12 on the full disk; room made; F12 again on the ending screen; the
  // title has stopped rising after 8 s (160 frames), Escape goes to the
  // title, where the unlock is written; F12 there.
  const int shotFull = ending + 5, freed = ending + 20, shotEnding = ending + 40, escape = ending + 180,
            shotTitle = escape + 20, frames = escape + 40;
  auto tap = [](int f, const char* key) {
    return std::vector<std::string>{std::to_string(f) + " down " + key, std::to_string(f + 1) + " up " + key};
  };
  std::vector<std::string> keys;
  for (const auto& t : {tap(shotFull, "f12"), tap(shotEnding, "f12"), tap(escape, "escape"), tap(shotTitle, "f12")})
    keys.insert(keys.end(), t.begin(), t.end());
  Keys("k.keys", keys);
  Run run = OnFullDisk("--stage solo.stg --seed 1 --size 640x480 --step-ms 50 --frames " + std::to_string(frames) +
                       " --keys ../k.keys --texts ../texts.jsonl --remove-at " + std::to_string(freed) + ":filler");
  if (run.status == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
  ASSERT_EQ(run.status, 0) << run.out << run.err;

  EXPECT_NE(run.err.find("wobble-racer: The unlock is not saved: wr.dat: No space left on device. It is tried "
                         "again at the title.\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("wobble-racer: The screenshot ss/shot0001.bmp is not saved: No space left on device\n"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("wobble-racer: The unlock is saved at last in wr.dat\n"), std::string::npos) << run.err;

  std::vector<json::Value> texts;
  {
    std::ifstream in("texts.jsonl");
    for (std::string line; std::getline(in, line);) texts.push_back(json::Parse(line));
  }
  std::string onEnding = TextsAt(texts, shotEnding);
  EXPECT_NE(onEnding.find("The unlock is not saved:\nwr.dat: No space left on device\n"), std::string::npos)
      << onEnding;
  EXPECT_NE(TextsAt(texts, shotFull + 2).find("The screenshot ss/shot0001.bmp is not saved:"),
            std::string::npos)
      << "said on screen";
  std::string onTitle = TextsAt(texts, shotTitle);
  EXPECT_NE(onTitle.find("The unlock is saved at last in wr.dat"), std::string::npos) << onTitle;
  EXPECT_EQ(onTitle.find("The unlock is not saved"), std::string::npos) << onTitle;

  std::string marker;
  ASSERT_TRUE(files::ReadWhole("after/wr.dat", &marker)) << "written once there was room";
  EXPECT_EQ(marker.size(), 32u);
  // The failed shot took no number: the ending and the title follow it.
  EXPECT_EQ(fs::file_size("after/ss/shot0001.bmp"), 921654u);
  EXPECT_EQ(fs::file_size("after/ss/shot0002.bmp"), 921654u);
  EXPECT_FALSE(fs::exists("after/ss/shot0003.bmp"));
  if (const char* keep = std::getenv("WR_FULL_DISK_SHOTS")) {
    fs::copy_file("after/ss/shot0001.bmp", fs::path(keep) / "full_disk_ending.bmp", fs::copy_options::overwrite_existing);
    fs::copy_file("after/ss/shot0002.bmp", fs::path(keep) / "full_disk_title_saved.bmp", fs::copy_options::overwrite_existing);
  }
}

TEST_F(FullDiskTest, AnOptionsSaveThatFindsNoRoomSaysWhyAndKeepsTheFile) {
  std::string before;
  ASSERT_TRUE(files::ReadWhole("WR.ini", &before));
  // The sound turned down and saved on the full disk; room made; again.
  Keys("k.keys", {"5 down o", "6 up o", "8 down left", "9 up left", "11 down escape", "12 up escape",
                  "40 down o", "41 up o", "43 down left", "44 up left", "46 down escape", "47 up escape"});
  Run run = OnFullDisk("--seed 1 --size 160x120 --frames 60 --keys ../k.keys --texts ../texts.jsonl --remove-at 30:filler");
  if (run.status == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_NE(run.err.find("wobble-racer: The options are not saved in WR.ini: No space left on device\n"),
            std::string::npos)
      << run.err;
  std::vector<json::Value> texts;
  {
    std::ifstream in("texts.jsonl");
    for (std::string line; std::getline(in, line);) texts.push_back(json::Parse(line));
  }
  EXPECT_NE(TextsAt(texts, 20).find("The options are not saved in WR.ini: No space left on device"), std::string::npos)
      << "on the title, after the options screen";
  std::string after;
  ASSERT_TRUE(files::ReadWhole("after/WR.ini", &after));
  EXPECT_NE(after.find("SoundVolume=3"), std::string::npos) << "the second save, with room, holds both steps:\n"
                                                            << after;
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

// F12 in a folder that cannot be written says why, not that ss/ is missing.
TEST_F(FullDiskTest, AScreenshotOnAReadOnlyDiskGivesTheRealReason) {
  Keys("k.keys", {"3 down f12", "4 up f12"});
  Run run = OnFullDisk("--seed 1 --size 160x120 --frames 10 --keys ../k.keys", true);
  if (run.status == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "wobble-racer: The screenshot is not saved: cannot make the folder ss: Read-only file system\n");
}

}  // namespace
