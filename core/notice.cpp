// The one notice on screen and its time.
#include "core/notice.h"

#include <cstdio>

#include "platform/platform.h"

namespace notice {

namespace {
std::string gText;
uint32_t gUntil = 0;
}  // namespace

void Say(const std::string& text) {
  std::fprintf(stderr, "wobble-racer: %s\n", text.c_str());
  std::fflush(stderr);
  gText = text;
  gUntil = platform::Get().GetTicks() + kShowMs;
}

const std::string& Current() {
  if (!gText.empty() && static_cast<int32_t>(platform::Get().GetTicks() - gUntil) >= 0) gText.clear();
  return gText;
}

void Clear() { gText.clear(); }

}  // namespace notice
