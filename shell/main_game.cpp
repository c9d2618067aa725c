// wobble-racer: the game in a window.
#include <string>
#include <vector>

#include "core/mother.h"
#include "math/vector.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/test_.h"

// Installs the platform first, then keeps Mother alive around test_::Main, which gets the
// arguments without the program name and supplies the exit status.
int main(int argc, char** argv) {
  platform::SdlPlatform sdl;
  platform::Set(&sdl);
  vector::SeedFromClock();
  mother::Create();
  int status = test_::Main(std::vector<std::string>(argv + 1, argv + argc));
  mother::Release();
  return status;
}
