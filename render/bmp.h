// The BMP layout the game reads and writes: 24-bit screenshots, the pictures
// and font sheets the data baker writes, and reading back the frame buffer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bmp {

constexpr int kHeaderSize = 54;
constexpr int kPaletteSize = 1024;

// Bytes per row of a 24-bit picture: width * 3 rounded up to a multiple of 4.
inline int Stride24(int width) { return (width * 3 + 3) / 4 * 4; }

// The 54-byte header of an uncompressed picture of the given depth;
// imageSize is the number of pixel bytes that follow header and palette.
std::string Header(int width, int height, int bitsPerPixel, uint32_t imageSize);

// A 24-bit file from RGB rows, bottom row first, each Stride24(width) long.
std::string Encode24(int width, int height, const std::vector<uint8_t>& rgbRows);
// An 8-bit file from a 256-entry RGB palette (768 bytes) and one index per
// pixel, bottom row first, width * height bytes (width a multiple of 4).
std::string Encode8(int width, int height, const std::vector<uint8_t>& paletteRGB,
                    const std::vector<uint8_t>& indices);

// The frame just drawn, as RGB rows bottom row first, Stride24(width) each.
std::vector<uint8_t> ReadFrameRGB(int width, int height);

}  // namespace bmp
