// The desktop icon the baker draws, read back with zlib as any desktop
// would read it: a valid PNG at each size (chunks, checksums, the pixel
// stream), see-through corners, the opaque plate and the warm letter.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"

namespace {

uint32_t Be32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) << 24 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 8 | static_cast<uint8_t>(s[at + 3]);
}

struct Decoded {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
};

// Reads the PNG the baker writes (8-bit RGBA, no interlace), failing the
// test on anything a reader would refuse.
Decoded Read(const std::string& bytes) {
  Decoded d;
  EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::string idat;
  std::vector<std::string> order;
  size_t at = 8;
  while (at + 12 <= bytes.size()) {
    uint32_t length = Be32(bytes, at);
    if (at + 12 + length > bytes.size()) {
      ADD_FAILURE() << "chunk runs past the end";
      return d;
    }
    std::string type = bytes.substr(at + 4, 4);
    std::string data = bytes.substr(at + 8, length);
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), length + 4);
    EXPECT_EQ(crc, Be32(bytes, at + 8 + length)) << type << " checksum";
    order.push_back(type);
    if (type == "IHDR") {
      EXPECT_EQ(length, 13u);
      d.width = static_cast<int>(Be32(data, 0));
      d.height = static_cast<int>(Be32(data, 4));
      EXPECT_EQ(data.substr(8), std::string("\x08\x06\x00\x00\x00", 5)) << "8-bit RGBA, deflate, no interlace";
    }
    if (type == "IDAT") idat += data;
    at += 12 + length;
  }
  EXPECT_EQ(at, bytes.size()) << "nothing after IEND";
  EXPECT_EQ(order, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  std::vector<uint8_t> raw(static_cast<size_t>(d.height) * (1 + static_cast<size_t>(d.width) * 4) + 1);
  uLongf size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()), Z_OK);
  EXPECT_EQ(size, raw.size() - 1) << "exactly one filter byte and the pixels per row";
  for (int y = 0; y < d.height; y++) {
    size_t row = static_cast<size_t>(y) * (1 + static_cast<size_t>(d.width) * 4);
    EXPECT_EQ(raw[row], 0) << "row " << y << " filter";
    d.rgba.insert(d.rgba.end(), raw.begin() + static_cast<std::ptrdiff_t>(row + 1),
                  raw.begin() + static_cast<std::ptrdiff_t>(row + 1 + static_cast<size_t>(d.width) * 4));
  }
  return d;
}

TEST(BakerIcon, EverySizeIsAPngOfThePlateAndTheLetter) {
  for (int size : {32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    const std::string dim = std::to_string(size) + "x" + std::to_string(size);
    std::string bytes;
    ASSERT_TRUE(files::ReadWhole(std::string(WR_ICON_DIR) + "/hicolor/" + dim + "/apps/wobble-racer.png", &bytes));
    Decoded d = Read(bytes);
    ASSERT_EQ(d.width, size);
    ASSERT_EQ(d.height, size);
    ASSERT_EQ(d.rgba.size(), static_cast<size_t>(size) * size * 4);
    auto px = [&](int x, int y) { return &d.rgba[(static_cast<size_t>(y) * size + x) * 4]; };
    for (auto [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_EQ(px(x, y)[3], 0) << "corner " << x << "," << y << " is see-through";
    // Inside the plate, above the letter: opaque navy (blue above red and green).
    const uint8_t* plate = px(size / 2, size / 8 + 2);
    EXPECT_EQ(plate[3], 255);
    EXPECT_GT(plate[2], plate[0]);
    // Somewhere on the letter: opaque, warm (red above blue).
    int warm = 0;
    for (int y = size / 3; y < 2 * size / 3; y++)
      for (int x = size / 3; x < 2 * size / 3; x++) {
        const uint8_t* p = px(x, y);
        if (p[3] == 255 && p[0] > 200 && p[1] > 100 && p[2] < 120) warm++;
      }
    EXPECT_GT(warm, size * size / 60) << "the letter's warm fill shows";
  }
}

}  // namespace
