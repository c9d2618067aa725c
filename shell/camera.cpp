// The camera: behind and above the player's vehicle in a match, turning
// after it smoothly; fixed on the title and selection screens. The network
// menu and the ending leave it where it is (the ending places its own).
#include "battle/myunit.h"
#include "core/actor.h"
#include "core/mother.h"
#include "core/registry.h"
#include "shell/test_.h"
#include "core/world.h"

namespace test_ {

static void FollowPlayer() {
  auto me = Iterate<myunit>();
  if (!me) return;
  Vector at = me->Location;
  // Once per call: the camera turns as fast as frames come.
  V = V * 0.95f + me->Rotation.toVect() * 0.05f;
  if (me->Life < 0) {
    mother::CamLook = at;  // the camera stops and watches the wreck
    return;
  }
  mother::CamPos = at - V * 256 + Vector{0, 128, 0};
  mother::CamLook = mother::CamPos + V * 512 - Vector{0, 64, 0};
}

void CamFunc() {
  switch (Actor::M->Mode) {
    case world::GAME_PLAY:
      FollowPlayer();
      break;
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
