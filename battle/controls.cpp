// Reading a player's controls from the key state, and the network record's
// bit set of the same controls.
#include "battle/controls.h"

#include "platform/gamepad.h"

namespace controls {

namespace {

// Holds both players' keys in force, reads Controls from a key state through them, and packs
// Controls into bits and back. Bind and ResetKeys change the shared sets, then raise the version
// and pass the new keys on to the gamepad, so pad and keyboard stay on the same keys.
KeySet gKeys[2] = {kPlayerKeys[0], kPlayerKeys[1]};
int gVersion = 0;

// The gamepad presses the keys in force of its player.
void TellPad(int player) {
  const KeySet& k = gKeys[player - 1];
  // This list starts with Forward and Back but KeySet with Left and Right, so the fields are named
  // one by one.
  platform::SetPadKeys(player, {k.Forward, k.Back, k.Left, k.Right, k.Fire, k.Trap, k.Boost});
}

}  // namespace

const KeySet& KeysOf(int player) { return gKeys[player == 2 ? 1 : 0]; }

void Bind(int player, int action, int key) {
  if ((player != 1 && player != 2) || action < 0 || action >= 7) return;
  gKeys[player - 1].*kActions[action].Field = key;
  gVersion++;
  TellPad(player);
}

void ResetKeys() {
  gKeys[0] = kPlayerKeys[0];
  gKeys[1] = kPlayerKeys[1];
  gVersion++;
  TellPad(1);
  TellPad(2);
}

// Player 1 is searched first and the first match wins; without a match both outputs keep their old
// values.
bool UsedBy(int key, int* player, int* action) {
  for (int p = 0; p < 2; p++)
    for (int a = 0; a < 7; a++) {
      if (gKeys[p].*kActions[a].Field != key) continue;
      *player = p + 1;
      *action = a;
      return true;
    }
  return false;
}

int KeysVersion() { return gVersion; }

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
  // Left with Fire gives 1 + 16 = 17, which FromBits splits back into those two.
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
