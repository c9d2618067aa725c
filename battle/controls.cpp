// Reading a player's controls from the key state, and the network record's
// bit set of the same controls.
#include "battle/controls.h"

namespace controls {

const KeySet& KeysOf(int player) { return kPlayerKeys[player == 2 ? 1 : 0]; }

Controls FromKeys(const uint8_t* keys, int player) {
  const KeySet& k = KeysOf(player);
  Controls c;
  c.Left = keys[k.Left] != 0;
  c.Right = keys[k.Right] != 0;
  c.Forward = keys[k.Forward] != 0;
  c.Back = keys[k.Back] != 0;
  c.Fire = keys[k.Fire] != 0;
  c.Trap = keys[k.Trap] != 0;
  c.Boost = keys[k.Boost] != 0;
  return c;
}

uint32_t ToBits(const Controls& c) {
  return (c.Left ? 1u : 0u) | (c.Forward ? 2u : 0u) | (c.Right ? 4u : 0u) | (c.Back ? 8u : 0u) |
         (c.Fire ? 16u : 0u) | (c.Trap ? 32u : 0u) | (c.Boost ? 64u : 0u);
}

Controls FromBits(uint32_t bits) {
  Controls c;
  c.Left = (bits & 1) != 0;
  c.Forward = (bits & 2) != 0;
  c.Right = (bits & 4) != 0;
  c.Back = (bits & 8) != 0;
  c.Fire = (bits & 16) != 0;
  c.Trap = (bits & 32) != 0;
  c.Boost = (bits & 64) != 0;
  return c;
}

}  // namespace controls
