// Every screen of the game in one table keyed by mode: what its keys do and
// what it draws over the world. The key handler and the post-render
// (test_::KeyControl, test_::PostRender) dispatch through it; the hint line
// of each screen is in hints.cpp.
#pragma once

#include <cstdint>

namespace screens {

struct Screen {
  int Mode;
  void (*Keys)(const uint8_t* keys, float dt);
  void (*Draw)(float dt);
};

// The screen of a mode, or null for a mode without one (the art preview).
const Screen* Of(int mode);

}  // namespace screens
