// Small helpers for names and numbers read from files.
#include <cmath>
#include <cstdint>

#include "render/subs.h"

namespace subs {

std::string NullCut(const std::string& text) {
  size_t zero = text.find('\0');
  return zero == std::string::npos ? text : text.substr(0, zero);
}

float about(float v) {
  // Values too large to carry four decimals (and NaN) are already as exact as they get.
  if (!(std::fabs(v) < 1e14f)) return v;
  return static_cast<float>(static_cast<int64_t>(static_cast<double>(v) * 10000.0) / 10000.0);
}

}  // namespace subs
