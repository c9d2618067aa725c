// The gamepad as the game sees it: the first joystick's left stick, d-pad
// and buttons folded into the keyboard state, so every menu, the driving
// and network play (whose records carry held keys) work with a pad as they
// do with the keyboard. The d-pad or the stick holds the arrow keys, the
// first three buttons hold Z, X and C, the fourth O (options), Back holds
// Escape and Start the Pause key (Z on the menus, pause in a match).
#pragma once

#include <cstdint>

namespace platform {

// The hat's bits, as SDL 1.2 reports them.
constexpr uint8_t kHatUp = 0x01;
constexpr uint8_t kHatRight = 0x02;
constexpr uint8_t kHatDown = 0x04;
constexpr uint8_t kHatLeft = 0x08;

// A stick held further than this from the centre (a quarter of its range)
// holds the arrow key of that side.
constexpr int kStickDeadZone = 8192;

// Buttons as numbered by the Linux joystick driver for the common pad
// layout: the three face buttons, then Back and Start.
constexpr int kPadButtonZ = 0;
constexpr int kPadButtonX = 1;
constexpr int kPadButtonC = 2;
constexpr int kPadButtonY = 3;
constexpr int kPadButtonBack = 6;
constexpr int kPadButtonStart = 7;

// What the pad holds at one moment.
struct PadState {
  int AxisX = 0;         // left stick, -32768 (left) .. 32767 (right)
  int AxisY = 0;         // left stick, -32768 (up) .. 32767 (down)
  uint8_t Hat = 0;       // the first d-pad, kHat* bits
  uint32_t Buttons = 0;  // bit i set while button i is held
};

// The keyboard state with the pad's keys added: out[k] is non-zero while
// the keyboard or the pad holds key k. keyboard and out are kKeyCount bytes
// each and may be the same array.
void FoldPad(const PadState& pad, const uint8_t* keyboard, uint8_t* out);
// The same for the player a pad plays: player 1's keys as above; player 2's
// are W, A, S, D for the directions and F, G, H for the first three buttons
// (Back and Start as for player 1).
void FoldPadFor(const PadState& pad, int player, const uint8_t* keyboard, uint8_t* out);

// The keys a player's pad drives with: its directions and its first three
// buttons. They follow the player's keys when the player changes them; the
// pad then holds both these and the keys above (which the menus read).
struct PadKeys {
  int Up, Down, Left, Right, Fire, Trap, Boost;
};
void SetPadKeys(int player, const PadKeys& keys);

// Two players on one screen: with two pads the first plays player 1 and
// the second player 2; with one pad it plays player 2 (player 1 keeps the
// keyboard). Otherwise the first pad plays player 1.
void SetPadsShared(bool shared);
bool PadsShared();
// The player pad `index` (from 0) of `count` pads plays, 0 for none.
int PadPlayer(int index, int count);

}  // namespace platform
