// libFuzzer target for stage files: the bytes as a ".stg" file, loaded by
// the stage actor and, when the reader takes it, built into an arena as
// single play builds it (the level mesh, the collision rectangles, the
// computer drivers and the player's vehicle at their starts), then played
// for a few frames on the off-screen GL context.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/actor.h"
#include "core/mother.h"
#include "fuzz/support.h"
#include "math/vector.h"
#include "stage/stage.h"
#include "arena/stage_file.h"

namespace {

constexpr int kFrames = 4;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::World();
  std::string path = fuzz::Put("input.stg", data, size);
  std::string bytes(reinterpret_cast<const char*>(data), size);

  StageFile decoded;
  bool read = DecodeStage(bytes, &decoded);
  // What the reader takes the writer gives back byte for byte, up to what
  // the header announces; any non-zero fog byte is written as 1.
  if (read) {
    std::string expected = bytes;
    expected[3] = expected[3] != 0 ? 1 : 0;
    std::string written = EncodeStage(decoded);
    if (expected.compare(0, written.size(), written) != 0) __builtin_trap();
  }

  auto s = fuzz::Stage();
  if (s->LoadStage(path) != read) __builtin_trap();
  if (!read) return 0;
  vector::Seed(1);
  fuzz::ClearActors();
  Actor::M->SelectedVehicle = static_cast<int>(size % 5);
  s->ChangeStage();
  for (int i = 0; i < kFrames; i++) fuzz::Frame();
  fuzz::ClearActors();
  return 0;
}
