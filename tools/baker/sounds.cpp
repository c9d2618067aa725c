// The baker's sounds (not made yet).
#include "tools/baker/baker.h"

namespace bake {
void Sounds(const Out&) {}
}  // namespace bake
