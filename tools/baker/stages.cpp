// The baker's stages (not made yet).
#include "tools/baker/baker.h"

namespace bake {
void Stages(const Out&) {}
}  // namespace bake
