// Tests of the resource caches: meshes, images, font images and sounds are
// found as named or in their folders, loaded once per name and shared, and a
// missing file is looked for again on every call.
#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/file_fixtures.h"
#include "core/registry.h"
#include "render/bmp.h"
#include "world_fixture.h"

namespace {


// A valid mesh file with no materials and no parts.
const std::string kEmptyMesh = std::string("V2GLMESH") + std::string(4, '\0');

// A plain 24-bit picture of the given size (width a multiple of 4).
std::string Picture(int w, int h) {
  std::vector<uint8_t> rows(static_cast<size_t>(bmp::Stride24(w)) * h, 120);
  return bmp::Encode24(w, h, rows);
}

// An 8-bit font sheet of the given size, every pixel fully covered.
std::string FontSheet(int w, int h) {
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 256; i++) palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = static_cast<uint8_t>(i);
  return bmp::Encode8(w, h, palette, std::vector<uint8_t>(static_cast<size_t>(w) * h, 255));
}

// One of the four loaders, with where its files live and a file it accepts.
struct Loader {
  const char* what;
  std::function<const void*(const std::string&)> load;
  std::string folder;
  std::string name;
  std::string bytes;
};

std::vector<Loader> Loaders() {
  return {
      {"mesh", [](const std::string& n) -> const void* { return mother::rLoadMesh(n); }, "mesh", "car.msh",
       kEmptyMesh},
      {"image", [](const std::string& n) -> const void* { return mother::LoadImage(n); }, "tex", "road.bmp",
       Picture(8, 4)},
      {"font", [](const std::string& n) -> const void* { return mother::LoadFontImage(n); }, "font",
       "digits_8.bmp", FontSheet(16, 8)},
      {"sound", [](const std::string& n) -> const void* { return mother::LoadSound(n); }, "sound", "beep.wav",
       SquareWav(2000)},
  };
}

class LoadersTest : public WorldTest {
 protected:
  static size_t Cached() {
    Mother* m = Actor::M;
    return m->MeshCache.size() + m->ImageCache.size() + m->SoundCache.size();
  }
};

class CarActor : public Actor {
 public:
  void DP() override {
    Actor::DP();
    MeshName = "car.msh";
  }
};

TEST_F(LoadersTest, ANameIsLoadedOnceAndTheCacheAnswersAfterwards) {
  for (const Loader& l : Loaders()) {
    SCOPED_TRACE(l.what);
    Put(l.folder + "/" + l.name, l.bytes);
    const void* first = l.load(l.name);
    ASSERT_NE(first, nullptr);
    // With the file gone only the cache can still answer.
    std::filesystem::remove(l.folder + "/" + l.name);
    EXPECT_EQ(l.load(l.name), first);
  }
  EXPECT_EQ(Cached(), 4u);
}

TEST_F(LoadersTest, ActorsNamingOneMeshShareIt) {
  Put("mesh/car.msh", kEmptyMesh);
  auto a = Spawn<CarActor>(nullptr);
  auto b = Spawn<CarActor>(nullptr);
  ASSERT_NE(a->LoadedMesh, nullptr);
  EXPECT_TRUE(a->bHasMesh);
  EXPECT_EQ(a->LoadedMesh, b->LoadedMesh);
  EXPECT_EQ(Actor::M->MeshCache.size(), 1u);
}

TEST_F(LoadersTest, EmptyNamesGiveNullAndCacheNothing) {
  for (const Loader& l : Loaders()) EXPECT_EQ(l.load(""), nullptr) << l.what;
  // A name cut at its first NUL is empty too.
  Put("image/x.bmp", Picture(4, 4));
  EXPECT_EQ(mother::LoadImage(std::string("\0x.bmp", 6)), nullptr);
  EXPECT_EQ(mother::LoadFontImage(std::string("\0x.bmp", 6)), nullptr);
  EXPECT_EQ(Cached(), 0u);
}

TEST_F(LoadersTest, AMissingFileIsLookedForAgainOnEveryCall) {
  for (const Loader& l : Loaders()) {
    SCOPED_TRACE(l.what);
    size_t before = Cached();
    EXPECT_EQ(l.load(l.name), nullptr);
    EXPECT_EQ(l.load(l.name), nullptr);
    EXPECT_EQ(Cached(), before);
    Put(l.folder + "/" + l.name, l.bytes);
    EXPECT_NE(l.load(l.name), nullptr) << "found once it exists";
    EXPECT_EQ(Cached(), before + 1);
  }
}

TEST_F(LoadersTest, TheNameAsGivenComesBeforeTheFolder) {
  Put("beep.wav", SquareWav(1000));
  Put("sound/beep.wav", SquareWav(4000));
  Sound* given = mother::LoadSound("beep.wav");
  Sound* folder = mother::LoadSound("sound/beep.wav");
  ASSERT_TRUE(given && given->Chunk && folder && folder->Chunk);
  EXPECT_LT(given->Chunk->alen, folder->Chunk->alen);

  Put("road.bmp", Picture(12, 4));
  Put("hud/road.bmp", Picture(8, 4));
  ASSERT_NE(mother::LoadImage("road.bmp"), nullptr);
  EXPECT_EQ(mother::LoadImage("road.bmp")->Width, 12u);
}

TEST_F(LoadersTest, ImageFoldersAreSearchedInOrderSkippingDirectories) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> files;  // folder, picture width; width 0 = a directory
    uint32_t width;
  } cases[] = {
      {"a.bmp", {{"hud", 4}, {"image", 8}, {"tex", 12}}, 4},
      {"b.bmp", {{"image", 8}, {"tex", 12}}, 8},
      {"c.bmp", {{"tex", 12}}, 12},
      {"d.bmp", {{"hud", 0}, {"image", 8}, {"tex", 12}}, 8},
      {"e.bmp", {{"hud", 0}, {"image", 0}, {"tex", 12}}, 12},
  };
  for (const Case& c : cases) {
    for (const auto& [folder, width] : c.files) {
      std::string path = folder + "/" + c.name;
      if (width == 0)
        std::filesystem::create_directories(path);
      else
        Put(path, Picture(width, 4));
    }
    Image* image = mother::LoadImage(c.name);
    ASSERT_NE(image, nullptr) << c.name;
    EXPECT_EQ(image->Width, c.width) << c.name;
  }
}

TEST_F(LoadersTest, PlainAndFontImagesShareOneCacheFirstLoadDecides) {
  Put("image/big_8.bmp", Picture(8, 4));
  Put("font/big_8.bmp", FontSheet(16, 8));
  Image* plain = mother::LoadImage("big_8.bmp");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(mother::LoadFontImage("big_8.bmp"), plain);
  EXPECT_EQ(plain->Width, 8u);
  EXPECT_TRUE(std::isnan(plain->CharSize)) << "still the plain picture";

  Put("image/small_8.bmp", Picture(8, 4));
  Put("font/small_8.bmp", FontSheet(16, 8));
  Image* font = mother::LoadFontImage("small_8.bmp");
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(mother::LoadImage("small_8.bmp"), font);
  EXPECT_EQ(font->Width, 16u);
  EXPECT_EQ(font->CharSize, 8.0f);
}

TEST_F(LoadersTest, BackslashSeparatedNamesAreFound) {
  Put("sound/x.wav", SquareWav(500));
  Put("mesh/cars/a.msh", kEmptyMesh);
  Put("image/ui/p.bmp", Picture(4, 4));
  Sound* sound = mother::LoadSound("sound\\x.wav");
  ASSERT_NE(sound, nullptr);
  EXPECT_NE(sound->Chunk, nullptr);
  EXPECT_NE(mother::rLoadMesh("cars\\a.msh"), nullptr);
  EXPECT_NE(mother::LoadImage("ui\\p.bmp"), nullptr);
}

TEST_F(LoadersTest, AnUndecodableSoundIsCachedWithoutASampleAndNotRetried) {
  Put("sound/bad.wav", "this is not a wave file");
  Sound* bad = mother::LoadSound("bad.wav");
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->Chunk, nullptr);
  Put("sound/bad.wav", SquareWav(500));
  EXPECT_EQ(mother::LoadSound("bad.wav"), bad);
  EXPECT_EQ(bad->Chunk, nullptr);
}

// A picture the reader refuses has no texture of its own; handing out an
// empty record would draw whatever texture sits in slot 0.
TEST_F(LoadersTest, ARefusedPictureCountsAsMissing) {
  Put("image/bad.bmp", "BM but nothing more");
  EXPECT_EQ(mother::LoadImage("bad.bmp"), nullptr);
  EXPECT_EQ(Cached(), 0u);
  Put("image/bad.bmp", Picture(4, 4));
  EXPECT_NE(mother::LoadImage("bad.bmp"), nullptr);
}

// Names from fixed-size fields carry NULs after the text: they all share
// the entry of the cut name instead of loading a texture per call.
TEST_F(LoadersTest, ANameWithANulIsCutAndLoadedOnce) {
  Put("image/p.bmp", Picture(4, 4));
  const std::string padded("p.bmp\0\0\0", 8);
  Image* first = mother::LoadImage(padded);
  ASSERT_NE(first, nullptr);
  size_t textures = subs::TexNames.size();
  EXPECT_EQ(mother::LoadImage(padded), first);
  EXPECT_EQ(mother::LoadImage("p.bmp"), first);
  EXPECT_EQ(subs::TexNames.size(), textures);
  EXPECT_EQ(Actor::M->ImageCache.size(), 1u);
}

}  // namespace
