// The frame cap's wait.
#include "shell/app/frame_cap.h"

#include "platform/platform.h"

namespace test_ {

void FrameCap::Wait(platform::Platform& os, int fps) {
  if (fps <= 0) {
    next_ = -1;
    return;
  }
  double slot = 1000.0 / fps;
  double now = os.GetTicks();
  if (next_ < 0 || now > next_ + slot) next_ = now;  // the first frame, or one that ran late
  next_ += slot;
  if (next_ > now + 1) os.Delay(static_cast<uint32_t>(next_ - now));
}

}  // namespace test_
