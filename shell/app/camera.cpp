// The camera: behind and above the player's vehicle in a match, turning
// after it smoothly, its eye kept over the drivable ground so no boundary
// wall comes between it and the vehicle; fixed on the title and selection
// screens. The network
// menu and the ending leave it where it is (the ending places its own).
#include "battle/myunit.h"
#include "core/actor.h"
#include "core/mother.h"
#include "core/registry.h"
#include "shell/app/camera.h"
#include "shell/twoplayer/split.h"
#include "shell/test_.h"
#include "core/world.h"
#include "arena/map.h"

namespace test_ {

// How far the eye stays inside the drivable ground's edge.
constexpr float kEyeMargin = 8;

// The eye pulled in along the line to the vehicle until it is over the
// drivable ground; on open ground it stays where it is.
static Vector KeepOverGround(const Vector& at, const Vector& eye) {
  auto ground = Iterate<map>();
  if (!ground || ground->OnGround(eye.X, eye.Z, kEyeMargin)) return eye;
  constexpr int kSteps = 64;
  for (int i = kSteps - 1; i >= 0; i--) {
    float t = static_cast<float>(i) / kSteps;
    float x = at.X + (eye.X - at.X) * t, z = at.Z + (eye.Z - at.Z) * t;
    if (ground->OnGround(x, z, kEyeMargin) || i == 0) return {x, eye.Y, z};
  }
  return eye;
}

void FollowVehicle(const myunit& me, Vector& heading, Vector* eye, Vector* look) {
  Vector at = me.Location;
  // Once per call, which is once a world step.
  heading = heading * 0.95f + me.Rotation.toVect() * 0.05f;
  if (me.Life < 0) {
    *look = at;  // the camera stops and watches the wreck
    return;
  }
  *eye = KeepOverGround(at, at - heading * 256 + Vector{0, 128, 0});
  *look = *eye + heading * 512 - Vector{0, 64, 0};
}

static void FollowPlayer() {
  // On a shared screen the top half follows player 1, or its team-mate.
  auto me = split::On() ? split::Watched(1) : Iterate<myunit>();
  if (!me || Actor::M->bHeld) return;  // a held world's camera holds too
  FollowVehicle(*me, V, &mother::CamPos, &mother::CamLook);
}

void CamFunc() {
  switch (Actor::M->Mode) {
    case world::GAME_PLAY:
      FollowPlayer();
      split::FollowSecond();
      break;
    case world::GAME_TITLE:
      mother::CamLook = {0, 0, 0};
      mother::CamPos = {0, 0, 0};
      break;
    case world::GAME_SELECT:
    case world::GAME_SELECT2:
      mother::CamPos = {0, 40, 128};
      mother::CamLook = {0, 40, 0};
      split::FollowSecond();
      break;
    default:
      break;
  }
}

}  // namespace test_
