// The match camera's rule for one vehicle, shared by every view.
#pragma once

#include "math/vector.h"

class myunit;

namespace test_ {

// One world step of the camera behind and above `me`: `heading` (the smoothed
// direction it looks along) turns toward the vehicle's; *eye and *look
// follow it, the eye kept over the drivable ground. Over a wreck the eye
// stops and only the look follows.
void FollowVehicle(const myunit& me, Vector& heading, Vector* eye, Vector* look);

}  // namespace test_
