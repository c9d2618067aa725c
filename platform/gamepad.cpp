// Folding the gamepad into the keyboard state.
#include "platform/gamepad.h"

#include <cstring>

#include "platform/platform.h"
#include "platform/keys.h"

namespace platform {

namespace {

// Turns one pad's state into held keys on top of a keyboard snapshot. FoldPadFor copies the
// snapshot, then only ever sets entries to 1, so a key held on the keyboard stays held whatever
// the pad does. Directions and the first three buttons go through the table SetPadKeys changes as
// well as through fixed keys. PadPlayer picks the player number to pass in, from the shared flag.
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
PadKeys gPadKeys[2] = {{key::Up, key::Down, key::Left, key::Right, key::Z, key::X, key::C},
                       {key::W, key::S, key::A, key::D, key::F, key::G, key::H}};

}  // namespace

void FoldPad(const PadState& pad, const uint8_t* keyboard, uint8_t* out) { FoldPadFor(pad, 1, keyboard, out); }

void FoldPadFor(const PadState& pad, int player, const uint8_t* keyboard, uint8_t* out) {
  // Comes before the player check, so player 0 still gets the plain keyboard state. In-place calls
  // skip it because memcpy must not overlap.
  if (out != keyboard) std::memcpy(out, keyboard, kKeyCount);
  if (player != 1 && player != 2) return;
  auto hold = [out](int key, bool held) {
    // The range test drops key 0 and out-of-range bindings, which SetPadKeys stores unchecked.
    if (held && key > 0 && key < kKeyCount) out[key] = 1;
  };
  bool second = player == 2;
  const PadKeys& bound = gPadKeys[second ? 1 : 0];
  // The comparison is strict: -8192 holds nothing, -8193 holds up.
  bool up = (pad.Hat & kHatUp) != 0 || pad.AxisY < -kStickDeadZone;
  bool down = (pad.Hat & kHatDown) != 0 || pad.AxisY > kStickDeadZone;
  bool left = (pad.Hat & kHatLeft) != 0 || pad.AxisX < -kStickDeadZone;
  bool right = (pad.Hat & kHatRight) != 0 || pad.AxisX > kStickDeadZone;
  hold(bound.Up, up);
  hold(bound.Down, down);
  hold(bound.Left, left);
  hold(bound.Right, right);
  hold(bound.Fire, (pad.Buttons >> kPadButtonZ) & 1u);
  hold(bound.Trap, (pad.Buttons >> kPadButtonX) & 1u);
  hold(bound.Boost, (pad.Buttons >> kPadButtonC) & 1u);
  hold(second ? key::W : key::Up, up);
  hold(second ? key::S : key::Down, down);
  hold(second ? key::A : key::Left, left);
  hold(second ? key::D : key::Right, right);
  if (second) {
    for (const ButtonKey& b : kSecondButtonKeys) hold(b.key, (pad.Buttons >> b.button) & 1u);
    return;
  }
  for (const ButtonKey& b : kButtonKeys) hold(b.key, (pad.Buttons >> b.button) & 1u);
}

void SetPadKeys(int player, const PadKeys& keys) {
  if (player == 1 || player == 2) gPadKeys[player - 1] = keys;
}

void SetPadsShared(bool shared) { gShared = shared; }
bool PadsShared() { return gShared; }

int PadPlayer(int index, int count) {
  if (index < 0 || index >= count || index > 1) return 0;
  if (!gShared) return index == 0 ? 1 : 0;
  // When shared, a lone pad gives 2; of two pads, index 0 gives 1 and index 1 gives 2.
  return count >= 2 ? index + 1 : 2;
}

}  // namespace platform
