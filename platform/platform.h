// The one seam between the game and the outside world: the window and its GL
// context, the event queue, the millisecond clock, keyboard and mouse state,
// buffer swap, caption and the periodic timer. The game talks to SDL's
// window, event and clock API only through this interface; GL calls are
// plain OpenGL whichever implementation is installed.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace platform {

// Number of key codes in the keyboard state (SDL 1.2's SDLK_LAST).
constexpr int kKeyCount = 323;

// Init flags and video-mode flags, with SDL 1.2's values.
constexpr uint32_t kInitEverything = 0x0000FFFF;
constexpr uint32_t kOpenGL = 0x00000002;
constexpr uint32_t kFullScreen = 0x80000000;

// Event types the game looks at (SDL 1.2 numbering).
constexpr int kEventQuit = 12;

// Thrown by Init when there is no screen to open a window on; the text is
// the windowing library's own account of why.
struct NoDisplay : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What a successful video-mode call returns: the screen the game draws on.
struct Screen {
  int w = 0;
  int h = 0;
  uint32_t flags = 0;
};

struct GLAttributes {
  int red = 0, green = 0, blue = 0;
  int depth = 0;
  int doubleBuffer = 0;
  int swapControl = 0;  // 1 asks for swaps in step with the display (vsync)
};

using TimerCallback = uint32_t (*)(uint32_t interval, void* param);

class Platform {
 public:
  virtual ~Platform() = default;

  // SDL_Init: 0 on success, -1 on failure.
  virtual int Init(uint32_t flags) = 0;
  // Attributes asked of the GL context; applied by the next SetVideoMode.
  virtual void SetGLAttributes(const GLAttributes& attributes) = 0;
  // Opens the window (or off-screen buffer) with a current GL context.
  // Returns null when the mode cannot be set.
  virtual Screen* SetVideoMode(int width, int height, int bitsPerPixel, uint32_t flags) = 0;
  // Pops one event; returns false when the queue is empty.
  virtual bool PollEvent(int* type) = 0;
  // Milliseconds since Init.
  virtual uint32_t GetTicks() = 0;
  // The whole keyboard state, kKeyCount bytes, non-zero while a key is held.
  virtual const uint8_t* GetKeyState() = 0;
  // Mouse buttons as a bit mask; the pointer in window pixels.
  virtual uint8_t GetMouseState(int* x, int* y) = 0;
  virtual void SwapBuffers() = 0;
  virtual void SetCaption(const char* title) = 0;
  // A periodic timer; the callback's return value is its next interval.
  virtual bool AddTimer(uint32_t intervalMs, TimerCallback callback, void* param) = 0;
  // Called by the main loop before each frame it runs.
  virtual void BeginFrame() {}
  // Called by the world manager before it reads the keys of a world step
  // that begins worldMs milliseconds into the world's time, or (held) of a
  // frame in which the world is held and only the shell reads them.
  virtual void BeginStep(int64_t worldMs, bool held) {
    (void)worldMs;
    (void)held;
  }
  // True once a frame budget (headless runs) is used up.
  virtual bool FramesExhausted() const { return false; }
  // Waits this long on the wall clock. A scripted clock does not wait.
  virtual void Delay(uint32_t ms) { (void)ms; }
  // Seconds on a steady clock in steps far finer than a millisecond (the
  // frame cap's); on a scripted clock, its own time.
  virtual double Seconds() { return GetTicks() / 1000.0; }
  // Sleeps until Seconds() reaches the time given (the frame cap). A
  // scripted clock does not wait.
  virtual void SleepUntil(double seconds) { (void)seconds; }
  // Switches the open window between full screen and a window; false when
  // that cannot be done while it is open.
  virtual bool ToggleFullScreen() { return false; }
  // A GL entry point beyond GL 1.1 by name (framebuffer objects), for the
  // current context; null when the GL has none.
  virtual void* GLProc(const char* name) { (void)name; return nullptr; }
  // SDL_Quit: closes the window and stops timers.
  virtual void Quit() = 0;
};

// The platform the game runs on. Set once by the program before start-up.
Platform& Get();
void Set(Platform* platform);

}  // namespace platform
