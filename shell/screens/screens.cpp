// The screen table.
#include "shell/screens/screens.h"

#include "core/actor.h"
#include "core/mother.h"
#include "core/world.h"
#include "shell/screens/attract.h"

namespace screens {

namespace {

const Screen* const kScreens[] = {
    &kTitle, &kNetwork, &kSelection, &kSelect2, &kMatch, &kEnding, &kOptions, &kControls, &kChoose,
};

}  // namespace

const Screen* Of(int mode) {
  for (const Screen* s : kScreens)
    if (s->Mode == mode) return s;
  return nullptr;
}

const Screen* Current() {
  int mode = Actor::M->Mode;
  if (attract::Running() && mode == world::GAME_PLAY) return &kDemo;
  return Of(mode);
}

}  // namespace screens
