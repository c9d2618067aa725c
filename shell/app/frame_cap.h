// The frame cap: when frames come faster than the cap the loop sleeps for
// the rest of each frame's slot, so an idle screen does not keep a core
// busy. A scripted clock (the headless runner) never waits.
#pragma once

#include <cstdint>

namespace platform { class Platform; }

namespace test_ {

class FrameCap {
 public:
  // After a frame: waits until the frame's slot at fps frames a second has
  // passed; 0 means no cap. A frame that ran late starts the count afresh,
  // so slow frames are not followed by a burst of fast ones.
  void Wait(platform::Platform& os, int fps);

 private:
  double next_ = -1;  // the end of the current slot, in platform milliseconds
};

}  // namespace test_
