// The headless runner's asset preview, run as a program in a working
// directory made by hand: a mesh shows on the turntable, a picture shows
// with black as its transparent colour, and a damaged mesh ends the run
// with one error line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "render/bmp.h"
#include "render/v2Mesh.h"
#include "tests/world_fixture.h"

namespace {

const char kIni[] =
    "[Global]\nWidth=640\nHeight=480\nFullScreen=0\nAntiAlias=0\nReceivePort=8228\nSendPort=8228\n";

struct RunResult {
  int status = -1;
  std::string out;
};

RunResult Runner(const std::string& args) {
  RunResult run;
  std::string command = std::string("SDL_AUDIODRIVER=dummy ") + WR_HEADLESS_BIN + " " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) run.out.append(buf, n);
  int raw = pclose(pipe);
  run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return run;
}

// A screenshot's pixel (x, y from the bottom-left) as R, G, B.
std::array<int, 3> ShotPixel(const std::string& bmpBytes, int width, int x, int y) {
  size_t at = 54 + static_cast<size_t>(y) * bmp::Stride24(width) + static_cast<size_t>(x) * 3;
  return {static_cast<uint8_t>(bmpBytes[at + 2]), static_cast<uint8_t>(bmpBytes[at + 1]),
          static_cast<uint8_t>(bmpBytes[at])};
}

std::string RedTriangleMesh(uint32_t trianglesClaimed = 1) {
  NamedMaterial red;
  red.Name = "glow";
  red.M.Emission[0] = 1;
  red.M.Emission[3] = 1;
  red.M.Diffuse[3] = 1;
  NamedObject tri;
  tri.Name = "tri";
  tri.O.MaterialName = "glow";
  // Big and upright, facing the camera on +Z, both windings lit by emission.
  tri.O.Vertices = {-80, -40, 0, 80, -40, 0, 0, 90, 0};
  tri.O.TexCoords = {0, 0, 1, 0, 0, 1};
  std::string bytes = EncodeMeshFile({red}, {tri});
  if (trianglesClaimed != 1) {
    // The object's triangle count follows the header, the material record and the object's text length.
    size_t at = 12 + 4 + (red.Name.size() + 1) + 52 + 4;
    for (int i = 0; i < 4; i++) bytes[at + i] = static_cast<char>((trianglesClaimed >> (8 * i)) & 0xFF);
  }
  return bytes;
}

class RunnerTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    Put("default.ini", kIni);
  }
};

TEST_F(RunnerTest, MeshPreviewShowsTheMeshInTheMiddle) {
  Put("mesh/red.msh", RedTriangleMesh());
  RunResult run = Runner("--view-mesh red.msh --frames 3 --shot-at 2 --seed 1");
  ASSERT_EQ(run.status, 0) << run.out;
  std::string shot;
  ASSERT_TRUE(files::ReadWhole("ss/shot0001.bmp", &shot));
  auto middle = ShotPixel(shot, 640, 320, 240);
  EXPECT_GT(middle[0], 200) << "red in the middle";
  EXPECT_LT(middle[1], 60);
  auto corner = ShotPixel(shot, 640, 5, 5);
  EXPECT_NEAR(corner[0], 128, 2) << "mid-grey background";
  EXPECT_NEAR(corner[1], 128, 2);
}

TEST_F(RunnerTest, MeshWithAnImpossibleTriangleCountEndsTheRun) {
  Put("mesh/red.msh", RedTriangleMesh(4000000000u));
  RunResult run = Runner("--view-mesh red.msh --frames 3");
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(run.out.rfind("Error: ", 0), 0u) << run.out;
  EXPECT_NE(run.out.find("red.msh"), std::string::npos) << "the message names the file: " << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2) << "one error line, then the summary";
}

TEST_F(RunnerTest, PicturePreviewUsesBlackAsTransparent) {
  // 64 x 32, a black border four pixels wide around a yellow field.
  std::vector<uint8_t> rows(static_cast<size_t>(bmp::Stride24(64)) * 32, 0);
  for (int y = 4; y < 28; y++)
    for (int x = 4; x < 60; x++) {
      size_t at = static_cast<size_t>(y) * bmp::Stride24(64) + x * 3;
      rows[at] = 250;
      rows[at + 1] = 220;
      rows[at + 2] = 10;
    }
  Put("hud/card.bmp", bmp::Encode24(64, 32, rows));
  RunResult run = Runner("--view-image card.bmp --frames 3 --shot-at 2");
  ASSERT_EQ(run.status, 0) << run.out;
  std::string shot;
  ASSERT_TRUE(files::ReadWhole("ss/shot0001.bmp", &shot));
  // The picture is centred: it spans x 288..352 and y 224..256 on the 640 x 480 screen.
  auto field = ShotPixel(shot, 640, 320, 240);
  EXPECT_GT(field[0], 230);
  EXPECT_GT(field[1], 200);
  EXPECT_LT(field[2], 40);
  auto border = ShotPixel(shot, 640, 290, 226);
  EXPECT_NEAR(border[0], 128, 3) << "the black border lets the background through";
  EXPECT_NEAR(border[2], 128, 3);
}

}  // namespace
