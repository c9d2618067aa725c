// Tests of the BMP picture and font sheet readers: decoded pixels, colour
// key, textures and their slots, cell sizes from names, and refused files.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "tests/file_fixtures.h"
#include "render/bmp.h"
#include "render/image.h"
#include "render/subs.h"
#include "world_fixture.h"

namespace {


// One non-black colour throughout, so the colour key leaves the whole picture opaque. A 4 x 4
// picture takes 54 header bytes plus 4 * 4 * 3 = 48 of pixels, which the refusal cases below count
// on when they cut it short.
std::string Plain24(int w, int h) {
  return Picture24(w, h, [](int, int) { return Rgb{200, 100, 50}; });
}

// An 8-bit file with a grey palette and index(x, y) per pixel.
std::string Sheet8(int w, int h, const std::function<uint8_t(int, int)>& index) {
  std::vector<uint8_t> palette(768);
  // Entry i becomes the grey (i, i, i), three bytes an entry.
  for (int i = 0; i < 256; i++) palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = i;
  std::vector<uint8_t> indices(static_cast<size_t>(w) * h);
  // index(x, y) is stored row by row from y = 0, the same order in which the readers' Pixels are
  // compared.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) indices[static_cast<size_t>(y) * w + x] = index(x, y);
  return bmp::Encode8(w, h, palette, indices);
}

// Every pixel has index 255, full coverage when read as a font sheet. The file is 1078 + w * h
// bytes: 54 of header, 1024 of palette, then one byte a pixel.
std::string Plain8(int w, int h) {
  return Sheet8(w, h, [](int, int) { return uint8_t{255}; });
}

// The level-0 image of the texture at the slot, read back from GL.
std::vector<uint8_t> TextureBytes(uint32_t slot, GLenum format, size_t bytes) {
  std::vector<uint8_t> out(bytes);
  // The slot is an index into TexNames, not a GL name; at() throws if the slot was never filled.
  // The texture stays bound afterwards, and TexLevel and TexParam rely on that.
  glBindTexture(GL_TEXTURE_2D, subs::TexNames.at(slot));
  // With alignment 1 GL writes rows without padding, so `bytes` is exactly width * height * bytes
  // per pixel whatever the row length.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, out.data());
  return out;
}

// Asks about level 0 of whichever texture is bound, so call TextureBytes first to bind the one
// meant.
GLint TexLevel(GLenum what) {
  GLint v = 0;
  glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, what, &v);
  return v;
}

// Like TexLevel, reads from the currently bound texture, here its filter and wrap settings.
GLint TexParam(GLenum what) {
  GLint v = 0;
  glGetTexParameteriv(GL_TEXTURE_2D, what, &v);
  return v;
}

using ImageTest = WorldTest;

TEST_F(ImageTest, PictureIsRgbaBottomRowFirstAndUploadedAsIs) {
  // 32 x 16, every pixel different: red = x * 7 + 1, green = y * 15, blue = 9.
  Put("pic.bmp", Picture24(32, 16, [](int x, int y) {
        // The largest values, 31 * 7 + 1 = 218 and 15 * 15 = 225, fit a byte without wrapping, and
        // blue 9 keeps every pixel clear of the black colour key.
        return Rgb{static_cast<uint8_t>(x * 7 + 1), static_cast<uint8_t>(y * 15), 9};
      }));
  Image image;
  ASSERT_TRUE(subs::LoadTex("pic.bmp", &image));
  EXPECT_EQ(image.Width, 32u);
  EXPECT_EQ(image.Height, 16u);
  // A picture has no cell size and carries NaN instead. NaN is unequal even to itself, so an
  // equality check could not test this.
  EXPECT_TRUE(std::isnan(image.CharSize));
  // 32 * 16 pixels of 4 bytes.
  ASSERT_EQ(image.Pixels.size(), 2048u);
  EXPECT_EQ(std::vector<uint8_t>(image.Pixels.begin(), image.Pixels.begin() + 4),
            (std::vector<uint8_t>{1, 0, 9, 255}));
  // Pixel 3 * 32 + 5 = 101 starts at byte 404; its red is 5 * 7 + 1 = 36 and its green 3 * 15 =
  // 45.
  size_t at = (3 * 32 + 5) * 4;  // (5, 3)
  EXPECT_EQ(std::vector<uint8_t>(image.Pixels.begin() + at, image.Pixels.begin() + at + 4),
            (std::vector<uint8_t>{36, 45, 9, 255}));

  // This also binds the texture that the level and parameter checks below look at, so it has to
  // come first.
  EXPECT_EQ(TextureBytes(image.TexSlot, GL_RGBA, 2048), image.Pixels);
  EXPECT_EQ(TexLevel(GL_TEXTURE_WIDTH), 32);
  EXPECT_EQ(TexLevel(GL_TEXTURE_HEIGHT), 16);
  // GL chooses the actual bit depth, so the check asks only that an alpha channel was kept.
  EXPECT_GT(TexLevel(GL_TEXTURE_ALPHA_SIZE), 0);
  EXPECT_EQ(TexParam(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(TexParam(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
  EXPECT_EQ(TexParam(GL_TEXTURE_WRAP_S), GL_REPEAT);
  EXPECT_EQ(TexParam(GL_TEXTURE_WRAP_T), GL_REPEAT);
}

TEST_F(ImageTest, OnlyPureBlackIsTransparent) {
  // The near misses, one channel at 1 or all three at 1, would turn transparent if the key were a
  // threshold instead of an exact match. Black appears twice to show that position does not
  // matter.
  const std::vector<Rgb> row = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                {255, 255, 255}, {0, 0, 0}, {128, 0, 128}, {1, 1, 1}};
  const uint8_t alpha[] = {0, 255, 255, 255, 255, 0, 255, 255};
  Put("key.bmp", Picture24(8, 4, [&](int x, int) { return row[x]; }));
  Image image;
  ASSERT_TRUE(subs::LoadTex("key.bmp", &image));
  for (int x = 0; x < 8; x++) {
    SCOPED_TRACE(x);
    // All rows are alike, so row order plays no part here. The colour bytes must survive even
    // where alpha is 0.
    const uint8_t* p = &image.Pixels[(8 + x) * 4];  // second row
    EXPECT_EQ(p[0], row[x].r);
    EXPECT_EQ(p[1], row[x].g);
    EXPECT_EQ(p[2], row[x].b);
    EXPECT_EQ(p[3], alpha[x]);
  }
}

TEST_F(ImageTest, EightBitPictureLooksColoursUpInItsPalette) {
  std::vector<uint8_t> palette(768, 0);
  auto entry = [&](int i, uint8_t r, uint8_t g, uint8_t b) {
    palette[i * 3] = r;
    palette[i * 3 + 1] = g;
    palette[i * 3 + 2] = b;
  };
  entry(0, 0, 0, 0);
  entry(1, 255, 255, 255);
  entry(2, 10, 20, 30);
  // One step of blue away from black, so it must stay opaque.
  entry(200, 0, 0, 1);
  // A second black entry: transparency follows the colour looked up, not index 0.
  entry(255, 0, 0, 0);
  const uint8_t indices[] = {0, 1, 2, 200, 255, 1, 0, 2};
  Put("pal.bmp", bmp::Encode8(4, 2, palette, std::vector<uint8_t>(indices, indices + 8)));
  Image image;
  ASSERT_TRUE(subs::LoadTex("pal.bmp", &image));
  ASSERT_EQ(image.Pixels.size(), 32u);
  // Eight RGBA pixels in index order. Indices 0 and 255 both give 0, 0, 0, 0, while index 200
  // gives 0, 0, 1, 255.
  const std::vector<uint8_t> expected = {0,  0,  0,  0,   255, 255, 255, 255, 10, 20, 30,
                                         255, 0, 0,  1,   255, 0,   0,   0,   0,  255, 255,
                                         255, 255, 0, 0,  0,   0,   10,  20,  30, 255};
  EXPECT_EQ(image.Pixels, expected);
}

TEST_F(ImageTest, BlackBorderDrawsSeeThrough) {
  // 64 x 32: an 8-pixel black border around yellow.
  Put("frame.bmp", Picture24(64, 32, [](int x, int y) {
        bool border = x < 8 || x >= 56 || y < 8 || y >= 24;
        return border ? Rgb{0, 0, 0} : Rgb{255, 255, 0};
      }));
  Image image;
  ASSERT_TRUE(subs::LoadTex("frame.bmp", &image));
  EXPECT_EQ(image.Pixels[3], 0);                        // bottom-left corner
  EXPECT_EQ(image.Pixels[(16 * 64 + 32) * 4 + 3], 255);  // middle

  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Depth values left in the buffer could otherwise reject the quad.
  glDisable(GL_DEPTH_TEST);
  // Blue occurs nowhere in the picture, so blue read back under the border means the background
  // shows through, while a border drawn opaque would read black.
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // On the 64 x 48 screen scale 10 makes one texel one pixel: columns 0..63, rows 8..39.
  subs::DrawImageA(&image, 0, 0, 10, 1);
  glFinish();
  auto rgb = [&](int x, int y) {
    auto p = Pixel(x, y);
    return std::vector<int>{p[0], p[1], p[2]};
  };
  // Screen row 24 is picture row 24 - 8 = 16, the yellow middle. The other four points fall in the
  // left, right and two horizontal border strips: rows 11 and 37, for instance, are picture rows 3
  // and 29. The border is symmetric, so the result is the same whichever way up the picture is
  // drawn.
  EXPECT_EQ(rgb(32, 24), (std::vector<int>{255, 255, 0}));
  EXPECT_EQ(rgb(3, 24), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(rgb(60, 24), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(rgb(32, 11), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(rgb(32, 37), (std::vector<int>{0, 0, 255}));
}

TEST_F(ImageTest, FontSheetIsWhiteWithCoverageAsAlpha) {
  // Bytes past width * height are not pixels and are left alone.
  Put("font_8.bmp", Sheet8(16, 8, [](int x, int y) { return static_cast<uint8_t>(y * 16 + x); }) +
                        std::string(40, '\x7f'));
  Image font;
  ASSERT_TRUE(subs::LoadFont("font_8.bmp", &font));
  EXPECT_EQ(font.Width, 16u);
  EXPECT_EQ(font.Height, 8u);
  EXPECT_EQ(font.CharSize, 8.0f);
  ASSERT_EQ(font.Pixels.size(), 256u);
  for (size_t i = 0; i < 128; i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(font.Pixels[i * 2], 255);
    EXPECT_EQ(font.Pixels[i * 2 + 1], i);
  }
  EXPECT_EQ(TextureBytes(font.TexSlot, GL_LUMINANCE_ALPHA, 256), font.Pixels);
  EXPECT_GT(TexLevel(GL_TEXTURE_LUMINANCE_SIZE), 0);
  EXPECT_GT(TexLevel(GL_TEXTURE_ALPHA_SIZE), 0);
  // No red bits tells a luminance-alpha texture from an RGBA one, which could also hold white with
  // alpha.
  EXPECT_EQ(TexLevel(GL_TEXTURE_RED_SIZE), 0);
  EXPECT_EQ(TexParam(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
  EXPECT_EQ(TexParam(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
}

TEST_F(ImageTest, BothReadersShareOneSlotCounter) {
  Put("a.bmp", Plain24(4, 4));
  Put("f_8.bmp", Plain8(8, 8));
  // Only the two signature bytes, so the load is refused and must not use up a slot: the next good
  // load gets 2, not 3.
  Put("bad.bmp", "BM");
  Image first, second, refused, third;
  ASSERT_TRUE(subs::LoadTex("a.bmp", &first));
  ASSERT_TRUE(subs::LoadFont("f_8.bmp", &second));
  ASSERT_FALSE(subs::LoadTex("bad.bmp", &refused));
  // Loading the same file again makes a new texture with its own slot; nothing is reused by name.
  ASSERT_TRUE(subs::LoadTex("a.bmp", &third));
  EXPECT_EQ(first.TexSlot, 0u);
  EXPECT_EQ(second.TexSlot, 1u);
  EXPECT_EQ(third.TexSlot, 2u);
  EXPECT_EQ(subs::Texs, 3u);
  ASSERT_EQ(subs::TexNames.size(), 3u);
  // glIsTexture is true only for a name that has been bound at least once, so a name merely
  // reserved would fail.
  for (GLuint name : subs::TexNames) EXPECT_TRUE(glIsTexture(name)) << name;
  EXPECT_NE(subs::TexNames[0], subs::TexNames[1]);
  EXPECT_NE(subs::TexNames[1], subs::TexNames[2]);
}

TEST_F(ImageTest, CellSizeComesFromTheName) {
  struct Case {
    std::string name;
    float size;
  };
  // The sizes match the leading number in the text between the first "_" and the next ".bmp":
  // "10B" gives 10, and an empty text gives 0. Upper-case ".BMP" does not count as the end mark,
  // and "my_fonts\\f_16.bmp" yields "fonts\\f_16", which starts with no digit. A size of 0 is
  // still a successful load.
  const Case cases[] = {
      {"font\\Fro_32.bmp", 32}, {"x_10B.bmp", 10},       {"nounderscore.bmp", 0},
      {"a_.bmp", 0},            {"b_7.bmp.bmp", 7},      {"c_9.BMP", 0},
      // The directory is part of the name: its underscore comes first.
      {"my_fonts\\f_16.bmp", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is written under the path GamePath makes of the name, while LoadFont is given the
    // name itself, backslashes included.
    Put(files::GamePath(c.name), Plain8(16, 16));
    Image font;
    ASSERT_TRUE(subs::LoadFont(c.name, &font));
    EXPECT_EQ(font.CharSize, c.size);
  }
}

TEST(Between, FindsTheTextBetweenTheMarks) {
  struct Case {
    std::string text, first, last, expected;
  };
  // The search for the last mark begins where the first one ends, and a missing mark gives an
  // empty text. In "a__b" the first "_" ends at position 2, where the second one starts, so
  // nothing lies between.
  const Case cases[] = {
      {"font\\Fro_32.bmp", "_", ".bmp", "32"},
      {"x_10B.bmp", "_", ".bmp", "10B"},
      {"nounderscore.bmp", "_", ".bmp", ""},
      {"a_.bmp", "_", ".bmp", ""},
      {"a_b_c.bmp.bmp", "_", ".bmp", "b_c"},  // first "_", nearest ".bmp" after it
      {"x.bmp_12", "_", ".bmp", ""},          // last only before first
      {"x.bmp_12.bmp", "_", ".bmp", "12"},
      {"a_12.bm", "_", ".bmp", ""},
      {"a__b", "_", "_", ""},                  // last may start right where first ends
      {"<<a>>", "<<", ">>", "a"},
      {"", "_", ".bmp", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(subs::between(c.text, c.first, c.last), c.expected);
  }
}

// A header of the given shape, followed by `extra` bytes of pixel data.
std::string Shaped(uint32_t w, uint32_t h, int bits, size_t extra) {
  // The sizes are written into the header by hand, so they can be impossible ones and need not
  // agree with the pixel data.
  std::string s = bmp::Header(0, 0, bits, 0);
  // Width sits at bytes 18 to 21 and height at 22 to 25, lowest byte first, as BMP stores them.
  for (int i = 0; i < 4; i++) {
    s[18 + i] = static_cast<char>(w >> (8 * i));
    s[22 + i] = static_cast<char>(h >> (8 * i));
  }
  // For an 8-bit shape the extra bytes stand for the 1024-byte palette as well as the pixels.
  return s + std::string(extra, '\x40');
}

TEST_F(ImageTest, ReadersRefuseFilesTheyCannotRead) {
  enum Reader { kTex, kFont, kBoth };
  struct Case {
    const char* what;
    Reader reader;
    std::string bytes;
  };
  // Apart from the cut-short cases, most have data enough for their shape, so that the shape alone
  // is the reason to refuse: the absurd width needs 1024 + 16384 = 17408 bytes and has 20000. The
  // 24-bit font sheet is 54 + 3072 = 3126 bytes, more than the 2102 an 8-bit one of that size
  // needs. Height 0xFFFFFFFF is -1 when read as signed.
  const Case cases[] = {
      {"empty file", kBoth, ""},
      {"header cut short", kBoth, Plain24(4, 4).substr(0, 30)},
      {"header only", kBoth, Shaped(4, 4, 8, 0)},
      {"width 0", kBoth, Shaped(0, 4, 8, 2000)},
      {"height 0", kBoth, Shaped(4, 0, 8, 2000)},
      {"width not a multiple of 4", kBoth, Shaped(30, 2, 8, 2000)},
      {"24-bit width not a multiple of 4", kTex, Shaped(6, 2, 24, 200)},
      {"24-bit one byte short", kTex, Plain24(4, 4).substr(0, 54 + 47)},
      {"8-bit palette cut short", kBoth, Shaped(4, 4, 8, 500)},
      {"8-bit one pixel short", kBoth, Plain8(8, 8).substr(0, 1078 + 63)},
      {"32 bits per pixel", kTex, Shaped(4, 4, 32, 64)},
      {"16 bits per pixel", kTex, Shaped(4, 4, 16, 64)},
      {"4 bits per pixel", kTex, Shaped(4, 4, 4, 1100)},
      {"1 bit per pixel", kTex, Shaped(4, 4, 1, 1100)},
      {"24-bit font sheet", kFont, Plain24(32, 32)},  // long enough for 8-bit
      {"negative height", kBoth, Shaped(4, 0xFFFFFFFFu, 8, 2000)},
      {"absurd width", kBoth, Shaped(16384, 1, 8, 20000)},
      // 0x40000000 * 4 * 3 wraps to 0 in 32 bits.
      {"size that overflows", kBoth, Shaped(0x40000000u, 4, 24, 2000)},
  };
  // One good load first, so the checks compare against a slot table that is not empty and would
  // notice an entry lost as well as one added.
  Put("good.bmp", Plain24(4, 4));
  Image before;
  ASSERT_TRUE(subs::LoadTex("good.bmp", &before));
  // A copy, so later changes to the table cannot alter what it is compared with.
  const std::vector<GLuint> names = subs::TexNames;
  for (const Case& c : cases) {
    for (Reader reader : {kTex, kFont}) {
      // A case marked kBoth runs once with each reader, the others only with their own.
      if (c.reader != kBoth && c.reader != reader) continue;
      SCOPED_TRACE(std::string(c.what) + (reader == kTex ? " (picture)" : " (font sheet)"));
      Put("bad_8.bmp", c.bytes);
      Image image;
      EXPECT_FALSE(reader == kTex ? subs::LoadTex("bad_8.bmp", &image)
                                  : subs::LoadFont("bad_8.bmp", &image));
      // A refused load must leave the caller's Image as it was built: no pixels, no size.
      EXPECT_TRUE(image.Pixels.empty());
      EXPECT_EQ(image.Width, 0u);
      EXPECT_EQ(subs::Texs, 1u);
      EXPECT_EQ(subs::TexNames, names);
    }
  }
  // A path that exists but cannot be read as a file.
  std::filesystem::create_directory("dir.bmp");
  Image image;
  EXPECT_FALSE(subs::LoadTex("dir.bmp", &image));
  EXPECT_FALSE(subs::LoadFont("dir.bmp", &image));
  // Neither failed read of the directory may have added a texture.
  EXPECT_EQ(subs::TexNames, names);
}

}  // namespace
