// Vector, rotator and colour arithmetic, orientation conversions and the
// game's single random source.
#include "math/vector.h"

#include "math/bytes.h"
#include "math/matrix.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

// Converts between directions and rotators, keeps rotator arithmetic within a turn, and supplies
// random numbers. Vector::toRot goes from a direction through a half-angle rotation and matrix
// entries to angles; Rotator::toVect goes back by multiplying three axis matrices and applying
// them to +Z. The compound rotator operators end in LetInRange, and the plain ones are built on
// them. The random helpers share one generator, so adding, removing or reordering a draw changes
// what every later draw returns.
float Vector::vsize() const { return std::sqrt(X * X + Y * Y + Z * Z); }

// A zero vector stays zero instead of dividing by zero; toRot and VRand rely on this.
Vector Vector::unit() const {
  float len = vsize();
  if (len == 0) return {0, 0, 0};
  return {X / len, Y / len, Z / len};
}

std::string Vector::toBytes() const {
  std::string out;
  out.reserve(12);
  for (float f : {X, Y, Z}) bytes::PutF32(out, f);
  return out;
}

void Vector::Show() const { std::printf("(X=%f, Y=%f, Z=%f)\n", X, Y, Z); }

// The angles are not wrapped, so they can be negative. +X has axis +Y and c = 0, which gives m20 =
// -1 and a yaw of 16384; a zero vector has no axis and gives the zero rotator.
Rotator Vector::toRot() const {
  Vector d = unit();
  Vector axis = vector::Cross(vector::UnitZ, d).unit();
  double c = vector::Dot(vector::UnitZ, d);
  // Half-angle identities give the cosine and sine of half the turn from +Z to d without calling
  // acos.
  double w = std::sqrt((1 + c) / 2);
  double s = std::sqrt((1 - c) / 2);
  double qx = axis.X * s, qy = axis.Y * s, qz = axis.Z * s;
  double m00 = 1 - 2 * (qy * qy + qz * qz);
  double m01 = 2 * (qx * qy - w * qz);
  double m10 = 2 * (qx * qy + w * qz);
  double m11 = 1 - 2 * (qx * qx + qz * qz);
  double m20 = 2 * (qx * qz - w * qy);
  double m21 = 2 * (qy * qz + w * qx);
  double m22 = 1 - 2 * (qx * qx + qy * qy);
  // Entries that are zero in exact arithmetic come out as tiny values of either
  // sign; a negative one would turn atan2 by half a turn (+X would give pitch
  // and roll 32768 instead of 0), so rounding noise is taken as zero.
  auto clean = [](double& m) {
    if (std::fabs(m) < 1e-12) m = 0.0;
  };
  clean(m00); clean(m01); clean(m10); clean(m11); clean(m20); clean(m21); clean(m22);
  // Rounding can carry m20 just past 1 in size, where asin would return NaN, hence the clamp.
  double yaw = -std::asin(std::fmax(-1.0, std::fmin(1.0, m20)));
  double pitch, roll;
  if (std::cos(yaw) != 0) {
    pitch = std::atan2(m21, m22);
    roll = std::atan2(m10, m00);
  } else {
    pitch = 0;
    roll = std::atan2(-m01, m11);
  }
  return {vector::Rad(static_cast<float>(pitch)), vector::Rad(static_cast<float>(yaw)),
          vector::Rad(static_cast<float>(roll))};
}

// One turn is added or taken away at most: 40000 + 40000 = 80000 becomes 14464, but 160000 only
// comes down to 94464.
static float Wrap(float v) {
  if (v < 0) return v + 65536.0f;
  if (v >= 65536.0f) return v - 65536.0f;
  return v;
}

Rotator& Rotator::LetInRange() {
  Pitch = Wrap(Pitch);
  Yaw = Wrap(Yaw);
  Roll = Wrap(Roll);
  return *this;
}

Rotator& Rotator::operator+=(const Rotator& o) {
  Pitch += o.Pitch; Yaw += o.Yaw; Roll += o.Roll;
  return LetInRange();
}
Rotator& Rotator::operator-=(const Rotator& o) {
  Pitch -= o.Pitch; Yaw -= o.Yaw; Roll -= o.Roll;
  return LetInRange();
}
Rotator& Rotator::operator*=(float f) {
  Pitch *= f; Yaw *= f; Roll *= f;
  return LetInRange();
}
// Division sees the wrapped value: -2 held as 65534 halves to 32767, not to -1.
Rotator& Rotator::operator/=(float f) {
  Pitch /= f; Yaw /= f; Roll /= f;
  return LetInRange();
}
Rotator Rotator::operator+(const Rotator& o) const { Rotator r = *this; return r += o; }
Rotator Rotator::operator-(const Rotator& o) const { Rotator r = *this; return r -= o; }
Rotator Rotator::operator*(float f) const { Rotator r = *this; return r *= f; }
Rotator Rotator::operator/(float f) const { Rotator r = *this; return r /= f; }

// The products are matrix::M4's, on the stack, summed from zero: no
// allocation (it runs for every spark).
Vector Rotator::toVect() const {
  float p = vector::toRad(Pitch), y = vector::toRad(Yaw), r = vector::toRad(Roll);
  matrix::M4 rz = matrix::M4::Identity(), ry = rz, rx = rz;
  rz.m[0][0] = std::cos(r); rz.m[0][1] = -std::sin(r); rz.m[1][0] = std::sin(r); rz.m[1][1] = std::cos(r);
  ry.m[0][0] = std::cos(y); ry.m[0][2] = std::sin(y); ry.m[2][0] = -std::sin(y); ry.m[2][2] = std::cos(y);
  rx.m[1][1] = std::cos(p); rx.m[1][2] = -std::sin(p); rx.m[2][1] = std::sin(p); rx.m[2][2] = std::cos(p);
  // The rightmost factor acts first: pitch, then yaw, then roll. Pitch p alone turns +Z into (0,
  // -sin p, cos p), so -16384 faces straight up, and roll alone leaves +Z where it is.
  matrix::M4 zyx = rz * ry * rx;
  const float column[4] = {0, 0, 1, 1};
  float v[3];
  for (int row = 0; row < 3; row++) {
    float sum = 0;
    for (int k = 0; k < 4; k++) sum += zyx.m[row][k] * column[k];
    v[row] = sum;
  }
  return Vector{v[0], v[1], v[2]}.unit();
}

namespace vector {

float Frand_Value = 10.0f;

float toRad(float units) { return static_cast<float>(units * RR); }
float Rad(float radians) { return static_cast<float>(radians * LL); }
long double abs(long double v) { return v < 0 ? -v : v; }

float Dot(const Vector& a, const Vector& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }

Vector Cross(const Vector& a, const Vector& b) {
  return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

// Until seeded, this yields the standard default sequence, the same on every run.
static std::mt19937 g_random;
static bool g_seeded = false;

void Seed(uint32_t seed) {
  g_random.seed(seed);
  g_seeded = true;
}

void SeedFromClock() {
  if (g_seeded) return;
  Seed(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count() ^
                             std::chrono::system_clock::now().time_since_epoch().count()));
}

uint32_t Rand32() { return static_cast<uint32_t>(g_random()); }

// u / 2^32 rounds up to 1 in single precision for the largest draws; those
// are kept just below the top of the range so that [0, 1) holds.
static float BelowOne(double v) {
  // The draw 4294967295 would round to 1.0f; it becomes about 0.99999994, which keeps RotRand's
  // angles below 65536.
  float f = static_cast<float>(v);
  return f < 1.0f ? f : std::nextafter(1.0f, 0.0f);
}

// A preset value is returned without a draw, so the generator does not advance; VRand and RotRand
// ignore the preset.
float frand() {
  if (Frand_Value != 10.0f) return Frand_Value;
  return BelowOne(Rand32() / 4294967296.0);
}

Vector VRand() {
  // Reading the 32 bits as signed spreads each component evenly on both sides of zero before unit
  // scales the vector.
  auto s = [] { return static_cast<float>(static_cast<int32_t>(Rand32())); };
  float x = s(), y = s(), z = s();
  return Vector{x, y, z}.unit();
}

Rotator RotRand() {
  auto turn = [] { return BelowOne(Rand32() / 4294967296.0) * 65536.0f; };
  // Declarators are initialised left to right, which fixes the order of the draws.
  float p = turn(), y = turn(), r = turn();
  return {p, y, r};
}

}  // namespace vector
