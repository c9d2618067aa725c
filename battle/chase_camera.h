// The match camera's rule for one vehicle, shared by every view.
#pragma once

#include "math/vector.h"

class myunit;

namespace chase_camera {

// One world step of the camera behind and above `me`: `heading` (the smoothed
// direction it looks along) turns toward the vehicle's; *eye and *look
// follow it, the eye kept over the drivable ground. Over a wreck the eye
// stops and only the look follows.
void Follow(const myunit& me, Vector& heading, Vector* eye, Vector* look);

}  // namespace chase_camera
