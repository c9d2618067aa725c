// Folding the gamepad into the keyboard state.
#include "platform/gamepad.h"

#include <cstring>

#include "platform/platform.h"

namespace platform {

namespace {

constexpr int kPauseKey = 19, kEscape = 27, kC = 99, kO = 111, kX = 120, kZ = 122;
constexpr int kUp = 273, kDown = 274, kRight = 275, kLeft = 276;

struct ButtonKey {
  int button;
  int key;
};

constexpr ButtonKey kButtonKeys[] = {
    {kPadButtonZ, kZ},
    {kPadButtonX, kX},
    {kPadButtonC, kC},
    {kPadButtonY, kO},
    {kPadButtonBack, kEscape},
    {kPadButtonStart, kPauseKey},
};

}  // namespace

void FoldPad(const PadState& pad, const uint8_t* keyboard, uint8_t* out) {
  if (out != keyboard) std::memcpy(out, keyboard, kKeyCount);
  auto hold = [out](int key, bool held) {
    if (held) out[key] = 1;
  };
  hold(kUp, (pad.Hat & kHatUp) != 0 || pad.AxisY < -kStickDeadZone);
  hold(kDown, (pad.Hat & kHatDown) != 0 || pad.AxisY > kStickDeadZone);
  hold(kLeft, (pad.Hat & kHatLeft) != 0 || pad.AxisX < -kStickDeadZone);
  hold(kRight, (pad.Hat & kHatRight) != 0 || pad.AxisX > kStickDeadZone);
  for (const ButtonKey& b : kButtonKeys) hold(b.key, (pad.Buttons >> b.button) & 1u);
}

}  // namespace platform
