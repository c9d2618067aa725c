// The platform the real game runs on: a thin mapping of the platform
// interface onto SDL 1.2's window, GL context, events, clock and timers,
// with the first joystick folded into the keyboard state.
#pragma once

#include "platform/gamepad.h"
#include "platform/key_latch.h"
#include "platform/platform.h"

struct _SDL_Joystick;  // SDL 1.2's joystick, from <SDL/SDL_joystick.h>

namespace platform {

class SdlPlatform : public Platform {
 public:
  int Init(uint32_t flags) override;
  void SetGLAttributes(const GLAttributes& attributes) override;
  Screen* SetVideoMode(int width, int height, int bitsPerPixel, uint32_t flags) override;
  bool PollEvent(int* type) override;
  uint32_t GetTicks() override;
  const uint8_t* GetKeyState() override;
  uint8_t GetMouseState(int* x, int* y) override;
  void SwapBuffers() override;
  void* GLProc(const char* name) override;
  void SetCaption(const char* title) override;
  bool AddTimer(uint32_t intervalMs, TimerCallback callback, void* param) override;
  void Delay(uint32_t ms) override;
  double Seconds() override;
  void SleepUntil(double seconds) override;
  bool ToggleFullScreen() override;
  void Quit() override;

 private:
  // Sleeps on the monotonic clock to an absolute time.
  static void SleepTo(double seconds);
  void ReadPad(_SDL_Joystick* joystick, PadState* pad);

  GLAttributes attributes_;
  bool haveAttributes_ = false;  // leave SDL's defaults alone until asked
  Screen screen_;
  _SDL_Joystick* joystick_ = nullptr;  // the first joystick, when there was one at Init
  _SDL_Joystick* joystick2_ = nullptr;  // the second, when there were two
  uint8_t keys_[kKeyCount] = {};       // the keyboard with the joystick folded in
  KeyLatch latch_;                     // keys that went down since the last read
};

}  // namespace platform
