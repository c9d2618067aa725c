// The arithmetic of positioned sounds: angle off the camera's view and
// distance level, as Actor::PlaySound hands them to the mixer.
#include "core/sound_position.h"

#include <cmath>
#include <numbers>

namespace sound {

SoundPosition FromCamera(const Vector& camPos, const Vector& camLook, const Vector& location) {
  Vector view = (camLook - camPos).unit();
  Vector toActor = (location - camPos).unit();
  // Rounding can take the product of two unit vectors just past +-1, and a
  // position that is not a number has no direction: both stay inside acos.
  float d = vector::Dot(view, toActor);
  if (!(d >= -1.0f)) d = std::isnan(d) ? 0.0f : -1.0f;
  if (d > 1.0f) d = 1.0f;
  float distance = (camPos - location).vsize();
  // Beyond hearing range (or nowhere at all) is as far as the mixer goes.
  if (!(distance <= kHearingRange)) distance = kHearingRange;
  SoundPosition p;
  p.Angle = static_cast<int>(std::acos(static_cast<double>(d)) * 180.0 / std::numbers::pi);
  p.Level = static_cast<int>(distance * 255 / kHearingRange);
  return p;
}

}  // namespace sound
