// Where a sound from the world is heard: the direction and distance of its
// actor from the camera, as the angle and distance level SDL_mixer's
// Mix_SetPosition takes.
#pragma once

#include "math/vector.h"

struct SoundPosition {
  // Degrees between the view direction and the actor, 0..180: 0 straight
  // ahead, 90 to either side (left and right alike), 180 behind.
  int Angle = 0;
  // 0 at the camera, 255 at 16384 units and beyond.
  int Level = 0;
};

namespace sound {

constexpr float kHearingRange = 16384.0f;

// An actor at the camera, or a camera looking at itself, counts as to the side.
SoundPosition FromCamera(const Vector& camPos, const Vector& camLook, const Vector& location);

}  // namespace sound
