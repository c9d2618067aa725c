// The unlock markers: the start-up check that unlocks the fourth and fifth
// vehicle, and the ending's write of the two marker files.
#include "battle/markers.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "battle/unit_table.h"
#include "platform/files.h"
#include "core/world.h"
#include "math/bytes.h"

namespace world {
// The contents of a valid "wr.dat" and "wr2.dat". Exact in single precision,
// so the file compares equal to them bit for bit.
const float cData[8] = {1.5f, -272.25f, 31.0f, 0.046875f, 8800.0f, -3.125f, 640.5f, 77.75f};
const float cData2[8] = {-9.5f, 4096.25f, 0.3125f, -55.0f, 12.75f, 2.0f, -1000.5f, 0.0078125f};
}  // namespace world

namespace markers {

namespace {

constexpr size_t kSize = 32;

std::string Encode(const float values[8]) {
  std::string out;
  out.reserve(kSize);
  for (int i = 0; i < 8; i++) bytes::PutF32(out, values[i]);
  return out;
}

// True when the file exists, is exactly 32 bytes and holds the eight values.
bool Holds(const std::string& fileName, const float values[8]) {
  std::string text;
  if (!files::ReadNamed(fileName, files::kMarkers, &text) || text.size() != kSize) return false;
  for (int i = 0; i < 8; i++)
    if (bytes::F32(text, static_cast<size_t>(i) * 4) != values[i]) return false;
  return true;
}

void WriteOrReport(const std::string& fileName, const float values[8]) {
  if (!Write(fileName, values))
    std::fprintf(stderr, "Could not write the unlock marker %s\n", fileName.c_str());
}

}  // namespace

unsigned Check() {
  unsigned rows = 3;
  if (!Holds(world::cDatFile, world::cData)) return rows;
  rows++;
  if (Holds(world::cDatFile2, world::cData2)) rows++;
  return rows;
}

void Unlock(bool bonus) {
  // The rows are offered for the rest of the run even when a file could not be written.
  WriteOrReport(world::cDatFile, world::cData);
  if (UnitNums == 3) UnitNums = 4;
  if (!bonus) return;
  WriteOrReport(world::cDatFile2, world::cData2);
  if (UnitNums == 4) UnitNums = 5;
}

bool Write(const std::string& fileName, const float values[8]) {
  return files::ReplaceWhole(fileName, Encode(values));
}

}  // namespace markers
