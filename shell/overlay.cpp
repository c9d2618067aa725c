// The screen overlay drawn after the 3D scene: menus, meters, banners and
// counters. The title frame is black until the pictures exist.
#include "shell/test_.h"

namespace test_ {

void PostRender(float) {}

}  // namespace test_
