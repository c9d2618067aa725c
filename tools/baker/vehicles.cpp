// The baker's vehicles (not made yet).
#include "tools/baker/baker.h"

namespace bake {
void Vehicles(const Out&) {}
}  // namespace bake
