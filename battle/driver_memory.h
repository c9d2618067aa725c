// What an Easy or Hard computer driver remembers from one frame to the next
// (Normal remembers nothing).
#pragma once

struct DriverMemory {
  // Easy: seconds before it may fire again.
  float FireHold = 0;
  // Easy: settled on the line of fire of a player who stands still.
  bool Settled = false;
  // Hard: backing round to face a target it had overshot.
  bool Reversing = false;
};
