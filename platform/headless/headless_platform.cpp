// Headless platform: OSMesa off-screen GL, a stepped clock, main-thread
// timers and a scripted keyboard, so that runs repeat exactly.
#include "platform/headless/headless_platform.h"

#include <GL/osmesa.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

// OSMesa never frees some of its own bookkeeping (a little at start-up and
// a buffer record per context made current), so leak-checking builds are
// told to look past allocations made inside it. Without LeakSanitizer this
// is an unused function.
extern "C" const char* __lsan_default_suppressions() { return "leak:libOSMesa.so\n"; }

namespace platform {

HeadlessPlatform::HeadlessPlatform(uint32_t stepMs) : stepMs_(stepMs) {}

HeadlessPlatform::~HeadlessPlatform() { DestroyContext(); }

int HeadlessPlatform::Init(uint32_t) { return 0; }

void HeadlessPlatform::SetGLAttributes(const GLAttributes& attributes) { attributes_ = attributes; }

void HeadlessPlatform::DestroyContext() {
  if (context_) {
    // Destroying the current context also unbinds it, so the buffer can go.
    OSMesaDestroyContext(context_);
    context_ = nullptr;
  }
  pixels_.clear();
  pixels_.shrink_to_fit();
  screen_ = Screen{};
}

Screen* HeadlessPlatform::SetVideoMode(int width, int height, int, uint32_t flags) {
  if (sizeW_ > 0 && sizeH_ > 0) {
    width = sizeW_;
    height = sizeH_;
  }
  DestroyContext();
  if (width <= 0 || height <= 0) return nullptr;

  context_ = OSMesaCreateContextExt(OSMESA_RGBA, 16, 0, 0, nullptr);
  if (!context_) return nullptr;
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  if (!OSMesaMakeCurrent(context_, pixels_.data(), GL_UNSIGNED_BYTE, width, height)) {
    DestroyContext();
    return nullptr;
  }
  screen_.w = width;
  screen_.h = height;
  screen_.flags = flags;
  return &screen_;
}

const uint8_t* HeadlessPlatform::Pixels() const { return context_ ? pixels_.data() : nullptr; }

bool HeadlessPlatform::PollEvent(int* type) {
  bool quit = false;
  if (pushedQuits_ > 0) {
    --pushedQuits_;
    quit = true;
  } else if (nextQuit_ < quitFrames_.size() && quitFrames_[nextQuit_] <= framesStarted_) {
    ++nextQuit_;
    quit = true;
  }
  if (quit && type) *type = kEventQuit;
  return quit;
}

uint32_t HeadlessPlatform::GetTicks() { return Now(); }

const uint8_t* HeadlessPlatform::GetKeyState() { return keys_; }

uint8_t HeadlessPlatform::GetMouseState(int* x, int* y) {
  if (x) *x = screen_.w / 2;
  if (y) *y = screen_.h / 2;
  return 0;
}

void* HeadlessPlatform::GLProc(const char* name) {
  return reinterpret_cast<void*>(OSMesaGetProcAddress(name));
}

void HeadlessPlatform::SwapBuffers() {
  if (!context_) return;
  auto start = std::chrono::steady_clock::now();
  glFinish();
  lastFinish_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void HeadlessPlatform::SetCaption(const char* title) { caption_ = title ? title : ""; }

bool HeadlessPlatform::AddTimer(uint32_t intervalMs, TimerCallback callback, void* param) {
  if (!callback || intervalMs == 0) return false;
  timers_.push_back(Timer{callback, param, intervalMs, now_ + intervalMs});
  return true;
}

// Fires, earliest first, every timer whose due time the clock has reached;
// a timer several intervals behind fires once for each. Timers due at the
// same time fire in the order they were added.
void HeadlessPlatform::FireDueTimers() {
  for (;;) {
    size_t due = timers_.size();
    for (size_t i = 0; i < timers_.size(); ++i) {
      if (timers_[i].due > now_) continue;
      if (due == timers_.size() || timers_[i].due < timers_[due].due) due = i;
    }
    if (due == timers_.size()) return;

    const Timer timer = timers_[due];
    const uint64_t generation = timerGeneration_;
    const uint32_t next = timer.callback(timer.interval, timer.param);
    if (generation != timerGeneration_) return;  // Quit ran inside the callback
    // Timers added by the callback went on the end, so `due` still points here.
    if (next == 0) {
      timers_.erase(timers_.begin() + static_cast<std::ptrdiff_t>(due));
    } else {
      timers_[due].interval = next;
      timers_[due].due += next;
    }
  }
}

void HeadlessPlatform::AdvanceClock(uint32_t ms) {
  now_ += ms;
  FireDueTimers();
}

void HeadlessPlatform::Fold(bool withTaps) {
  FoldPadFor(pad_, PadPlayer(0, 1), keyboard_, keys_);
  if (!withTaps) return;
  for (int k = 0; k < kKeyCount; k++)
    if (taps_[k]) keys_[k] = 1;
}

void HeadlessPlatform::BeginFrame() {
  const int64_t frame = framesStarted_;
  if (frame > 0) AdvanceClock(stepMs_);
  // Without a world manager's steps, a tap shows for one frame.
  if (!stepping_) std::fill(std::begin(taps_), std::end(taps_), 0);
  while (nextKeyEvent_ < keyEvents_.size() && keyEvents_[nextKeyEvent_].frame <= frame) {
    ApplyEvent(keyEvents_[nextKeyEvent_++]);
  }
  Fold(true);
  if (frameHook_) frameHook_(frame);
  ++framesStarted_;
}

void HeadlessPlatform::BeginStep(int64_t worldMs, bool held) {
  stepping_ = true;
  if (!held) {
    while (nextTimeEvent_ < timeEvents_.size() && timeEvents_[nextTimeEvent_].frame <= worldMs)
      ApplyEvent(timeEvents_[nextTimeEvent_++]);
    if (stepHook_) stepHook_(stepsStarted_, worldMs);
    ++stepsStarted_;
  }
  Fold(true);
  std::fill(std::begin(taps_), std::end(taps_), 0);
}

bool HeadlessPlatform::FramesExhausted() const {
  return frameLimit_ >= 0 && framesStarted_ >= frameLimit_;
}

void HeadlessPlatform::Quit() {
  timers_.clear();
  ++timerGeneration_;
}

void HeadlessPlatform::SetSize(int width, int height) {
  if (width > 0 && height > 0) {
    sizeW_ = width;
    sizeH_ = height;
  } else {
    sizeW_ = sizeH_ = 0;
  }
}

void HeadlessPlatform::SetScript(std::vector<KeyEvent> events) {
  keyEvents_.clear();
  timeEvents_.clear();
  quitFrames_.clear();
  for (const KeyEvent& event : events) {
    if (event.kind == KeyEvent::Quit)
      quitFrames_.push_back(event.frame);
    else if (event.atWorldTime)
      timeEvents_.push_back(event);
    else
      keyEvents_.push_back(event);
  }
  // Stable, so a down and an up in the same frame keep their order.
  auto byWhen = [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; };
  std::stable_sort(keyEvents_.begin(), keyEvents_.end(), byWhen);
  std::stable_sort(timeEvents_.begin(), timeEvents_.end(), byWhen);
  std::sort(quitFrames_.begin(), quitFrames_.end());
  nextKeyEvent_ = 0;
  nextTimeEvent_ = 0;
  nextQuit_ = 0;
}

void HeadlessPlatform::AddEvents(const std::vector<KeyEvent>& events) {
  for (const KeyEvent& event : events) {
    if (event.kind == KeyEvent::Quit)
      quitFrames_.push_back(event.frame);
    else
      keyEvents_.push_back(event);
  }
  std::stable_sort(keyEvents_.begin() + static_cast<std::ptrdiff_t>(nextKeyEvent_), keyEvents_.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.frame < b.frame; });
  std::sort(quitFrames_.begin() + static_cast<std::ptrdiff_t>(nextQuit_), quitFrames_.end());
}

void HeadlessPlatform::SetFrameHook(std::function<void(int64_t)> hook) { frameHook_ = std::move(hook); }

void HeadlessPlatform::SetStepHook(std::function<void(int64_t, int64_t)> hook) { stepHook_ = std::move(hook); }

void HeadlessPlatform::SetFrameLimit(int64_t frames) { frameLimit_ = frames; }

void HeadlessPlatform::ApplyEvent(const KeyEvent& event) {
  switch (event.kind) {
    case KeyEvent::Down:
    case KeyEvent::Up:
      SetKey(event.key, event.kind == KeyEvent::Down);
      break;
    case KeyEvent::PadButton:
      SetPadButton(event.index, event.value != 0);
      break;
    case KeyEvent::PadAxis:
      SetPadAxis(event.index, event.value);
      break;
    case KeyEvent::PadHat:
      SetPadHat(static_cast<uint8_t>(event.value));
      break;
    case KeyEvent::Quit:
      break;
  }
}

void HeadlessPlatform::SetKey(int code, bool down) {
  if (code < 0 || code >= kKeyCount) return;
  keyboard_[code] = down ? 1 : 0;
  if (down) taps_[code] = 1;
  Fold(false);
}

void HeadlessPlatform::SetPadButton(int button, bool down) {
  if (button < 0 || button >= 32) return;
  uint32_t bit = 1u << button;
  pad_.Buttons = down ? pad_.Buttons | bit : pad_.Buttons & ~bit;
  Fold(false);
}

void HeadlessPlatform::SetPadAxis(int axis, int value) {
  if (axis == 0) pad_.AxisX = value;
  if (axis == 1) pad_.AxisY = value;
  Fold(false);
}

void HeadlessPlatform::SetPadHat(uint8_t bits) {
  pad_.Hat = bits;
  Fold(false);
}

void HeadlessPlatform::PushQuit() { ++pushedQuits_; }

}  // namespace platform
