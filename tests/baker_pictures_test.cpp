// The baked pictures and font sheet, read back through the game's own
// readers: every picture is a 24-bit picture the game can take, fits where
// the overlay draws it and is not empty; the lit halves of meters and life
// bars are the bright ones; the font sheet holds the printable letters, each
// inside its cell, on one baseline and narrow enough for the overlay's spacing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "render/image.h"
#include "tests/bake_fixture.h"
#include "tests/world_fixture.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Baked() { return BakedDir(); }

class BakedPicturesTest : public WorldTest {
 protected:
  // The picture as the game decodes it: RGBA, bottom row first.
  Image Picture(const std::string& name) {
    Image image;
    EXPECT_TRUE(subs::LoadTex((Baked() / "hud" / name).string(), &image)) << name;
    return image;
  }
  static std::string Bytes(const std::string& relative) {
    std::string bytes;
    EXPECT_TRUE(files::ReadWhole((Baked() / relative).string(), &bytes)) << relative;
    return bytes;
  }
  static int BitsPerPixel(const std::string& bytes) {
    return bytes.size() < 30 ? 0 : static_cast<uint8_t>(bytes[28]) | static_cast<uint8_t>(bytes[29]) << 8;
  }
  // RGBA of pixel (x, y) counted from the TOP-left, as the picture is seen.
  static const uint8_t* At(const Image& image, uint32_t x, uint32_t y) {
    return &image.Pixels[((image.Height - 1 - y) * image.Width + x) * 4];
  }
  static double Brightness(const Image& image) {
    double sum = 0;
    for (size_t i = 0; i < image.Pixels.size(); i += 4)
      sum += image.Pixels[i] + image.Pixels[i + 1] + image.Pixels[i + 2];
    return sum / (image.Pixels.size() / 4);
  }
};

// How the overlay draws each picture and so how big it may be: the room
// between neighbours at the picture's scale. Pictures laid over the scene
// with alpha blending keep a see-through border, so that the texture's
// wrap-around filtering never smears one edge onto the other.
struct Placement {
  const char* name;
  uint32_t maxWidth, maxHeight;  // 0: exactly the minimum
  uint32_t minWidth, minHeight;
  bool clearBorder;
};

const Placement kPlacements[] = {
    {"title.bmp", 640, 240, 256, 96, true},       // above the first menu row at y 48
    {"menu_stage.bmp", 640, 64, 128, 32, true},   // menu rows are 64 apart
    {"menu_net.bmp", 640, 64, 128, 32, true},
    {"menu_exit.bmp", 640, 64, 128, 32, true},
    {"menu_2p.bmp", 640, 40, 128, 32, true},      // centred at y 220: between EXIT and the foot
    {"menu_host.bmp", 256, 64, 96, 32, true},     // host and client centres are 256 apart
    {"menu_client.bmp", 256, 64, 96, 32, true},
    {"ip1.bmp", 64, 48, 48, 24, true},            // address boxes are 64 apart
    {"ip2.bmp", 64, 48, 48, 24, true},
    {"menu_vehsel.bmp", 640, 56, 256, 24, true},  // the vehicle name follows at y -180
    {"sel_meterF.bmp", 0, 0, 128, 32, false},     // a fill value of 1 fills 128 pixels
    {"sel_meterE.bmp", 0, 0, 128, 32, false},
    {"str_ready.bmp", 426, 320, 128, 48, true},   // at scale 1.5 within 640 x 480
    {"str_start.bmp", 426, 320, 128, 48, true},
    {"str_clear.bmp", 426, 320, 128, 48, true},
    {"str_gover.bmp", 426, 320, 128, 48, true},
    {"str_win.bmp", 426, 320, 128, 48, true},
    {"str_lose.bmp", 426, 320, 128, 48, true},
    {"life.bmp", 128, 64, 64, 32, false},         // 96 apart at scale 0.75, above the bottom edge
    {"trap.bmp", 128, 64, 64, 32, false},
    {"ammo.bmp", 128, 64, 64, 32, false},
    {"megab.bmp", 128, 64, 64, 32, false},
    {"en1_life.bmp", 0, 0, 256, 32, false},       // life is lost over 256 pixels
    {"en1_nolife.bmp", 0, 0, 256, 32, false},
    {"en2_life.bmp", 0, 0, 256, 32, false},
    {"en2_nolife.bmp", 0, 0, 256, 32, false},
    {"en3_life.bmp", 0, 0, 256, 32, false},
    {"en3_nolife.bmp", 0, 0, 256, 32, false},
    {"black.bmp", 640, 480, 80, 60, false},       // stretched 8 times over the whole screen
};

TEST_F(BakedPicturesTest, EveryPictureIsAColourPictureThatFitsWhereItIsDrawn) {
  for (const Placement& p : kPlacements) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(BitsPerPixel(Bytes(std::string("hud/") + p.name)), 24);
    const Image image = Picture(p.name);
    ASSERT_EQ(image.Pixels.size(), size_t{image.Width} * image.Height * 4);
    EXPECT_EQ(image.Width % 4, 0u);
    EXPECT_GE(image.Width, p.minWidth);
    EXPECT_GE(image.Height, p.minHeight);
    EXPECT_LE(image.Width, p.maxWidth ? p.maxWidth : p.minWidth);
    EXPECT_LE(image.Height, p.maxHeight ? p.maxHeight : p.minHeight);

    size_t opaque = 0, border = 0;
    for (uint32_t y = 0; y < image.Height; y++)
      for (uint32_t x = 0; x < image.Width; x++) {
        if (At(image, x, y)[3] == 0) continue;
        opaque++;
        border += x == 0 || y == 0 || x == image.Width - 1 || y == image.Height - 1;
      }
    EXPECT_GT(opaque, image.Pixels.size() / 4 / 20) << "mostly see-through";
    if (p.clearBorder) {
      EXPECT_EQ(border, 0u) << "drawn up to its edge";
    }
  }
}

TEST_F(BakedPicturesTest, LitPartsOfMetersAndLifeBarsOutshineTheirEmptyParts) {
  // The overlay shows a driver's "enN_life" over the share of life LOST and
  // "enN_nolife" over what remains, so the remaining life is the lit one.
  const std::pair<const char*, const char*> litAndEmpty[] = {{"sel_meterF.bmp", "sel_meterE.bmp"},
                                                            {"en1_nolife.bmp", "en1_life.bmp"},
                                                            {"en2_nolife.bmp", "en2_life.bmp"},
                                                            {"en3_nolife.bmp", "en3_life.bmp"}};
  for (const auto& [lit, empty] : litAndEmpty) {
    SCOPED_TRACE(lit);
    EXPECT_GT(Brightness(Picture(lit)), 2 * Brightness(Picture(empty)));
  }
  // Each driver has a colour of its own.
  const Image a = Picture("en1_nolife.bmp"), b = Picture("en2_nolife.bmp"), c = Picture("en3_nolife.bmp");
  const uint8_t *pa = At(a, 128, 16), *pb = At(b, 128, 16), *pc = At(c, 128, 16);
  EXPECT_FALSE(std::equal(pa, pa + 3, pb));
  EXPECT_FALSE(std::equal(pb, pb + 3, pc));
  EXPECT_FALSE(std::equal(pa, pa + 3, pc));
}

TEST_F(BakedPicturesTest, AddressDotFollowsEveryPartButTheLastOnTheDigitsBaseline) {
  // The digits are written 28 units left of the box's centre; the dot lies
  // right of them, low on the line as a typed "." would.
  for (const char* name : {"ip1.bmp", "ip2.bmp"}) {
    SCOPED_TRACE(name);
    const Image image = Picture(name);
    uint32_t top = image.Height, bottom = 0, count = 0;
    for (uint32_t y = 0; y < image.Height; y++)
      for (uint32_t x = 57; x < image.Width; x++)
        if (At(image, x, y)[3]) {
          count++;
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    if (std::string(name) == "ip2.bmp") {
      EXPECT_EQ(count, 0u);
    } else {
      ASSERT_GT(count, 0u);
      EXPECT_GT((top + bottom) / 2, image.Height / 2 + 2) << "the dot floats like a '-'";
      EXPECT_LT(bottom, image.Height - 4) << "the dot drops below the digits";
    }
  }
}

TEST_F(BakedPicturesTest, ShadeIsDarkButNeverSeeThrough) {
  const Image shade = Picture("black.bmp");
  for (size_t i = 0; i < shade.Pixels.size(); i += 4) {
    ASSERT_EQ(shade.Pixels[i + 3], 255) << "pure black would not shade anything";
    ASSERT_LT(shade.Pixels[i] + shade.Pixels[i + 1] + shade.Pixels[i + 2], 3 * 40);
  }
}

// The font sheet: 16 x 16 cells of 32 pixels, row 0 at the top.
class BakedFontTest : public BakedPicturesTest {
 protected:
  void SetUp() override {
    BakedPicturesTest::SetUp();
    // Read as the game reads it, by its name in the game's folder: the cell
    // size comes from the name's first underscore, which a path to the
    // checkout (/home/a_b/...) would otherwise hold.
    Put("font/Fro_32.bmp", Bytes("font/Fro_32.bmp"));
    ASSERT_TRUE(subs::LoadFont("font\\Fro_32.bmp", &font_));
  }
  // The coverage at (x, y) of byte c's cell, counted from the cell's top-left.
  uint8_t Coverage(int c, int x, int y) const {
    const uint32_t sx = static_cast<uint32_t>(c % 16 * 32 + x), sy = static_cast<uint32_t>(c / 16 * 32 + y);
    return font_.Pixels[((font_.Height - 1 - sy) * font_.Width + sx) * 2 + 1];
  }
  struct Ink {
    int left = 32, right = -1, top = 32, bottom = -1;  // inclusive; right < left when empty
    bool Empty() const { return right < left; }
    int Width() const { return right - left + 1; }
  };
  Ink InkOf(int c) const {
    Ink ink;
    for (int y = 0; y < 32; y++)
      for (int x = 0; x < 32; x++)
        if (Coverage(c, x, y) > 0) {
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x);
          ink.top = std::min(ink.top, y);
          ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
  }
  Image font_;
};

TEST_F(BakedFontTest, SheetIsAGreyscale512SheetOf32PixelCells) {
  const std::string bytes = Bytes("font/Fro_32.bmp");
  EXPECT_EQ(BitsPerPixel(bytes), 8);
  ASSERT_GE(bytes.size(), 1078u);
  for (int i = 0; i < 256; i++) {
    SCOPED_TRACE(i);
    for (int k = 0; k < 3; k++) ASSERT_EQ(static_cast<uint8_t>(bytes[54 + 4 * i + k]), i);
  }
  EXPECT_EQ(font_.Width, 512u);
  EXPECT_EQ(font_.Height, 512u);
  EXPECT_EQ(font_.CharSize, 32.0f);
}

TEST_F(BakedFontTest, PrintableLettersHaveInkAndEveryOtherCellIsEmpty) {
  for (int c = 0; c < 256; c++) {
    SCOPED_TRACE(c);
    // The overlay pads numbers with zero bytes, drawn as glyph 0.
    const bool printable = c > 32 && c < 127;
    EXPECT_EQ(InkOf(c).Empty(), !printable);
  }
}

TEST_F(BakedFontTest, LettersSitOnOneBaselineCentredAndNarrowerThanTheirSpacing) {
  const int baseline = InkOf('H').bottom;
  for (char c : std::string("ABEHIMWZxz0123456789")) EXPECT_EQ(InkOf(static_cast<unsigned char>(c)).bottom, baseline) << c;
  for (char c : std::string("gjpqy")) EXPECT_GT(InkOf(static_cast<unsigned char>(c)).bottom, baseline + 3) << c;
  for (int c = 33; c < 127; c++) {
    SCOPED_TRACE(static_cast<char>(c));
    const Ink ink = InkOf(c);
    // A clear pixel all round keeps the texture's filtering out of the neighbours.
    EXPECT_GE(ink.left, 1);
    EXPECT_GE(ink.top, 1);
    EXPECT_LE(ink.right, 30);
    EXPECT_LE(ink.bottom, 30);
    // Text is mostly set 0.6 cells (19.2 pixels) apart.
    EXPECT_LE(ink.Width(), 19);
    EXPECT_LE(std::abs(ink.left - (31 - ink.right)), 1) << "off centre";
  }
}

}  // namespace
