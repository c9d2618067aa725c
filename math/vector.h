// Vectors, rotators and colours: the value records every position, direction,
// orientation and colour of the game is made of; the conversions between
// orientations and directions; and the random helpers effects and drivers
// draw from. The world is Y-up, a zero rotator faces +Z and 65536 rotator
// units make a full turn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rotator;

struct Vector {
  float X = 0, Y = 0, Z = 0;

  Vector& operator+=(const Vector& o) { X += o.X; Y += o.Y; Z += o.Z; return *this; }
  Vector& operator-=(const Vector& o) { X -= o.X; Y -= o.Y; Z -= o.Z; return *this; }
  Vector& operator*=(float f) { X *= f; Y *= f; Z *= f; return *this; }
  Vector& operator/=(float f) { X /= f; Y /= f; Z /= f; return *this; }
  // Component-wise product.
  Vector& operator*=(const Vector& o) { X *= o.X; Y *= o.Y; Z *= o.Z; return *this; }
  // Fill: all three components take the value.
  Vector& operator=(float f) { X = Y = Z = f; return *this; }

  Vector operator+(const Vector& o) const { return {X + o.X, Y + o.Y, Z + o.Z}; }
  Vector operator-(const Vector& o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
  Vector operator*(float f) const { return {X * f, Y * f, Z * f}; }
  Vector operator/(float f) const { return {X / f, Y / f, Z / f}; }
  bool operator==(const Vector& o) const { return X == o.X && Y == o.Y && Z == o.Z; }

  float vsize() const;
  Vector unit() const;
  Rotator toRot() const;
  // IEEE-754 single, little-endian X, Y, Z.
  std::string toBytes() const;
  void Show() const;
};

struct Rotator {
  float Pitch = 0, Yaw = 0, Roll = 0;

  Rotator& operator+=(const Rotator& o);
  Rotator& operator-=(const Rotator& o);
  Rotator& operator*=(float f);
  Rotator& operator/=(float f);

  Rotator operator+(const Rotator& o) const;
  Rotator operator-(const Rotator& o) const;
  Rotator operator*(float f) const;
  Rotator operator/(float f) const;
  bool operator==(const Rotator& o) const { return Pitch == o.Pitch && Yaw == o.Yaw && Roll == o.Roll; }

  // Wraps each component once into [0, 65536).
  Rotator& LetInRange();
  // The unit direction this rotator faces.
  Vector toVect() const;
};

struct Color {
  float R = 0, G = 0, B = 0, A = 0;
  bool operator==(const Color& o) const { return R == o.R && G == o.G && B == o.B && A == o.A; }
};

namespace vector {

constexpr long double RR = 9.587379924285257e-05L;   // rotator units -> radians
constexpr long double RD = 0.0054931640625L;         // rotator units -> degrees
constexpr long double LL = 10430.378350470453L;      // radians -> rotator units
extern float Frand_Value;                            // 10.0: frand draws; else frand returns it

inline const Vector ZeroVector{0, 0, 0};
inline const Vector OneVector{1, 1, 1};
inline const Vector UnitX{1, 0, 0};
inline const Vector UnitY{0, 1, 0};
inline const Vector UnitZ{0, 0, 1};
inline const Vector UnitXZ{0.70710677f, 0, 0.70710677f};
inline const Vector UnitVector{0.57735026f, 0.57735026f, 0.57735026f};

inline Vector Vect(float x, float y, float z) { return {x, y, z}; }
inline Rotator Rott(float pitch, float yaw, float roll) { return {pitch, yaw, roll}; }
inline Color Col(float r, float g, float b, float a) { return {r, g, b, a}; }

float toRad(float units);
float Rad(float radians);
long double abs(long double v);

float Dot(const Vector& a, const Vector& b);
Vector Cross(const Vector& a, const Vector& b);

// The random source: one 32-bit generator, seeded once.
void Seed(uint32_t seed);
// Seeds from the clock unless Seed was already called.
void SeedFromClock();
uint32_t Rand32();

float frand();
Vector VRand();
Rotator RotRand();

}  // namespace vector
