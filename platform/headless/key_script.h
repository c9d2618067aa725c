// Key scripts: the scripted keyboard of headless runs. A script is text
// with one event a line:
//
//   FRAME down KEY     key pressed before frame FRAME runs
//   FRAME up KEY       key released before frame FRAME runs
//   FRAME quit         the window is closed before frame FRAME runs
//   FRAME pad button N down|up    gamepad button N (0..31) pressed or released
//   FRAME pad axis N VALUE        gamepad axis N (0: stick across, 1: stick
//                                 up and down) moved to VALUE, -32768..32767
//   FRAME pad hat DIR             the d-pad: centre, or up, down, left, right
//                                 joined with '+' (up+left)
//
//   @MS down KEY  (also up, pad ...) before the first world step that
//                 begins MS milliseconds or more into the world's time (a
//                 script that plays alike at every frame rate; no quit)
//
//   outcome+N down KEY  (also up, pad ...) N frames after the first frame
//                       whose match outcome is decided (a runner that
//                       must answer at the end of a match, whenever the
//                       match ends)
//
// FRAME counts from 0. KEY is an SDL 1.2 key name (a..z, 0..9, kp0..kp9,
// up, down, left, right, escape, backspace, return, space) or a key code
// 0..322 in decimal. A lone digit is the digit key; write a code below 10
// with a leading zero ("08"). '#' starts a comment; blank lines are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct KeyEvent {
  enum Kind { Down, Up, Quit, PadButton, PadAxis, PadHat };
  int64_t frame = 0;
  Kind kind = Down;
  int key = 0;    // Down and Up: the key code
  int index = 0;  // PadButton, PadAxis: which button or axis
  int value = 0;  // PadButton: 1 down, 0 up; PadAxis: the position; PadHat: kHat* bits
  // "outcome+N": frame is N, counted from the first decided outcome.
  bool afterOutcome = false;
  // "@MS": frame holds MS, milliseconds of world time.
  bool atWorldTime = false;
};

// Parses a whole script into *out (replacing its contents). On a malformed
// line returns false, leaves *out alone and, when error is given, writes a
// message naming the line.
bool ParseKeyScript(const std::string& text, std::vector<KeyEvent>* out, std::string* error);

// The key code for a key name or a decimal code; -1 when it is neither.
int KeyCodeFromName(const std::string& name);

}  // namespace platform
