// The baker's props (not made yet).
#include "tools/baker/baker.h"

namespace bake {
void Props(const Out&) {}
}  // namespace bake
