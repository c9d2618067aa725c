// The baker's music (not made yet).
#include "tools/baker/baker.h"

namespace bake {
void Music(const Out&) {}
}  // namespace bake
