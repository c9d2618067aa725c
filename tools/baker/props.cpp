// The baker's props: the weapons, items, effects and particles in mesh/ and
// the pictures they sample in tex/ (the pieces live in prop_*.cpp).
#include "tools/baker/baker.h"
#include "tools/baker/prop_kit.h"

namespace bake {

void Props(const Out& out) {
  props::Textures(out);
  props::Weapons(out);
  props::Items(out);
  props::Effects(out);
  props::Particles(out);
}

}  // namespace bake
