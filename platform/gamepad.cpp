// Folding the gamepad into the keyboard state.
#include "platform/gamepad.h"

#include <cstring>

#include "platform/platform.h"
#include "platform/keys.h"

namespace platform {

namespace {

// Adds the keys a pad holds to a copy of the keyboard state. PadPlayer turns a pad's index into a
// player number, using the shared flag, and FoldPadFor uses that number to choose the direction
// keys and button table. A pad can press a key but never release one the keyboard holds.
struct ButtonKey {
  int button;
  int key;
};

constexpr ButtonKey kButtonKeys[] = {
    {kPadButtonZ, key::Z},
    {kPadButtonX, key::X},
    {kPadButtonC, key::C},
    {kPadButtonY, key::O},
    {kPadButtonBack, key::Escape},
    {kPadButtonStart, key::Pause},
};

// Player 2's keys for the pad's directions and first three buttons.
constexpr ButtonKey kSecondButtonKeys[] = {
    {kPadButtonZ, key::F},
    {kPadButtonX, key::G},
    {kPadButtonC, key::H},
    {kPadButtonBack, key::Escape},
    {kPadButtonStart, key::Pause},
};

bool gShared = false;

}  // namespace

void FoldPad(const PadState& pad, const uint8_t* keyboard, uint8_t* out) { FoldPadFor(pad, 1, keyboard, out); }

void FoldPadFor(const PadState& pad, int player, const uint8_t* keyboard, uint8_t* out) {
  if (out != keyboard) std::memcpy(out, keyboard, kKeyCount);
  // Player 0, PadPlayer's answer for an unused pad, leaves the plain keyboard copy.
  if (player != 1 && player != 2) return;
  auto hold = [out](int key, bool held) {
    if (held) out[key] = 1;
  };
  bool second = player == 2;
  // The comparison is strict: an AxisY of -8192 holds nothing, -8193 holds up.
  hold(second ? key::W : key::Up, (pad.Hat & kHatUp) != 0 || pad.AxisY < -kStickDeadZone);
  hold(second ? key::S : key::Down, (pad.Hat & kHatDown) != 0 || pad.AxisY > kStickDeadZone);
  hold(second ? key::A : key::Left, (pad.Hat & kHatLeft) != 0 || pad.AxisX < -kStickDeadZone);
  hold(second ? key::D : key::Right, (pad.Hat & kHatRight) != 0 || pad.AxisX > kStickDeadZone);
  if (second) {
    for (const ButtonKey& b : kSecondButtonKeys) hold(b.key, (pad.Buttons >> b.button) & 1u);
    return;
  }
  for (const ButtonKey& b : kButtonKeys) hold(b.key, (pad.Buttons >> b.button) & 1u);
}

void SetPadsShared(bool shared) { gShared = shared; }
bool PadsShared() { return gShared; }

int PadPlayer(int index, int count) {
  if (index < 0 || index >= count || index > 1) return 0;
  if (!gShared) return index == 0 ? 1 : 0;
  // When shared, index 0 gives player 1 of two pads but player 2 when it is the sole pad.
  return count >= 2 ? index + 1 : 2;
}

}  // namespace platform
