// PNG files written by our own code: 8-bit RGBA, no filter, the image data
// in stored (uncompressed) deflate blocks, so no compression library is
// needed. Used for the desktop icon.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace png {

// The CRC-32 of PNG chunks and the Adler-32 of zlib streams.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0);
uint32_t Adler32(const uint8_t* data, size_t size);

// A whole PNG file from width * height RGBA pixels, top row first.
std::string EncodeRgba(int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace png
