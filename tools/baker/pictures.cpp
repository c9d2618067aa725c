// The baker's pictures (not made yet).
#include "tools/baker/baker.h"

namespace bake {
void Pictures(const Out&) {}
}  // namespace bake
