// libFuzzer target for the unlock markers: the input holds both files, a
// first byte L, then L bytes of "wr.dat", then the rest as "wr2.dat". The
// start-up check must unlock the fourth row exactly when "wr.dat" is the
// 32 bytes the ending writes, and the fifth when "wr2.dat" is too.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "battle/markers.h"
#include "fuzz/support.h"
#include "core/world.h"

namespace {

std::string Encoded(const float values[8]) {
  std::string out(32, '\0');
  std::memcpy(out.data(), values, 32);  // little-endian, as the files are
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::WorkDir();
  if (size == 0) return 0;
  size_t first = data[0] < size - 1 ? data[0] : size - 1;
  std::string wr(reinterpret_cast<const char*>(data + 1), first);
  std::string wr2(reinterpret_cast<const char*>(data + 1 + first), size - 1 - first);
  fuzz::Put(world::cDatFile, wr);
  fuzz::Put(world::cDatFile2, wr2);
  // None of the values is zero or NaN, so equal floats are equal bits.
  unsigned expected = 3;
  if (wr == Encoded(world::cData)) expected += wr2 == Encoded(world::cData2) ? 2 : 1;
  if (markers::Check() != expected) __builtin_trap();
  return 0;
}
