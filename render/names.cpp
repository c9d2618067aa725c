// Small helpers for names and numbers read from files.
#include <cmath>
#include <cstdint>

#include "render/subs.h"

namespace subs {

std::string NullCut(const std::string& text) {
  size_t zero = text.find('\0');
  return zero == std::string::npos ? text : text.substr(0, zero);
}

float about(float v) { return static_cast<float>(static_cast<int64_t>(v * 10000.0f)) / 10000.0f; }

}  // namespace subs
