// Hostile names in the data and the configuration, through the real headless
// runner: a device, a FIFO, a huge sparse file or a link that leads in a
// circle is refused at once (never read without end, never waited on) and
// counts as missing, with one line on standard error naming the file and
// why; the player sees what a missing file gives.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "render/bmp.h"
#include "render/v2Mesh.h"
#include "core/world.h"
#include "arena/stage_file.h"
#include "tests/runner_fixture.h"

namespace {

// A big red triangle facing the camera whose material names a texture.
std::string RedTriangleNamingTexture(const std::string& texture) {
  NamedMaterial red;
  red.Name = "glow";
  red.M.Emission[0] = 1;
  red.M.Emission[3] = 1;
  red.M.Diffuse[3] = 1;
  red.M.TextureName = texture;
  NamedObject tri;
  tri.Name = "tri";
  tri.O.MaterialName = "glow";
  tri.O.Vertices = {-80, -40, 0, 80, -40, 0, 0, 90, 0};
  tri.O.TexCoords = {0, 0, 1, 0, 0, 1};
  return EncodeMeshFile({red}, {tri});
}

// The first stage with its level mesh renamed.
std::string StageWithLevelMesh(const std::string& mesh) {
  std::string bytes;
  StageFile stage;
  EXPECT_TRUE(files::ReadWhole("stage/stage01.stg", &bytes) && DecodeStage(bytes, &stage));
  stage.LevelMesh = mesh;
  return EncodeStage(stage);
}

struct Hostile {
  const char* what;
  std::function<void()> make;
  const char* args;
  int status;        // the runner's exit status
  int mode;          // the mode at the end (-1: not checked)
  const char* line;  // on standard error: the file and why
  bool redInMiddle;  // the previewed mesh is still drawn
};

class NamedFilesTest : public GameDirTest {};

TEST_F(NamedFilesTest, HostileNamesCountAsMissingWithOneLineSayingWhy) {
  namespace fs = std::filesystem;
  const Hostile cases[] = {
      {"/dev/zero as a texture", [] { Put("red.msh", RedTriangleNamingTexture("/dev/zero")); },
       "--view-mesh red.msh --frames 3 --shot-at 2", 0, -1,
       "picture file /dev/zero not used: a device, not a regular file", true},
      {"../ up to /dev/zero as a texture",
       [] { Put("red.msh", RedTriangleNamingTexture("..\\..\\..\\..\\..\\..\\..\\..\\dev\\zero")); },
       "--view-mesh red.msh --frames 3 --shot-at 2", 0, -1, "/dev/zero not used: a device", true},
      {"a FIFO as a texture",
       [] {
         ASSERT_EQ(mkfifo("pipe.bmp", 0644), 0);
         Put("red.msh", RedTriangleNamingTexture("pipe.bmp"));
       },
       "--view-mesh red.msh --frames 3 --shot-at 2", 0, -1, "picture file pipe.bmp not used: a FIFO", true},
      {"/dev/zero as the level mesh", [] { Put("stage/zero.stg", StageWithLevelMesh("/dev/zero")); },
       "--stage zero.stg --frames 20 --seed 1", 0, world::GAME_PLAY,
       "mesh file /dev/zero not used: a device, not a regular file", false},
      {"a FIFO as a stage", [] { ASSERT_EQ(mkfifo("stage/pipe.stg", 0644), 0); },
       "--stage pipe.stg --frames 20 --seed 1", 0, world::GAME_TITLE,
       "stage file stage/pipe.stg not used: a FIFO, not a regular file", false},
      {"a 1 GB sparse stage",
       [] {
         Put("stage/big.stg", "");
         ASSERT_EQ(truncate("stage/big.stg", off_t{1} << 30), 0);
       },
       "--stage big.stg --frames 20 --seed 1", 0, world::GAME_TITLE,
       "stage file stage/big.stg not used: larger than the 64 MB a stage file may have", false},
      {"a stage linked in a circle", [] { fs::create_symlink("loop.stg", "stage/loop.stg"); },
       "--stage loop.stg --frames 20 --seed 1", 0, world::GAME_TITLE,
       "stage file stage/loop.stg not used: Too many levels of symbolic links", false},
      {"WR.ini linked to /dev/zero", [] { fs::create_symlink("/dev/zero", "WR.ini"); }, "--frames 3", 1, -1,
       "configuration file WR.ini not used: a device, not a regular file", false},
      {"WR.ini as a FIFO", [] { ASSERT_EQ(mkfifo("WR.ini", 0644), 0); }, "--frames 3", 1, -1,
       "configuration file WR.ini not used: a FIFO, not a regular file", false},
  };
  int n = 0;
  for (const Hostile& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path scratch = fs::current_path() / ("case" + std::to_string(n++));
    // Each case in a game folder of its own.
    fs::create_directory(scratch);
    fs::current_path(scratch);
    for (const char* folder : {"Anim", "font", "hud", "mesh", "sound", "tex"})
      fs::create_directory_symlink(BakedDir() / folder, folder);
    fs::copy(BakedDir() / "stage", "stage", fs::copy_options::recursive);
    fs::copy_file(BakedDir() / "default.ini", "default.ini");
    c.make();

    Run run = Runner(c.args);
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    size_t at = run.err.find(c.line);
    EXPECT_NE(at, std::string::npos) << "standard error: " << run.err;
    if (at != std::string::npos) {
      EXPECT_EQ(run.err.find(c.line, at + 1), std::string::npos) << "said once: " << run.err;
    }
    if (c.status == 1) {
      EXPECT_EQ(run.out.rfind("Error: cannot read WR.ini", 0), 0u) << run.out;
    }
    if (c.mode == world::GAME_TITLE) {
      EXPECT_NE(run.err.find("back to the title"), std::string::npos) << run.err;
    }
    if (c.mode >= 0) {
      json::Value summary = Summary(run);
      EXPECT_EQ(summary["mode"].num, c.mode) << run.out;
    }
    if (c.redInMiddle) {
      std::string shot;
      ASSERT_TRUE(files::ReadWhole("ss/shot0001.bmp", &shot));
      size_t middle = 54 + 240 * static_cast<size_t>(bmp::Stride24(640)) + 320 * 3;
      EXPECT_GT(static_cast<uint8_t>(shot[middle + 2]), 200) << "the mesh is drawn, untextured";
    }
    fs::current_path(scratch.parent_path());
  }
}

}  // namespace
