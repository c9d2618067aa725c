// The frame cap's wait.
#include "shell/app/frame_cap.h"

#include <algorithm>

#include "core/world.h"
#include "platform/platform.h"

namespace test_ {

bool IsMenu(int mode) {
  return mode == world::GAME_TITLE || mode == world::GAME_SELECT || mode == world::GAME_NET ||
         mode == world::GAME_OPTIONS || mode == world::GAME_SELECT2;
}

int CapFor(int mode, int chosen, double stillSeconds) {
  if (!IsMenu(mode)) return chosen;
  int cap = chosen <= 0 || chosen > kMenuCap ? kMenuCap : chosen;
  if (mode == world::GAME_TITLE && stillSeconds >= kStillSeconds) cap = std::min(cap, kStillTitleCap);
  return cap;
}

void FrameCap::Wait(platform::Platform& os, int fps) {
  if (fps <= 0) {
    next_ = -1;
    return;
  }
  double slot = 1.0 / fps;
  double now = os.Seconds();
  // The first frame, or one that ran (or woke) late by more than a little:
  // a new count from now, so no frames are hurried to catch up.
  if (next_ < 0 || now > next_ + slot + std::min(kLateSeconds, slot / 4)) next_ = now;
  next_ += slot;
  if (next_ > now) os.SleepUntil(next_);
}

}  // namespace test_
