// The baked working directory as a whole: every file the game asks for is
// there, every name the game's code spells out resolves, meshes name only
// textures that exist, the stages chain to the end and their start points
// are on the ground they describe, and two bakes give the same bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "render/subs.h"
#include "render/v2Mesh.h"
#include "arena/stage_file.h"

namespace fs = std::filesystem;

#include "tests/bake_fixture.h"
namespace {



// Maps each regular file to its whole contents, keyed by its path relative to root. Two trees in
// different places therefore give the same key for the same file, such as "mesh/unit.msh", and can
// be compared entry by entry.
std::map<std::string, std::string> ReadTree(const fs::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::string bytes;
    files::ReadWhole(entry.path().string(), &bytes);
    out[fs::relative(entry.path(), root).string()] = bytes;
  }
  return out;
}

bool Exists(const std::string& relative) { return fs::is_regular_file(BakedDir() / relative); }

// Where the game looks for a name of each kind.
std::vector<std::string> Folders(const std::string& name) {
  // The length guard matters for short names. For "abc" and ".msh", rfind gives npos, and 3 - 4 in
  // unsigned arithmetic wraps to that same value, so the equality alone would call it a match.
  auto ends = [&](const char* ext) { return name.size() > 4 && name.rfind(ext) == name.size() - std::string(ext).size(); };
  if (ends(".msh")) return {"mesh"};
  if (ends(".va")) return {"Anim"};
  if (ends(".wav") || ends(".ogg")) return {"sound"};
  if (ends(".stg")) return {"stage"};
  // A prefix test that must come before the fallback: "Fro_32.bmp" would otherwise be sought among
  // the images.
  if (name.rfind("Fro_", 0) == 0) return {"font"};
  return {"hud", "image", "tex"};
}

// A name that already carries its folder is settled by the first check; a bare one is then tried
// in each of its kind's folders. Folders has no case for ".vlp", so those names rely on being
// written with "sound" in front.
bool Resolves(const std::string& name) {
  std::string path = files::GamePath(name);
  if (Exists(path)) return true;
  for (const std::string& dir : Folders(path))
    if (Exists(dir + "/" + path)) return true;
  return false;
}

TEST(Bake, EveryFileTheGameAsksForIsThere) {
  const char* names[] = {
      "default.ini", "unit.msh", "unit2.msh", "unit4.msh", "unit5.msh", "unit6.msh", "unit.va", "unit2.va",
      "unit3.va", "unit4.va", "shot.msh", "trap1.msh", "traplight.msh", "item_power.msh", "item_repair.msh",
      "light.msh", "exp.msh", "fire.msh", "bfire.msh", "cfire.msh", "wave.msh", "ltower.msh", "shockwave.msh",
      "poweref.msh", "spark.msh", "gomi.msh", "selback.msh", "cleared.msh", "stage01.stg", "stage05.stg",
      "title.bmp", "menu_stage.bmp", "menu_net.bmp", "menu_exit.bmp", "menu_2p.bmp", "menu_host.bmp", "menu_client.bmp",
      "menu_vehsel.bmp", "ip1.bmp", "ip2.bmp", "sel_meterF.bmp", "sel_meterE.bmp", "str_ready.bmp",
      "str_start.bmp", "str_clear.bmp", "str_gover.bmp", "str_win.bmp", "str_lose.bmp", "life.bmp", "trap.bmp",
      "ammo.bmp", "megab.bmp", "en1_life.bmp", "en1_nolife.bmp", "en2_life.bmp", "en2_nolife.bmp",
      "en3_life.bmp", "en3_nolife.bmp", "black.bmp", "Fro_32.bmp", "shot.wav", "expl.wav", "crush.wav",
      "bind.wav", "mine.wav", "mineset.wav", "mboost00.wav", "mboost01.wav", "move.wav", "sel.wav",
      "power.wav", "repair2.wav", "sound\\WR1.ogg", "sound\\WR2.ogg", "sound\\WR3.ogg", "sound\\WR1.vlp",
      "sound\\WR2.vlp", "sound\\WR3.vlp"};
  for (const char* name : names) EXPECT_TRUE(Resolves(name)) << name;
}

// Every file name spelled out in the game's code must resolve.
TEST(Bake, EveryNameInTheGamesCodeResolves) {
  // Only a whole quoted name counts, made of letters, digits, underscores and backslashes. Names
  // pieced together at run time, or holding a slash or hyphen, pass unchecked, while a quoted name
  // inside a comment is checked too.
  std::regex literal("\"([A-Za-z0-9_\\\\]+\\.(msh|va|bmp|wav|ogg|stg))\"");
  int checked = 0;
  for (const char* folder : {"shell", "runner", "core", "render", "battle", "stage", "fx", "net"}) {
    fs::path dir = fs::path(WR_SOURCE_DIR) / folder;
    if (!fs::exists(dir)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      std::string source = text.str();
      // The iterator points into source, so the text has to stay in a named string for the whole
      // loop. Group 1 is the name without its quotes.
      for (std::sregex_iterator it(source.begin(), source.end(), literal), end; it != end; ++it) {
        EXPECT_TRUE(Resolves((*it)[1].str())) << (*it)[1].str() << " named in " << entry.path();
        checked++;
      }
    }
  }
  // With a wrong source directory every folder would be skipped and the test would pass having
  // checked nothing.
  EXPECT_GT(checked, 0);
}

TEST(Bake, MeshesNameOnlyTexturesThatExist) {
  int meshes = 0;
  for (const auto& entry : fs::directory_iterator(BakedDir() / "mesh")) {
    MeshFile mesh;
    mesh.Load(entry.path().string());
    EXPECT_FALSE(mesh.Objects.empty()) << entry.path();
    for (const auto& [name, material] : mesh.Materials) {
      std::string texture = subs::NullCut(material.TextureName);
      // A material may go without a texture; only a name that is given has to resolve.
      if (!texture.empty()) {
        EXPECT_TRUE(Resolves(texture)) << texture << " of " << entry.path();
      }
    }
    // The link the other way: each object's material must be a key of the mesh's own table.
    for (const auto& [name, object] : mesh.Objects)
      EXPECT_TRUE(mesh.Materials.count(object.MaterialName)) << name << " of " << entry.path();
    meshes++;
  }
  EXPECT_GT(meshes, 20);
}

// The map scales the areas by the stage's Scale, not the start points.
bool Inside(const Area& a, float scale, float x, float z) {
  // The area holds low x, low z, high x, high z. The bounds are strict: with 10 as high x and a
  // scale of 2, x = 19 is inside and x = 20 is not.
  return x > a[0] * scale && x < a[2] * scale && z > a[1] * scale && z < a[3] * scale;
}

// One drivable area is enough, but every obstacle must be clear of the start. A start exactly on
// an edge counts as outside, which fails for a lone drivable area and passes for an obstacle.
void ExpectOnTheGround(const StageFile& s, const Vector& start, const std::string& what) {
  bool in = false;
  for (const Area& a : s.InAreas) in = in || Inside(a, s.Scale, start.X, start.Z);
  EXPECT_TRUE(in) << what << " is outside every drivable area";
  for (const Area& a : s.OutAreas) EXPECT_FALSE(Inside(a, s.Scale, start.X, start.Z)) << what << " is in an obstacle";
}

TEST(Bake, StagesChainToTheEndWithStartsOnTheGround) {
  auto load = [](const std::string& name, StageFile* s) {
    std::string bytes;
    return files::ReadWhole((BakedDir() / "stage" / name).string(), &bytes) && DecodeStage(bytes, s);
  };
  std::set<std::string> seen;
  std::string name = "stage01.stg";
  int enemiesBefore = 0;
  while (name != "FIN") {
    // insert reports false for a stage already visited. The assertion leaves the test there, since
    // a looping chain would never reach "FIN".
    ASSERT_TRUE(seen.insert(name).second) << "the chain loops back to " << name;
    StageFile s;
    ASSERT_TRUE(load(name, &s)) << name;
    EXPECT_TRUE(Resolves(s.LevelMesh)) << s.LevelMesh;
    EXPECT_FALSE(s.InAreas.empty()) << name;
    EXPECT_GE(s.EnemyNum, 1) << name;
    // Equal counts are allowed; only a drop from one stage to the next fails.
    EXPECT_GE(static_cast<int>(s.EnemyNum), enemiesBefore) << name << " has fewer drivers than the one before";
    enemiesBefore = s.EnemyNum;
    ExpectOnTheGround(s, s.PlayerStart, name + " player start");
    for (int i = 0; i < s.EnemyNum; i++) ExpectOnTheGround(s, s.EnemyStart[i], name + " driver " + std::to_string(i));
    name = s.NextStage;
  }
  EXPECT_GE(seen.size(), 4u) << "at least four single-play stages";
  StageFile net;
  // Loaded by name, so its two starts are checked whether or not the chain passes through it.
  ASSERT_TRUE(load("stage05.stg", &net));
  ExpectOnTheGround(net, net.PlayerStart, "host start");
  ExpectOnTheGround(net, net.EnemyStart[0], "client start");
}

TEST(Bake, TwoBakesGiveTheSameBytes) {
  // The process id keeps test runs going on at the same time out of each other's folder;
  // remove_all clears what an earlier process with that id may have left.
  fs::path second = fs::temp_directory_path() / ("wobble-bake-again-" + std::to_string(getpid()));
  fs::remove_all(second);
  std::string command = std::string(WR_BAKER_BIN) + " " + second.string() + " >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The game's folder may also hold what the game wrote (WR.ini, ss/), so
  // the comparison starts from the fresh bake.
  auto fresh = ReadTree(second), built = ReadTree(BakedDir());
  // Both trees are in memory by now, so the folder can go before an assertion below ends the test
  // early.
  fs::remove_all(second);
  ASSERT_GT(fresh.size(), 50u);
  for (const auto& [path, bytes] : fresh) {
    auto it = built.find(path);
    ASSERT_NE(it, built.end()) << path;
    // Comparing inside EXPECT_TRUE keeps whole binary files out of the failure message.
    EXPECT_TRUE(bytes == it->second) << path << " differs between two bakes";
  }
}

}  // namespace
