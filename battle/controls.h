// Controls: the seven controls of one vehicle for one frame, whoever drives
// it (a player's keys or pad, the key script, the computer driver, or the
// other side's network record). Built once a frame per vehicle and handed
// to the vehicle's drive sequence.
#pragma once

#include <cstdint>

#include "platform/keys.h"

struct Controls {
  bool Left = false, Right = false, Forward = false, Back = false;
  bool Fire = false, Trap = false, Boost = false;
};

namespace controls {

// One player's keys on the keyboard, as SDL 1.2 key codes.
struct KeySet {
  int Left, Right, Forward, Back, Fire, Trap, Boost;
};

// Player 1: the arrow keys, Z, X, C. Player 2: W, A, S, D with F, G, H.
inline constexpr KeySet kPlayerKeys[2] = {
    {platform::key::Left, platform::key::Right, platform::key::Up, platform::key::Down, platform::key::Z,
     platform::key::X, platform::key::C},
    {platform::key::A, platform::key::D, platform::key::W, platform::key::S, platform::key::F, platform::key::G,
     platform::key::H},
};

// The keys of player 1 or 2 (anything else reads as player 1).
const KeySet& KeysOf(int player);
// The controls the held keys give a player; keys is the whole key state.
Controls FromKeys(const uint8_t* keys, int player = 1);

// The network record's key bits: bit 0 Left, 1 Forward, 2 Right, 3 Back,
// 4 Fire, 5 Trap, 6 Boost; the other bits are ignored.
uint32_t ToBits(const Controls& c);
Controls FromBits(uint32_t bits);

}  // namespace controls
