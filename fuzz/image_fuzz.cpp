// libFuzzer target for BMP pictures and font sheets: the bytes as a
// picture and as a font sheet, each through the game's loader (decoding and
// the upload to a GL texture on the off-screen context), then drawn once on
// the 2D screen. Each input's textures are deleted again afterwards.
#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/support.h"
#include "render/image.h"
#include "render/subs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::World();
  const size_t before = subs::TexNames.size();
  const uint32_t slots = subs::Texs;

  std::string picture = fuzz::Put("input.bmp", data, size);
  Image image;
  if (subs::LoadTex(picture, &image)) {
    if (image.Pixels.size() != size_t{image.Width} * image.Height * 4) __builtin_trap();
    subs::DrawImageA(&image, 0, 0, 1, 1, 0);
    subs::DrawImageA_C(&image, 10, 10, 16, 8, 1, 0.5f, 1);
    subs::DrawImage(&image, 0, 0, 1, 1);
  }
  // The cell size comes from the sheet's name, as for the game's "Fro_32.bmp".
  std::string sheet = fuzz::Put("font_32.bmp", data, size);
  Image font;
  if (subs::LoadFont(sheet, &font)) {
    if (font.Pixels.size() != size_t{font.Width} * font.Height * 2 || font.CharSize != 32) __builtin_trap();
    subs::DrawText(&font, std::string("Wobble 0123456789 \xff", 19), -300, -200, 1, 1, 1, 1, 0.6f);
  }

  if (subs::TexNames.size() > before)
    glDeleteTextures(static_cast<GLsizei>(subs::TexNames.size() - before), subs::TexNames.data() + before);
  subs::TexNames.resize(before);
  subs::Texs = slots;
  return 0;
}
