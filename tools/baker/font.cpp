// The baker's font (not made yet).
#include "tools/baker/baker.h"

namespace bake {
void Font(const Out&) {}
}  // namespace bake
