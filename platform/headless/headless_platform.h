// The platform of tests, benchmarks and the headless runner: an off-screen
// OSMesa GL context, a clock that moves a fixed step per frame, timers run
// on the main thread as the clock passes them, and a keyboard driven by a
// key script or set directly, with a scripted gamepad folded into it as the
// real platform folds the first joystick.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gamepad.h"
#include "platform/headless/key_script.h"
#include "platform/platform.h"

struct osmesa_context;  // OSMesa's context, from <GL/osmesa.h>

namespace platform {

class HeadlessPlatform : public Platform {
 public:
  explicit HeadlessPlatform(uint32_t stepMs = 16);
  ~HeadlessPlatform() override;
  HeadlessPlatform(const HeadlessPlatform&) = delete;
  HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

  int Init(uint32_t flags) override;
  void SetGLAttributes(const GLAttributes& attributes) override;
  // Makes a fresh OSMesa context drawing into an RGBA byte buffer of the
  // size asked (or of the SetSize override); any earlier context is gone.
  Screen* SetVideoMode(int width, int height, int bitsPerPixel, uint32_t flags) override;
  bool PollEvent(int* type) override;
  uint32_t GetTicks() override;
  const uint8_t* GetKeyState() override;
  uint8_t GetMouseState(int* x, int* y) override;
  void SwapBuffers() override;
  void* GLProc(const char* name) override;
  void SetCaption(const char* title) override;
  bool AddTimer(uint32_t intervalMs, TimerCallback callback, void* param) override;
  // Frame f (counting from 0): the clock steps (not before frame 0), due
  // timers fire, frame f's scripted keys land (a key pressed since the last
  // world step shows held until the next step has seen it, even if it is
  // already up again, as in the window), the frame hook runs.
  void BeginFrame() override;
  // A world step at worldMs: the script's "@MS" keys due by then land, the
  // step hook runs, and the step sees the keys with every tap since the
  // last step. A held frame's read only takes the taps.
  void BeginStep(int64_t worldMs, bool held) override;
  bool FramesExhausted() const override;
  // Stops the timers; the GL context lives until the destructor.
  void Quit() override;

  // Size used by every later SetVideoMode whatever it asks; 0 x 0 clears it.
  void SetSize(int width, int height);
  // Key and quit events by frame; replaces any earlier script.
  void SetScript(std::vector<KeyEvent> events);
  // Adds key events to the script while it runs; an event for a frame
  // already begun acts at the next frame.
  void AddEvents(const std::vector<KeyEvent>& events);
  // Called by BeginFrame with the frame number, after that frame's keys.
  void SetFrameHook(std::function<void(int64_t frame)> hook);
  // Called by BeginStep with the step number (from 0) and its world time,
  // after the keys due by then and before the step reads them.
  void SetStepHook(std::function<void(int64_t step, int64_t worldMs)> hook);
  // FramesExhausted() turns true once this many frames started; negative
  // means no limit.
  void SetFrameLimit(int64_t frames);

  void SetKey(int code, bool down);
  // The gamepad: a button (0..31), an axis (0 across, 1 up and down; others
  // are ignored) or the d-pad's kHat* bits. The key state shows a key while
  // the keyboard or the pad holds it.
  void SetPadButton(int button, bool down);
  void SetPadAxis(int axis, int value);
  void SetPadHat(uint8_t bits);
  void PushQuit();
  // Moves the clock on and fires the timers it passes.
  void AdvanceClock(uint32_t ms);

  int64_t FramesStarted() const { return framesStarted_; }
  int64_t StepsStarted() const { return stepsStarted_; }
  uint32_t Now() const { return static_cast<uint32_t>(now_); }
  const std::string& Caption() const { return caption_; }
  const GLAttributes& Attributes() const { return attributes_; }
  // The colour buffer, width * height RGBA bytes, bottom row first; null
  // before the first video mode.
  const uint8_t* Pixels() const;
  int Width() const { return screen_.w; }
  int Height() const { return screen_.h; }
  // Wall-clock seconds the last swap spent in glFinish, waiting for Mesa's
  // rasterizer threads (for the benchmarks).
  double LastFinishSeconds() const { return lastFinish_; }

 private:
  struct Timer {
    TimerCallback callback;
    void* param;
    uint32_t interval;
    uint64_t due;
  };

  void FireDueTimers();
  void DestroyContext();
  void ApplyEvent(const KeyEvent& event);
  // keys_: the keyboard with the pad folded in and, withTaps, every key
  // pressed since the last step saw them.
  void Fold(bool withTaps);

  double lastFinish_ = 0;
  uint32_t stepMs_;
  uint64_t now_ = 0;  // wider than the ticks so due times never wrap
  int64_t framesStarted_ = 0;
  int64_t stepsStarted_ = 0;
  bool stepping_ = false;  // a world manager reads the keys by step
  int64_t frameLimit_ = -1;

  osmesa_context* context_ = nullptr;
  std::vector<uint8_t> pixels_;
  Screen screen_;
  int sizeW_ = 0, sizeH_ = 0;
  GLAttributes attributes_;
  std::string caption_;

  uint8_t keyboard_[kKeyCount] = {};
  PadState pad_;
  uint8_t keys_[kKeyCount] = {};  // what GetKeyState shows
  uint8_t taps_[kKeyCount] = {};  // keys pressed since the last step (or frame) saw them
  std::vector<KeyEvent> keyEvents_;  // keys and pad, sorted by frame
  size_t nextKeyEvent_ = 0;
  std::vector<KeyEvent> timeEvents_;  // "@MS" keys and pad, sorted by world time
  size_t nextTimeEvent_ = 0;
  std::vector<int64_t> quitFrames_;  // sorted
  size_t nextQuit_ = 0;
  int pushedQuits_ = 0;

  std::vector<Timer> timers_;
  uint64_t timerGeneration_ = 0;  // bumped when Quit drops the timers
  std::function<void(int64_t)> frameHook_;
  std::function<void(int64_t, int64_t)> stepHook_;
};

}  // namespace platform
