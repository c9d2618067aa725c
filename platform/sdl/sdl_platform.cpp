// SDL 1.2 behind the platform interface. Each call is passed straight
// through; the only state kept is the GL attributes waiting for the next
// video mode, the screen that mode produced, the first joystick, whose
// stick, d-pad and buttons the keyboard state reads as keys, and the keys
// pressed since the last frame.
#include "platform/sdl/sdl_platform.h"

#include <time.h>

#include <cerrno>

#include <SDL/SDL.h>

#include <cstdlib>
#include <string>
#include <type_traits>

namespace platform {

static_assert(std::is_same_v<TimerCallback, SDL_NewTimerCallback>,
              "the platform's timer callback must be SDL's");
static_assert(kKeyCount == SDLK_LAST);
static_assert(kEventQuit == SDL_QUIT);
static_assert(kInitEverything == SDL_INIT_EVERYTHING);
static_assert(kOpenGL == SDL_OPENGL);
static_assert(kFullScreen == SDL_FULLSCREEN);

int SdlPlatform::Init(uint32_t flags) {
  // Without a display SDL would fall back to a text-mode driver (its escape
  // codes on the terminal, and no OpenGL): only X11 can show the game, so
  // SDL is asked for it unless the player names a driver, and a text-mode
  // one is refused.
  if (flags & SDL_INIT_VIDEO) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    std::string name = driver ? driver : "";
    if (name.empty()) setenv("SDL_VIDEODRIVER", "x11", 1);
    if (name == "aalib" || name == "caca")
      throw NoDisplay("SDL_VIDEODRIVER=" + name + " is a text-mode driver, which cannot show OpenGL");
  }
  int result = SDL_Init(flags);
  if (result != 0 && (flags & SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_VIDEO)) {
    std::string why = SDL_GetError();
    SDL_Quit();
    throw NoDisplay(why);
  }
  // The first joystick, if one is plugged in now, plays along with the
  // keyboard; a second one is opened for two players on one screen.
  if (result == 0 && !joystick_ && SDL_WasInit(SDL_INIT_JOYSTICK) && SDL_NumJoysticks() > 0)
    joystick_ = SDL_JoystickOpen(0);
  if (result == 0 && joystick_ && !joystick2_ && SDL_NumJoysticks() > 1) joystick2_ = SDL_JoystickOpen(1);
  return result;
}

void SdlPlatform::SetGLAttributes(const GLAttributes& attributes) {
  attributes_ = attributes;
  haveAttributes_ = true;
}

Screen* SdlPlatform::SetVideoMode(int width, int height, int bitsPerPixel, uint32_t flags) {
  if (haveAttributes_) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attributes_.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attributes_.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attributes_.blue);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attributes_.depth);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, attributes_.doubleBuffer);
    SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, attributes_.swapControl);
  }
  SDL_Surface* surface = SDL_SetVideoMode(width, height, bitsPerPixel, flags);
  if (!surface) return nullptr;
  screen_.w = surface->w;
  screen_.h = surface->h;
  screen_.flags = surface->flags;
  return &screen_;
}

bool SdlPlatform::PollEvent(int* type) {
  SDL_Event event;
  if (!SDL_PollEvent(&event)) return false;
  if (event.type == SDL_KEYDOWN) latch_.Press(static_cast<int>(event.key.keysym.sym));
  if (type) *type = event.type;
  return true;
}

uint32_t SdlPlatform::GetTicks() { return SDL_GetTicks(); }

void SdlPlatform::ReadPad(_SDL_Joystick* joystick, PadState* pad) {
  if (SDL_JoystickNumAxes(joystick) >= 2) {
    pad->AxisX = SDL_JoystickGetAxis(joystick, 0);
    pad->AxisY = SDL_JoystickGetAxis(joystick, 1);
  }
  if (SDL_JoystickNumHats(joystick) >= 1) pad->Hat = SDL_JoystickGetHat(joystick, 0);
  int buttons = SDL_JoystickNumButtons(joystick);
  for (int i = 0; i < buttons && i < 32; i++)
    if (SDL_JoystickGetButton(joystick, i)) pad->Buttons |= 1u << i;
}

const uint8_t* SdlPlatform::GetKeyState() {
  const uint8_t* keyboard = SDL_GetKeyState(nullptr);
  PadState pad;
  if (joystick_) SDL_JoystickUpdate();
  if (joystick_) ReadPad(joystick_, &pad);
  int pads = joystick2_ ? 2 : joystick_ ? 1 : 0;
  FoldPadFor(pad, PadPlayer(0, pads), keyboard, keys_);
  if (joystick2_) {
    PadState second;
    ReadPad(joystick2_, &second);
    FoldPadFor(second, PadPlayer(1, pads), keys_, keys_);
  }
  latch_.HoldInto(keys_);  // a tap since the last read (the last world step) shows as held for this one
  return keys_;
}

uint8_t SdlPlatform::GetMouseState(int* x, int* y) { return SDL_GetMouseState(x, y); }

void SdlPlatform::SwapBuffers() { SDL_GL_SwapBuffers(); }

void* SdlPlatform::GLProc(const char* name) { return SDL_GL_GetProcAddress(name); }

void SdlPlatform::SetCaption(const char* title) { SDL_WM_SetCaption(title, nullptr); }

bool SdlPlatform::AddTimer(uint32_t intervalMs, TimerCallback callback, void* param) {
  return SDL_AddTimer(intervalMs, callback, param) != nullptr;
}

void SdlPlatform::Delay(uint32_t ms) { SDL_Delay(ms); }

double SdlPlatform::Seconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void SdlPlatform::SleepUntil(double seconds) {
  // The kernel wakes a sleeper a little late, later still on a busy
  // machine: the sleep ends kSpinSeconds early and the rest is waited out
  // on the clock, so the frame starts on time (a few per cent of a core at
  // 60 frames a second).
  constexpr double kSpinSeconds = 0.0006;
  SleepTo(seconds - kSpinSeconds);
  while (Seconds() < seconds) {
  }
}

void SdlPlatform::SleepTo(double seconds) {
  // An absolute deadline: a wake-up that comes early (a signal) sleeps on
  // to the same moment, and the time spent getting here is not slept again.
  if (seconds <= 0) return;
  timespec t{};
  t.tv_sec = static_cast<time_t>(seconds);
  t.tv_nsec = static_cast<long>((seconds - static_cast<double>(t.tv_sec)) * 1e9);
  if (t.tv_nsec >= 1000000000L) {
    t.tv_sec++;
    t.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
  }
}

bool SdlPlatform::ToggleFullScreen() {
  SDL_Surface* surface = SDL_GetVideoSurface();
  if (!surface || SDL_WM_ToggleFullScreen(surface) == 0) return false;
  screen_.flags = surface->flags;
  return true;
}

void SdlPlatform::Quit() {
  if (joystick2_) SDL_JoystickClose(joystick2_);
  if (joystick_) SDL_JoystickClose(joystick_);
  joystick_ = joystick2_ = nullptr;
  SDL_Quit();
  screen_ = Screen{};
}

}  // namespace platform
