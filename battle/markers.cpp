// The unlock markers: the start-up check that unlocks the fourth and fifth
// vehicle, and the ending's write of the two marker files.
#include "battle/markers.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "battle/unit_table.h"
#include "platform/files.h"
#include "core/notice.h"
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

// The markers the ending unlocked that are not on disk yet, and why.
bool gPending[2] = {false, false};
std::string gWhy;
// Named when the unlock is saved at last: every marker that was pending.
bool gLate[2] = {false, false};

// Writes the pending markers; false (and gWhy set) when one still fails.
bool WritePending() {
  const std::string* names[2] = {&world::cDatFile, &world::cDatFile2};
  const float* values[2] = {world::cData, world::cData2};
  for (int i = 0; i < 2; i++) {
    if (!gPending[i]) continue;
    if (!Write(*names[i], values[i])) {
      gWhy = *names[i] + ": " + std::strerror(errno);
      return false;
    }
    gPending[i] = false;
  }
  gWhy.clear();
  return true;
}

std::string Saved(bool first, bool second) {
  std::string names = first && second ? world::cDatFile + " and " + world::cDatFile2
                      : first         ? world::cDatFile
                                      : world::cDatFile2;
  return "The unlock is saved at last in " + names;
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
  gPending[0] = true;
  if (UnitNums == 3) UnitNums = 4;
  if (bonus) {
    gPending[1] = true;
    if (UnitNums == 4) UnitNums = 5;
  }
  if (!WritePending()) notice::Say("The unlock is not saved: " + gWhy + ". It is tried again at the title.");
}

bool Retry() {
  bool (&late)[2] = gLate;
  if (!gPending[0] && !gPending[1]) return true;
  late[0] = late[0] || gPending[0];
  late[1] = late[1] || gPending[1];
  if (!WritePending()) {
    notice::Say("The unlock is still not saved: " + gWhy);
    return false;
  }
  notice::Say(Saved(late[0], late[1]));
  late[0] = late[1] = false;
  return true;
}

const std::string& Pending() { return gWhy; }

void ClearPending() {
  gPending[0] = gPending[1] = false;
  gLate[0] = gLate[1] = false;
  gWhy.clear();
}

bool Write(const std::string& fileName, const float values[8]) {
  return files::ReplaceWhole(fileName, Encode(values));
}

}  // namespace markers
