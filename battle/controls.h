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

// The keys in force of player 1 or 2 (anything else reads as player 1):
// the defaults above until the player changes them.
const KeySet& KeysOf(int player);

// One action a player drives with a key: its name in the configuration
// file, its name on screen, and its place in a key set.
struct Action {
  const char* Key;
  const char* Label;
  int KeySet::*Field;
};
// The seven actions, in the controls screen's order.
inline constexpr Action kActions[7] = {
    {"Up", "drive up", &KeySet::Forward},    {"Down", "drive down", &KeySet::Back},
    {"Left", "drive left", &KeySet::Left},   {"Right", "drive right", &KeySet::Right},
    {"Fire", "fire", &KeySet::Fire},         {"Trap", "trap", &KeySet::Trap},
    {"Boost", "boost", &KeySet::Boost},
};
// Sets the key of one action of player 1 or 2; the caller has checked the
// key is free (UsedBy).
void Bind(int player, int action, int key);
// Both players' keys back to the defaults.
void ResetKeys();
// Which action of which player (1 or 2) the key drives; false when none.
bool UsedBy(int key, int* player, int* action);
// Counts every change of the keys in force, so that texts naming them are
// made again only when they change.
int KeysVersion();
// The controls the held keys give a player; keys is the whole key state.
Controls FromKeys(const uint8_t* keys, int player = 1);

// The network record's key bits: bit 0 Left, 1 Forward, 2 Right, 3 Back,
// 4 Fire, 5 Trap, 6 Boost; the other bits are ignored.
uint32_t ToBits(const Controls& c);
Controls FromBits(uint32_t bits);

}  // namespace controls
