// Files the game writes are whole or absent: WR.ini made from default.ini
// and the screenshots go through a temporary that is renamed over the target,
// a write that fails says so in one line and leaves nothing, and the
// temporaries a killed write left are gone after the next start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "arena/stage_file.h"
#include "tests/runner_fixture.h"

namespace {

class WholeWritesTest : public GameDirTest {
 protected:
  // The runner with its files limited to BLOCKS of 512 bytes (a full disk,
  // as the write sees it: the write fails, the game is not stopped). Its
  // standard error joins standard output in the pipe, which no file-size
  // limit cuts.
  static Run LimitedRunner(int blocks, const std::string& args) {
    Run run;
    std::string command = "trap '' XFSZ; ulimit -f " + std::to_string(blocks) +
                          "; SDL_AUDIODRIVER=dummy timeout -s KILL 60 " + WR_HEADLESS_BIN + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) run.out.append(buf, n);
    int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
  }
};

TEST_F(WholeWritesTest, StartUpRemovesOnlyTheTemporariesWhoseWriterIsGone) {
  namespace fs = std::filesystem;
  // A process number no process has (above the kernel's highest), and this
  // test's own, which runs.
  const std::string gone = "4194305", alive = std::to_string(getpid());
  const std::vector<std::string> stale = {"WR.ini." + gone + ".1.tmp", "wr.dat." + gone + ".7.tmp",
                                          "ss/shot0003.bmp." + gone + ".2.tmp",
                                          // the single names of older versions, untouched for a minute
                                          "WR.ini.tmp", "wr2.dat.tmp", "ss/shot0004.bmp.tmp"};
  const std::vector<std::string> kept = {"WR.ini." + alive + ".3.tmp", "ss/shot0005.bmp." + alive + ".1.tmp",
                                         "ss/mine.tmp", "WR.ini.x.1.tmp", "wr.dat.tmp.txt"};
  for (const std::string& name : stale) Put(name, "half");
  for (const std::string& name : kept) Put(name, "half");
  auto minuteAgo = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  for (const char* old : {"WR.ini.tmp", "wr2.dat.tmp", "ss/shot0004.bmp.tmp"}) fs::last_write_time(old, minuteAgo);
  Put("wr.dat.tmp", "an older version writing now");
  Run run = Runner("--frames 2");
  ASSERT_EQ(run.status, 0) << run.out << run.err;
  for (const std::string& name : stale) EXPECT_FALSE(fs::exists(name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(name)) << name << " is not a dead write's";
  EXPECT_TRUE(fs::exists("wr.dat.tmp")) << "an old-style temporary written just now may still be in use";
  std::string made, defaults;
  ASSERT_TRUE(files::ReadWhole("WR.ini", &made));
  ASSERT_TRUE(files::ReadWhole("default.ini", &defaults));
  EXPECT_EQ(made, defaults);
}

TEST_F(WholeWritesTest, AWriteThatFailsLeavesNoFileAndSaysWhy) {
  namespace fs = std::filesystem;
  ASSERT_TRUE(PutSoloStage());
  const fs::path stages = fs::current_path() / "stage";
  struct Case {
    const char* what;
    bool iniThere;     // WR.ini is made before the run
    int blocks;        // the file size limit, in 512-byte blocks
    std::string args;
    std::vector<std::string> keys;
    int status;
    std::vector<std::string> said;  // on standard output or standard error
    const char* absent;
  };
  const Case cases[] = {
      {"WR.ini made on a full disk", false, 0, "--frames 3", {}, 1, {"Error: cannot write WR.ini: File too large"},
       "WR.ini"},
      // 200 blocks: WR.ini fits, the 921,654 bytes of a 640 x 480 shot do not.
      {"a screenshot on a full disk", true, 200, "--frames 3 --size 640x480", {"1 down f12"}, 0,
       {"The screenshot ss/shot0001.bmp is not saved: File too large"}, "ss/shot0001.bmp"},
      {"the options saved on a full disk", true, 0, "--frames 20",
       {"2 down o", "3 up o", "5 down right", "6 up right", "8 down escape", "9 up escape"}, 0,
       {"The options are not saved in WR.ini: File too large"}, ""},
      {"the unlock on a full disk", true, 0, "--stage solo.stg --step-ms 50 --frames 200", {}, 0,
       {"The unlock is not saved: wr.dat: File too large. It is tried again at the title.",
        "The unlock is still not saved: wr.dat: File too large"},  // at exit
       "wr.dat"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path scratch = fs::current_path() / ("case" + std::to_string(n++));
    fs::create_directory(scratch);
    fs::current_path(scratch);
    fs::copy_file(BakedDir() / "default.ini", "default.ini");
    for (const char* folder : {"Anim", "font", "hud", "mesh", "sound", "tex"})
      fs::create_directory_symlink(BakedDir() / folder, folder);
    fs::create_directory_symlink(stages, "stage");
    if (c.iniThere) fs::copy_file("default.ini", "WR.ini");
    std::string ini;
    files::ReadWhole("WR.ini", &ini);
    Keys("k.keys", c.keys);

    Run run = LimitedRunner(c.blocks, c.args + " --keys k.keys");
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    std::string said = run.out + run.err;
    for (const std::string& line : c.said) EXPECT_NE(said.find(line), std::string::npos) << said;
    if (*c.absent) {
      EXPECT_FALSE(fs::exists(c.absent)) << "no torn " << c.absent;
    }
    std::string after;
    if (c.iniThere) {
      ASSERT_TRUE(files::ReadWhole("WR.ini", &after));
      EXPECT_EQ(after, ini) << "WR.ini as it was";
    }
    for (const auto& e : fs::recursive_directory_iterator("."))
      EXPECT_NE(e.path().extension(), ".tmp") << "no temporary left: " << e.path();
    fs::current_path(scratch.parent_path());
  }
}

}  // namespace
