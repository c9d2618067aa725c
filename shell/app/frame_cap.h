// The frame cap: when frames come faster than the cap the loop sleeps for
// the rest of each frame's slot, so an idle screen does not keep a core
// busy. The slots are kept on the platform's fine clock and the sleep ends
// at the slot's end, so the frames come evenly, not in whole milliseconds.
// Menus and the title are drawn at most 60 times a second whatever the
// cap. A scripted clock (the headless runner) never waits.
#pragma once

#include <cstdint>

namespace platform { class Platform; }

namespace test_ {

// The menus' own cap: a title or a menu gains nothing from more.
inline constexpr int kMenuCap = 60;
// The title left alone (no key for kStillSeconds) shows the same picture
// frame after frame: a few frames a second keep it, at a fraction of the
// cost of sixty full-window pictures; the first key brings back the menus' cap.
inline constexpr int kStillTitleCap = 30;
inline constexpr double kStillSeconds = 1;

// The title and the menus: drawn at the menus' cap, and shown as soon as
// drawn (their pace matters less than their cost).
bool IsMenu(int mode);

// The cap a frame of the mode keeps, with the player's cap (0: none) and
// the seconds since a key was last down (or the screen last changed).
int CapFor(int mode, int chosen, double stillSeconds = 0);

class FrameCap {
 public:
  static constexpr double kLateSeconds = 0.002;

  // After a frame: waits until the frame's slot at fps frames a second has
  // passed; 0 means no cap. A frame that ran late (or a sleep that woke
  // late) by more than kLateSeconds or a quarter slot starts the count
  // afresh, so slow frames are not followed by a burst of fast ones.
  void Wait(platform::Platform& os, int fps);

 private:
  double next_ = -1;  // the end of the current slot, in platform seconds
};

}  // namespace test_
