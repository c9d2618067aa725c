// The outcome of a network match by the vehicle known destroyed first.
#include "shell/netgame/net_outcome.h"

#include "battle/enemyunit.h"
#include "battle/myunit.h"
#include "core/mother.h"
#include "core/registry.h"

namespace net_outcome {

int Decide() {
  Mother* m = Actor::M;
  auto mine = Iterate<myunit>();
  auto other = Iterate<netunit>();
  // The other vehicle's life is its owner's alone (its records); ours is
  // decided here. Both known in the same frame: ours was known first.
  bool mineDown = !mine || mine->Life <= 0, otherDown = !other || other->Life <= 0;
  if (m->FirstDown == Mother::kUndecided) {
    if (mineDown)
      m->FirstDown = Mother::kLost;
    else if (otherDown)
      m->FirstDown = Mother::kWon;
  }
  return mine && other ? Mother::kUndecided : m->FirstDown;
}

}  // namespace net_outcome
