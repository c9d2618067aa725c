// libFuzzer target for the music's loop-point files: the bytes as the
// ".vlp" file beside a baked music track, read when the track starts. The
// loop it gives is none (both 0) or a finite start before a finite end; the
// world then plays up to the loop's end and jumps back, as it does in play.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/actor.h"
#include "core/mother.h"
#include "fuzz/support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::World();
  static const std::string track = [] {
    std::filesystem::create_directories("music");
    std::filesystem::create_symlink(std::filesystem::path(WR_GAME_DIR) / "sound" / "WR1.ogg", "music/track.ogg");
    return std::string("music/track.ogg");
  }();
  fuzz::Put("music/track.vlp", data, size);

  Mother* m = Actor::M;
  m->PlayMusic(track);
  double start = m->MusicLoopStart, end = m->MusicLoopEnd;
  bool none = start == 0 && end == 0;
  if (!none && !(std::isfinite(start) && std::isfinite(end) && start >= 0 && start < end)) __builtin_trap();
  // Just short of the loop's end: the next frame jumps back to its start.
  if (!none) m->MusicTime = end - 0.001;
  fuzz::Frame();
  fuzz::Frame();
  m->StopMusic();
  return 0;
}
