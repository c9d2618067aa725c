// Ground-plane helpers the computer drivers share: vectors flattened onto
// the ground, turned the way a growing yaw turns, and which side one lies
// of another.
#pragma once

#include <cmath>

#include "math/vector.h"

namespace driver_ground {

constexpr float kPi = 3.14159265f;

inline Vector Ground(Vector v) {
  v.Y = 0;
  return v;
}

// The ground vector turned by `radians` the way a growing yaw turns (from +Z toward +X).
inline Vector Turn(const Vector& v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.X * c + v.Z * s, 0, -v.X * s + v.Z * c};
}

// Across-product's up part: positive when b is to the +yaw side of a.
inline float Side(const Vector& a, const Vector& b) { return a.Z * b.X - a.X * b.Z; }

}  // namespace driver_ground
