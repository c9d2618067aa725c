// Writing BMP files and reading back the frame buffer for screenshots.
#include "render/bmp.h"

#include <GL/gl.h>

#include "math/bytes.h"

namespace bmp {

static void Put32(std::string& s, size_t at, uint32_t v) { bytes::Set(s, at, v, 4); }
static void Put16(std::string& s, size_t at, uint16_t v) { bytes::Set(s, at, v, 2); }

std::string Header(int width, int height, int bitsPerPixel, uint32_t imageSize) {
  std::string h(kHeaderSize, '\0');
  // Pixels start right after the header at byte 54 in a 24-bit file, or after the palette as well,
  // at 54 + 1024 = 1078, in an 8-bit one.
  uint32_t offset = kHeaderSize + (bitsPerPixel == 8 ? kPaletteSize : 0);
  h[0] = 'B';
  h[1] = 'M';
  Put32(h, 2, imageSize + offset);
  Put32(h, 6, 0);
  Put32(h, 10, offset);
  Put32(h, 14, 40);
  Put32(h, 18, static_cast<uint32_t>(width));
  // A positive height in a BMP means the bottom row comes first, the same order glReadPixels
  // delivers.
  Put32(h, 22, static_cast<uint32_t>(height));
  Put16(h, 26, 1);
  Put16(h, 28, static_cast<uint16_t>(bitsPerPixel));
  Put32(h, 30, 0);
  Put32(h, 34, 0);
  Put32(h, 38, static_cast<uint32_t>(width));
  Put32(h, 42, static_cast<uint32_t>(height));
  Put32(h, 46, bitsPerPixel == 8 ? 256 : 0);
  Put32(h, 50, 0);
  return h;
}

std::string Encode24(int width, int height, const std::vector<uint8_t>& rgbRows) {
  uint32_t size = static_cast<uint32_t>(Stride24(width)) * static_cast<uint32_t>(height);
  std::string out = Header(width, height, 24, size);
  // Short input is cut to what exists, then padded with zero bytes to the full size, so the swap
  // loop below stays within the string.
  std::string pixels(rgbRows.begin(), rgbRows.begin() + std::min<size_t>(size, rgbRows.size()));
  pixels.resize(size, '\0');
  int stride = Stride24(width);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) {
      // BMP stores blue first, so bytes 0 and 2 trade places. With width 5 the stride is 16, and
      // pixel (4, 1) starts at 16 + 12 = 28; the padding byte is left alone.
      size_t p = static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 3;
      std::swap(pixels[p], pixels[p + 2]);
    }
  return out + pixels;
}

std::string Encode8(int width, int height, const std::vector<uint8_t>& paletteRGB,
                    const std::vector<uint8_t>& indices) {
  uint32_t size = static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
  std::string out = Header(width, height, 8, size);
  std::string palette(kPaletteSize, '\0');
  // Stops at the last complete triple; entries beyond a short palette stay black. Each entry's
  // fourth byte stays zero.
  for (int i = 0; i < 256 && static_cast<size_t>(i * 3 + 2) < paletteRGB.size(); i++) {
    palette[i * 4 + 0] = static_cast<char>(paletteRGB[i * 3 + 2]);
    palette[i * 4 + 1] = static_cast<char>(paletteRGB[i * 3 + 1]);
    palette[i * 4 + 2] = static_cast<char>(paletteRGB[i * 3 + 0]);
  }
  std::string pixels(indices.begin(), indices.begin() + std::min<size_t>(size, indices.size()));
  pixels.resize(size, '\0');
  return out + palette + pixels;
}

std::vector<uint8_t> ReadFrameRGB(int width, int height) {
  std::vector<uint8_t> rows(static_cast<size_t>(Stride24(width)) * static_cast<size_t>(height));
  GLint buffers = 0;
  glGetIntegerv(GL_DOUBLEBUFFER, &buffers);
  // Read before the swap: the frame just drawn is still the back buffer (a
  // window's front buffer after the swap may hold nothing at all).
  if (buffers) glReadBuffer(GL_BACK);
  // Makes GL pad rows exactly as Stride24 does. An alignment of 8 would write 16 bytes per row at
  // width 4, where the buffer holds 12.
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
  return rows;
}

}  // namespace bmp
