// What an Easy or Hard computer driver remembers from one frame to the next
// (Normal remembers nothing).
#pragma once

struct DriverMemory {
  // Easy: seconds before it may fire again.
  float FireHold = 0;
  // Hard: backing round to face a target it had overshot.
  bool Reversing = false;
};
