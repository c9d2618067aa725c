// The camera: fixed on the title and selection screens.
#include "core/mother.h"
#include "core/actor.h"
#include "shell/test_.h"
#include "shell/world.h"

namespace test_ {

void CamFunc() {
  switch (Actor::M->Mode) {
    case world::GAME_TITLE:
      mother::CamLook = {0, 0, 0};
      mother::CamPos = {0, 0, 0};
      break;
    case world::GAME_SELECT:
      mother::CamPos = {0, 40, 128};
      mother::CamLook = {0, 40, 0};
      break;
    default:
      break;
  }
}

}  // namespace test_
