// Holds the platform the running program installed.
#include "platform/platform.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

static Platform* g_platform = nullptr;

Platform& Get() {
  if (!g_platform) {
    std::fprintf(stderr, "no platform installed\n");
    std::abort();
  }
  return *g_platform;
}

void Set(Platform* platform) { g_platform = platform; }

}  // namespace platform
