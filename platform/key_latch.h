// Taps between two reads: the game reads the whole keyboard state once a
// world step, so a key pressed and released between two reads (or during a
// frame that takes no step) would never be seen. The latch remembers every
// key that went down since the last read and the next read shows it held; a
// key held longer reads as it always did.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/platform.h"

namespace platform {

class KeyLatch {
 public:
  // A key went down (from the event queue or a script).
  void Press(int key) {
    if (key >= 0 && key < kKeyCount) pressed_[key] = 1;
  }
  // Marks every key pressed since the last call as held in keys (kKeyCount
  // bytes), then forgets them.
  void HoldInto(uint8_t* keys) {
    for (int k = 0; k < kKeyCount; k++)
      if (pressed_[k]) keys[k] = 1;
    std::memset(pressed_, 0, sizeof pressed_);
  }

 private:
  uint8_t pressed_[kKeyCount] = {};
};

}  // namespace platform
