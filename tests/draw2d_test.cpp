// Tests of the 2D drawing on the virtual 640 x 480 screen: where pictures,
// meter parts and glyphs land, which texture cells they show, the state
// each call leaves, and the hud actor's picture.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/file_fixtures.h"
#include "core/registry.h"
#include "render/bmp.h"
#include "core/hud.h"
#include "render/image.h"
#include "render/subs.h"
#include "world_fixture.h"

namespace {

// Pixel rectangle [x0, x1) x [y0, y1), rows counted from the bottom.
struct Box {
  int x0, y0, x1, y1;
  bool operator==(const Box&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
  return os << "[" << b.x0 << ", " << b.x1 << ") x [" << b.y0 << ", " << b.y1 << ")";
}

// A world on a screen of W x H, set up for 2D the way the world's 2D pass is.
template <int W, int H>
class Screen2D : public WorldTest {
 protected:
  int ScreenWidth() const override { return W; }
  int ScreenHeight() const override { return H; }

  void SetUp() override {
    WorldTest::SetUp();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  // The pixels that are not the black background.
  Box Lit() {
    glFinish();
    Box b{W, H, 0, 0};
    for (int y = 0; y < H; y++)
      for (int x = 0; x < W; x++) {
        auto p = Pixel(x, y);
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
        b.x0 = std::min(b.x0, x);
        b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x + 1);
        b.y1 = std::max(b.y1, y + 1);
      }
    return b;
  }
  // The pixels a virtual rectangle (x to the right, y down) covers.
  static Box Virtual(float left, float top, float right, float bottom) {
    float sx = W / 640.0f, sy = H / 480.0f;
    return {static_cast<int>((left + 320) * sx), static_cast<int>((240 - bottom) * sy),
            static_cast<int>((right + 320) * sx), static_cast<int>((240 - top) * sy)};
  }
  // The colour at a virtual point.
  std::vector<int> At(float x, float y) {
    glFinish();
    auto p = Pixel(static_cast<int>((x + 320) * W / 640.0f), static_cast<int>((240 - y) * H / 480.0f));
    return {p[0], p[1], p[2]};
  }
  void Clear() { glClear(GL_COLOR_BUFFER_BIT); }
};

using Draw2D = Screen2D<640, 480>;
using Draw2DLarge = Screen2D<1280, 960>;


// A 24-bit picture whose pixel (x, y), from the bottom-left, is colour(x, y).
Image LoadPicture(const std::string& name, int w, int h,
                  const std::function<Rgb(int, int)>& colour) {
  EXPECT_TRUE(files::WriteWhole(name, Picture24(w, h, colour)));
  Image image;
  EXPECT_TRUE(subs::LoadTex(name, &image));
  return image;
}

Image White(int w, int h) {
  return LoadPicture("white.bmp", w, h, [](int, int) { return Rgb{255, 255, 255}; });
}

// A font sheet whose coverage at (x, y), counted from the TOP-left as the
// cells are laid out, is coverage(x, y).
Image LoadSheet(const std::string& name, int w, int h,
                const std::function<uint8_t(int, int)>& coverage) {
  std::vector<uint8_t> palette(768, 0);
  std::vector<uint8_t> indices(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) indices[static_cast<size_t>(h - 1 - y) * w + x] = coverage(x, y);
  EXPECT_TRUE(files::WriteWhole(name, bmp::Encode8(w, h, palette, indices)));
  Image font;
  EXPECT_TRUE(subs::LoadFont(name, &font));
  return font;
}

// Every cell of a size-pixel grid filled with its byte + 1; the top-left
// quarter of the 'A' cell full. Outside the grid nothing.
Image CellSheet(int w, int h, int size) {
  return LoadSheet("cells_" + std::to_string(size) + ".bmp", w, h, [=](int x, int y) -> uint8_t {
    int column = x / size, row = y / size;
    if (column >= 16 || row >= 16) return 0;
    int c = row * 16 + column;
    if (c == 'A' && x % size < size / 2 && y % size < size / 2) return 255;
    return static_cast<uint8_t>(c + 1);
  });
}

Image SolidSheet(int size) {
  return LoadSheet("solid_" + std::to_string(size) + ".bmp", 16 * size, 16 * size,
                   [](int, int) { return uint8_t{255}; });
}

TEST_F(Draw2D, PictureCoversItsSizeTimesScaleAroundItsCentre) {
  Image image = White(64, 32);
  struct Case {
    float x, y, scale;
  };
  const Case cases[] = {{0, 0, 1}, {0, 0, 2}, {100, 50, 1}, {-200, -100, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " scale " << c.scale);
    Clear();
    subs::DrawImageA(&image, c.x, c.y, c.scale, 1, 0);
    EXPECT_EQ(Lit(), Virtual(c.x - 32 * c.scale, c.y - 16 * c.scale, c.x + 32 * c.scale,
                             c.y + 16 * c.scale));
  }
  // Just inside and just outside the edges at scale 1.
  Clear();
  subs::DrawImageA(&image, 0, 0, 1, 1);
  glFinish();
  EXPECT_EQ(Pixel(288, 240)[0], 255);
  EXPECT_EQ(Pixel(287, 240)[0], 0);
  EXPECT_EQ(Pixel(351, 240)[0], 255);
  EXPECT_EQ(Pixel(352, 240)[0], 0);
  EXPECT_EQ(Pixel(320, 224)[0], 255);
  EXPECT_EQ(Pixel(320, 223)[0], 0);
  EXPECT_EQ(Pixel(320, 255)[0], 255);
  EXPECT_EQ(Pixel(320, 256)[0], 0);
}

TEST_F(Draw2DLarge, PictureCoversTheSameVirtualUnitsOnAnyScreen) {
  Image image = White(64, 32);
  subs::DrawImageA(&image, 0, 0, 1, 1);
  EXPECT_EQ(Lit(), (Box{576, 448, 704, 512}));
}

TEST_F(Draw2D, PictureIsUprightAndTintedByAlpha) {
  // Bottom rows red, top rows green.
  Image image = LoadPicture("halves.bmp", 64, 32, [](int, int y) {
    return y < 16 ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
  });
  subs::DrawImageA(&image, 0, 0, 1, 1);
  EXPECT_EQ(At(0, 8), (std::vector<int>{255, 0, 0}));   // below the centre (y down)
  EXPECT_EQ(At(0, -8), (std::vector<int>{0, 255, 0}));
  Clear();
  subs::DrawImageA(&image, 0, 0, 1, 0.5f, 0);
  std::vector<int> half = At(0, 8);
  EXPECT_NEAR(half[0], 128, 2);
  EXPECT_EQ(half[1], 0);
}

TEST_F(Draw2D, MeterPartsKeepTheirPlaceInTheWholePicture) {
  // 128 x 32 in quarters: bottom-left red, bottom-right green, top-left
  // blue, top-right white. The whole meter at (0, 0) covers -64..64 x -16..16.
  Image meter = LoadPicture("meter.bmp", 128, 32, [](int x, int y) {
    if (y < 16) return x < 64 ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
    return x < 64 ? Rgb{0, 0, 255} : Rgb{255, 255, 255};
  });
  using Colour = std::vector<int>;
  const Colour red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255};
  struct Sample {
    float x, y;
    Colour colour;
  };
  struct Case {
    const char* what;
    bool remainder;  // DrawImageA_C2 rather than DrawImageA_C
    float w, h, scale;
    Box box;
    std::vector<Sample> samples;
  };
  // Samples sit a quarter of the way into each part, where a part showing
  // the wrong share of the picture would show another colour.
  const Case cases[] = {
      {"left half shown", false, 64, 32, 1, Virtual(-64, -16, 0, 16),
       {{-16, 4, red}, {-16, -12, blue}}},
      {"bottom half shown", false, 128, 16, 1, Virtual(-64, 0, 64, 16),
       {{-16, 4, red}, {48, 4, green}}},
      {"left half shown at scale 2", false, 64, 32, 2, Virtual(-128, -32, 0, 32),
       {{-32, 8, red}, {-32, -24, blue}}},
      {"left half cut", true, 64, 0, 1, Virtual(0, -16, 64, 16),
       {{16, 12, green}, {16, -4, white}}},
      {"bottom half cut", true, 0, 16, 1, Virtual(-64, -16, 64, 0),
       {{-48, -4, blue}, {16, -4, white}}},
      {"left half cut at scale 2", true, 64, 0, 2, Virtual(0, -32, 128, 32),
       {{32, 24, green}, {32, -8, white}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Clear();
    // The alpha argument is ignored: both always draw in plain white.
    if (c.remainder)
      subs::DrawImageA_C2(&meter, 0, 0, c.w, c.h, c.scale, 0, 0);
    else
      subs::DrawImageA_C(&meter, 0, 0, c.w, c.h, c.scale, 0, 0);
    EXPECT_EQ(Lit(), c.box);
    for (const Sample& s : c.samples) EXPECT_EQ(At(s.x, s.y), s.colour) << s.x << ", " << s.y;
  }
}

TEST_F(Draw2D, FillAndRemainderTogetherMakeTheWholeMeter) {
  Image meter = White(128, 32);
  subs::DrawImageA_C(&meter, 0, 0, 40, 32, 1, 1, 0);
  subs::DrawImageA_C2(&meter, 0, 0, 40, 0, 1, 1, 0);
  EXPECT_EQ(Lit(), Virtual(-64, -16, 64, 16));
  EXPECT_EQ(At(-25, 0), (std::vector<int>{255, 255, 255}));  // the join at -24
  EXPECT_EQ(At(-23, 0), (std::vector<int>{255, 255, 255}));
}

TEST_F(Draw2D, GlyphShowsItsOwnCellUpright) {
  struct Case {
    int w, h, size;
  };
  // The grid covers the whole sheet, or only its top-left quarter. The
  // 256 x 256 sheet of 16s puts 'A' (column 1, row 4) at u 0.0625..0.125,
  // v 0.6875..0.75.
  const Case cases[] = {{256, 256, 16}, {128, 128, 8}, {256, 256, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " cells of " << c.size);
    Image font = CellSheet(c.w, c.h, c.size);
    ASSERT_EQ(font.CharSize, c.size);
    Clear();
    // Scale 5 makes each texel 5 x 5 pixels, so a texel's centre is a
    // pixel's centre and reads back exactly.
    subs::DrawChar(&font, 'A', -40, -40, 1, 1, 1, 1, 5);
    float cell = 5.0f * c.size;
    EXPECT_EQ(Lit(), Virtual(-40, -40, -40 + cell, -40 + cell));
    // Texel (i, j) of the cell, counted from its top-left.
    auto texel = [&](int i, int j) { return At(-40 + 5 * i + 2.5f, -40 + 5 * j + 2.5f)[0]; };
    int last = c.size - 1, half = c.size / 2;
    EXPECT_EQ(texel(0, 0), 255);  // the full quarter is the top-left one
    EXPECT_EQ(texel(half - 1, half - 1), 255);
    EXPECT_EQ(texel(half, half - 1), 'A' + 1);
    EXPECT_EQ(texel(half - 1, half), 'A' + 1);
    // The corners are still this cell's, not a neighbour's.
    EXPECT_EQ(texel(last, 0), 'A' + 1);
    EXPECT_EQ(texel(0, last), 'A' + 1);
    EXPECT_EQ(texel(last, last), 'A' + 1);
  }
}

TEST_F(Draw2D, GlyphOfAWideSheetIsShorter) {
  Image font = CellSheet(256, 128, 16);
  subs::DrawChar(&font, '!', 0, 0, 1, 1, 1, 1, 4);
  EXPECT_EQ(Lit(), Virtual(0, 0, 64, 32));
}

TEST_F(Draw2D, GlyphIsTintedWithItsColour) {
  Image font = SolidSheet(8);
  subs::DrawChar(&font, 'x', 0, 0, 1, 0, 1, 1, 4);
  EXPECT_EQ(At(16, 16), (std::vector<int>{255, 0, 255}));
  Clear();
  subs::DrawChar(&font, 'x', 0, 0, 1, 1, 1, 0.5f, 4);
  EXPECT_NEAR(At(16, 16)[0], 128, 2);
}

TEST_F(Draw2DLarge, FirstGlyphFormScalesWithTheScreen) {
  Image font = SolidSheet(16);
  subs::DrawChar(&font, 'A', 0, 0, 1, 1, 1, 1);
  EXPECT_EQ(Lit(), Virtual(0, 0, 32, 32));
  Clear();
  subs::DrawChar(&font, 'A', 0, 0, 1, 1, 1, 1, 1);
  EXPECT_EQ(Lit(), Virtual(0, 0, 16, 16));
}

TEST_F(Draw2D, TextAdvancesByCellSizeTimesSpacingAndScale) {
  Image font = SolidSheet(16);
  struct Case {
    float spacing, scale;
  };
  // Spacings of 2 and more leave gaps between glyphs, so each shows.
  const Case cases[] = {{2, 1}, {3, 0.5f}, {2.5f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "spacing " << c.spacing << " scale " << c.scale);
    Clear();
    // The zero byte is drawn like any other and does not end the text.
    subs::DrawText(&font, std::string("A\0A", 3), -200, 0, 1, 1, 1, 1, c.spacing, c.scale);
    float advance = 16 * c.spacing * c.scale, cell = 16 * c.scale;
    EXPECT_EQ(Lit(), Virtual(-200, 0, -200 + 2 * advance + cell, cell));
    EXPECT_EQ(At(-200 + cell / 2, cell / 2)[0], 255);
    EXPECT_EQ(At(-200 + (cell + advance) / 2, cell / 2)[0], 0);  // the gap
    EXPECT_EQ(At(-200 + advance + cell / 2, cell / 2)[0], 255);
  }
}

TEST_F(Draw2DLarge, FirstTextFormAdvancesWithoutTheScreenScale) {
  // Cells of 32 units on this screen, advancing 16 * 4 = 64 units.
  Image font = SolidSheet(16);
  subs::DrawText(&font, "AB", -100, 0, 1, 1, 1, 1, 4);
  EXPECT_EQ(Lit(), Virtual(-100, 0, -100 + 64 + 32, 32));
  EXPECT_EQ(At(-100 + 48, 16)[0], 0);
}

TEST_F(Draw2D, HudPictureIsPlacedInScreenScaledDeviceUnits) {
  Image image = White(64, 32);
  // Centre (0.5, -0.25), half extents 0.1 and 32 / 640 = 0.05.
  subs::DrawImage(&image, 0.5f, -0.25f, 1, 1);
  EXPECT_EQ(Lit(), (Box{448, 168, 512, 192}));
}

TEST_F(Draw2DLarge, HudPictureGrowsWithTheHorizontalScale) {
  Image image = White(64, 32);
  // Scale 2: centre (0.5, 0.5), half extents 0.2 and 0.1.
  subs::DrawImage(&image, 0.25f, 0.25f, 1, 1);
  EXPECT_EQ(Lit(), (Box{832, 672, 1088, 768}));
}

TEST_F(Draw2D, MissingPicturesAndFontsDrawNothing) {
  Image notLoaded;  // never through a reader: no texture of its own
  Image picture = White(16, 16);  // a plain picture asked for as a font
  for (Image* image : {static_cast<Image*>(nullptr), &notLoaded}) {
    subs::DrawImageA(image, 0, 0, 1, 1, 0);
    subs::DrawImageA(image, 0, 0, 1, 1);
    subs::DrawImageA_C(image, 0, 0, 8, 8, 1, 1, 0);
    subs::DrawImageA_C2(image, 0, 0, 8, 8, 1, 1, 0);
    subs::DrawImage(image, 0, 0, 1, 1);
  }
  for (Image* font : {static_cast<Image*>(nullptr), &notLoaded, &picture}) {
    subs::DrawChar(font, 'A', 0, 0, 1, 1, 1, 1);
    subs::DrawChar(font, 'A', 0, 0, 1, 1, 1, 1, 1);
    subs::DrawText(font, "AB", 0, 0, 1, 1, 1, 1, 1);
    subs::DrawText(font, "AB", 0, 0, 1, 1, 1, 1, 1, 1);
  }
  EXPECT_EQ(Lit(), (Box{640, 480, 0, 0}));
}

struct State {
  GLint src, dst;
  bool alphaTest;
};

State Blend() {
  State s{};
  glGetIntegerv(GL_BLEND_SRC, &s.src);
  glGetIntegerv(GL_BLEND_DST, &s.dst);
  s.alphaTest = glIsEnabled(GL_ALPHA_TEST);
  return s;
}

TEST_F(Draw2D, BlendModesSetTheirFunctions) {
  Image image = White(16, 16);
  struct Case {
    unsigned mode;
    GLint src, dst;
  };
  const Case cases[] = {{0, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
                        {1, GL_SRC_ALPHA, GL_ONE},
                        {2, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO},
                        {3, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    glBlendFunc(GL_ONE, GL_ZERO);
    subs::DrawImageA(&image, 0, 0, 1, 1, c.mode);
    State s = Blend();
    EXPECT_EQ(s.src, c.src);
    EXPECT_EQ(s.dst, c.dst);
    EXPECT_FALSE(s.alphaTest);
    glBlendFunc(GL_ONE, GL_ZERO);
    subs::DrawImageA_C(&image, 0, 0, 8, 8, 1, 1, c.mode);
    EXPECT_EQ(Blend().src, c.src);
    glBlendFunc(GL_ONE, GL_ZERO);
    subs::DrawImageA_C2(&image, 0, 0, 8, 8, 1, 1, c.mode);
    EXPECT_EQ(Blend().dst, c.dst);
  }
}

TEST_F(Draw2D, BlendModeFourLeavesTheAlphaTestOn) {
  Image image = White(16, 16);
  subs::DrawImageA(&image, 0, 0, 1, 1, 4);
  State s = Blend();
  EXPECT_EQ(s.src, GL_SRC_ALPHA);
  EXPECT_EQ(s.dst, GL_ONE_MINUS_SRC_ALPHA);
  EXPECT_TRUE(s.alphaTest);
  GLint func = 0;
  GLfloat ref = -1;
  glGetIntegerv(GL_ALPHA_TEST_FUNC, &func);
  glGetFloatv(GL_ALPHA_TEST_REF, &ref);
  EXPECT_EQ(func, GL_GREATER);
  EXPECT_EQ(ref, 0.0f);
  // Later calls in other modes keep it.
  subs::DrawImageA(&image, 0, 0, 1, 1, 1);
  subs::DrawImageA_C(&image, 0, 0, 8, 8, 1, 1, 0);
  EXPECT_TRUE(Blend().alphaTest);
}

TEST_F(Draw2D, EachCallLeavesItsTextureAndMaterial) {
  Image picture = White(16, 16);
  Image font = SolidSheet(8);
  struct Case {
    const char* what;
    std::function<void()> draw;
    const Image* image;
    std::vector<float> colour;
    GLint src, dst;
    bool depthTest;  // as it was before the call unless the call switches it off
  };
  const Case cases[] = {
      {"DrawImageA", [&] { subs::DrawImageA(&picture, 0, 0, 1, 0.25f, 0); }, &picture,
       {1, 1, 1, 0.25f}, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, true},
      {"DrawImageA_C", [&] { subs::DrawImageA_C(&picture, 0, 0, 8, 8, 1, 0.25f, 1); }, &picture,
       {1, 1, 1, 1}, GL_SRC_ALPHA, GL_ONE, true},
      {"DrawImageA_C2", [&] { subs::DrawImageA_C2(&picture, 0, 0, 8, 8, 1, 0.25f, 2); },
       &picture, {1, 1, 1, 1}, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, true},
      {"DrawChar", [&] { subs::DrawChar(&font, 'A', 0, 0, 0.5f, 0.25f, 0.75f, 0.5f); }, &font,
       {0.5f, 0.25f, 0.75f, 0.5f}, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false},
      {"DrawChar scaled", [&] { subs::DrawChar(&font, 'A', 0, 0, 0.25f, 1, 0, 1, 2); }, &font,
       {0.25f, 1, 0, 1}, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false},
      {"DrawText", [&] { subs::DrawText(&font, "Hi", 0, 0, 0, 0, 1, 1, 0.7f); }, &font,
       {0, 0, 1, 1}, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, false},
      {"DrawImage", [&] { subs::DrawImage(&picture, 0, 0, 1, 0.25f); }, &picture, {1, 1, 1, 1},
       GL_SRC_ALPHA, GL_ONE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    glDisable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, 0);
    glEnable(GL_DEPTH_TEST);
    glBlendFunc(GL_ONE, GL_ZERO);
    const GLfloat grey[4] = {0.1f, 0.1f, 0.1f, 0.1f};
    for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_EMISSION, GL_SPECULAR})
      glMaterialfv(GL_FRONT, what, grey);
    c.draw();
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<GLuint>(bound), subs::TexNames[c.image->TexSlot]);
    for (GLenum what : {GL_AMBIENT, GL_DIFFUSE, GL_EMISSION, GL_SPECULAR}) {
      std::vector<float> colour(4);
      glGetMaterialfv(GL_FRONT, what, colour.data());
      EXPECT_EQ(colour, c.colour) << what;
    }
    State s = Blend();
    EXPECT_EQ(s.src, c.src);
    EXPECT_EQ(s.dst, c.dst);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), c.depthTest);
  }
  glDisable(GL_DEPTH_TEST);
}

// A hud showing "panel.bmp", as a game's own hud class would name it.
class panelhud : public hud {
 public:
  void DP() override {
    hud::DP();
    HudImageName = "panel.bmp";
  }
};

TEST_F(Draw2D, HudActorShowsItsPictureInTheTwoDPass) {
  std::vector<uint8_t> rows(64 * 3 * 32, 200);
  Put("image/panel.bmp", bmp::Encode24(64, 32, rows));
  auto panel = Spawn<panelhud>(nullptr);
  ASSERT_TRUE(panel->HudImage);
  EXPECT_TRUE(panel->bNoMesh);
  panel->Location = {0.5f, -0.25f, 0};
  struct Case {
    int style;
    bool depthTest;
  };
  const Case cases[] = {{0, true}, {1, false}, {2, false}, {3, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    panel->RenderStyle = c.style;
    Frame();
    EXPECT_EQ(Lit(), (Box{448, 168, 512, 192}));
    EXPECT_EQ(Pixel(480, 180)[0], 200);
    // The picture's own additive blend wins; the style's depth switch stays.
    State s = Blend();
    EXPECT_EQ(s.src, GL_SRC_ALPHA);
    EXPECT_EQ(s.dst, GL_ONE);
    EXPECT_EQ(glIsEnabled(GL_DEPTH_TEST), c.depthTest);
  }
}

TEST_F(Draw2D, HudWithoutItsPictureRemovesItself) {
  auto lost = Spawn<panelhud>(nullptr);
  EXPECT_EQ(lost->HudImage, nullptr);
  Frame();
  EXPECT_EQ(Iterate<hud>(), nullptr);
  EXPECT_EQ(Lit(), (Box{640, 480, 0, 0}));
}

}  // namespace
