// The baker's scenery (not made yet).
#include "tools/baker/baker.h"

namespace bake {
void Scenery(const Out&) {}
}  // namespace bake
