// What an Easy or Hard computer driver remembers from one frame to the next
// (Normal remembers nothing).
#pragma once

struct DriverMemory {
  // Easy: seconds before it may fire again.
  float FireHold = 0;
  // Easy: settled on the player's line of fire (or at its waiting place).
  bool Settled = false;
  // Easy: its turn to fight the player has come.
  bool Fighting = false;
  // Easy: seconds it has been coming round in front of the player, and
  // seconds it still stands and lets a chasing player come to it.
  float RoundTime = 0;
  float StandTime = 0;
  // Easy: seconds the last driver of its team has been far from the player,
  // whether it is closing in on the player now, the nearest it has come
  // since, and the seconds since it last came nearer.
  float FarTime = 0;
  bool Closing = false;
  float Closest = 0;
  float StallTime = 0;
  // Easy: seconds it still backs away from a wall that held it off.
  float BackTime = 0;
  // Hard: backing round to face a target it had overshot.
  bool Reversing = false;
};
