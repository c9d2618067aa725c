// wobble-racer: the game in a window.
#include <string>
#include <vector>

#include "core/mother.h"
#include "math/vector.h"
#include "net/discovery.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/netgame/lan.h"
#include "shell/test_.h"

int main(int argc, char** argv) {
  platform::SdlPlatform sdl;
  platform::Set(&sdl);
  vector::SeedFromClock();
  mother::Create();
  // A player's game looks for hosts on the LAN (tests and the headless
  // runner keep to loopback).
  lan::SetDefaults(net::kBroadcast, false);
  int status = test_::Main(std::vector<std::string>(argv + 1, argv + argc));
  mother::Release();
  return status;
}
