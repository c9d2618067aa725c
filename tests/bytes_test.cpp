// The little-endian helpers every file format and the network records use:
// known byte patterns both ways, and values written in place.
#include <gtest/gtest.h>

#include <string>

#include "math/bytes.h"

namespace {

TEST(BytesTest, NumbersAreWrittenAndReadLowestByteFirst) {
  struct Case {
    uint32_t value;
    int size;
    std::string bytes;
  } cases[] = {
      {0x12345678u, 4, std::string("\x78\x56\x34\x12", 4)},
      {0xFFFFFFFFu, 4, std::string("\xFF\xFF\xFF\xFF", 4)},
      {0xBEEFu, 2, std::string("\xEF\xBE", 2)},
      {0x12345678u, 2, std::string("\x78\x56", 2)},  // only the low bytes
      {0, 4, std::string(4, '\0')},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    bytes::Put(out, c.value, c.size);
    EXPECT_EQ(out, "x" + c.bytes) << c.value;
    EXPECT_EQ(bytes::Get(out, 1, c.size), c.size == 4 ? c.value : (c.value & 0xFFFF)) << c.value;
  }
  std::string f;
  bytes::PutF32(f, 1.0f);
  bytes::PutF32(f, -2.5f);
  EXPECT_EQ(f, std::string("\x00\x00\x80\x3F\x00\x00\x20\xC0", 8));
  EXPECT_EQ(bytes::F32(f, 0), 1.0f);
  EXPECT_EQ(bytes::F32(f, 4), -2.5f);
  EXPECT_EQ(bytes::U16(f, 2), 0x3F80);
}

TEST(BytesTest, SetOverwritesInPlace) {
  std::string s(6, '.');
  bytes::Set(s, 1, 0x0A0B0C0Du);
  EXPECT_EQ(s, std::string(".\x0D\x0C\x0B\x0A.", 6));
  bytes::Set(s, 4, 0x4142, 2);
  EXPECT_EQ(s, std::string(".\x0D\x0C\x0B\x42\x41", 6));
}

}  // namespace
