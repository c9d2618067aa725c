// Little-endian numbers in byte strings: every file the game writes and
// reads, and the network records, store 16- and 32-bit values and floats
// this way.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace bytes {

// Appends the value's `size` low bytes, lowest first.
inline void Put(std::string& out, uint32_t v, int size = 4) {
  for (int i = 0; i < size; i++) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
inline void PutU16(std::string& out, uint16_t v) { Put(out, v, 2); }
inline void PutU32(std::string& out, uint32_t v) { Put(out, v, 4); }
inline void PutF32(std::string& out, float f) { Put(out, std::bit_cast<uint32_t>(f), 4); }

// Overwrites `size` bytes at `at`, which must already be there.
inline void Set(std::string& s, size_t at, uint32_t v, int size = 4) {
  for (int i = 0; i < size; i++) s[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// The `size`-byte value at `at`; the caller has checked the length.
inline uint32_t Get(std::string_view s, size_t at, int size = 4) {
  uint32_t v = 0;
  for (int i = size - 1; i >= 0; i--) v = v << 8 | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
  return v;
}
inline uint16_t U16(std::string_view s, size_t at) { return static_cast<uint16_t>(Get(s, at, 2)); }
inline uint32_t U32(std::string_view s, size_t at) { return Get(s, at, 4); }
inline float F32(std::string_view s, size_t at) { return std::bit_cast<float>(Get(s, at, 4)); }

}  // namespace bytes
