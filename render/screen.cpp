// SetGLScreen: the window, its GL context, the GL state that holds for the
// whole run, and the one-second timer.
#include <GL/gl.h>

#include <stdexcept>

#include "platform/platform.h"
#include "render/subs.h"
#include "render/world_fields.h"

namespace subs {

platform::Screen* SetGLScreen(int width, int height, int bitsPerPixel, uint32_t videoFlags,
                              bool bAntiAlias, platform::TimerCallback everySecond) {
  platform::Platform& os = platform::Get();
  if (os.Init(platform::kInitEverything) == -1) throw std::runtime_error("Couldn't initialize SDL");
  int bits = bitsPerPixel == 32 ? 8 : 5;
  platform::GLAttributes attributes;
  attributes.red = attributes.green = attributes.blue = bits;
  attributes.depth = 16;
  attributes.doubleBuffer = 1;
  attributes.swapControl = 1;  // vsync where the driver offers it; the frame cap does the rest
  os.SetGLAttributes(attributes);
  platform::Screen* screen = os.SetVideoMode(width, height, bitsPerPixel, videoFlags | platform::kOpenGL);
  if (!screen) throw std::runtime_error("Couldn't set GL mode");
  // The screen may differ from the size asked (the off-screen runner's --size).
  width = screen->w;
  height = screen->h;

  glViewport(0, 0, width, height);
  glClearColor(0, 0, 0, 0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glEnable(GL_LIGHTING);
  glEnable(GL_NORMALIZE);
  glEnable(GL_TEXTURE_2D);
  if (bAntiAlias) glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);

  float scaleX = static_cast<float>(width) / kBaseX;
  float scaleY = static_cast<float>(height) / kBaseY;
  os.AddTimer(1000, everySecond, nullptr);
  StoreScreen(screen, scaleX, scaleY);
  return screen;
}

}  // namespace subs
