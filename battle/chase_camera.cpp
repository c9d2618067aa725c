// The match camera's rule: behind and above a vehicle, turning after it
// smoothly, its eye kept over the drivable ground so no boundary wall comes
// between it and the vehicle.
#include "battle/chase_camera.h"

#include "battle/myunit.h"
#include "core/registry.h"
#include "arena/map.h"

namespace chase_camera {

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

void Follow(const myunit& me, Vector& heading, Vector* eye, Vector* look) {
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

}  // namespace chase_camera
