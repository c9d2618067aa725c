// Tests of vectors, rotators, their conversions, the matrix helpers and the
// random source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "math/matrix.h"
#include "math/vector.h"

namespace {

constexpr float kNear = 1e-4f;

void ExpectNear(const Vector& got, const Vector& want, float tolerance = kNear) {
  EXPECT_NEAR(got.X, want.X, tolerance);
  EXPECT_NEAR(got.Y, want.Y, tolerance);
  EXPECT_NEAR(got.Z, want.Z, tolerance);
}

void ExpectNear(const Rotator& got, const Rotator& want, float tolerance = 0.5f) {
  EXPECT_NEAR(got.Pitch, want.Pitch, tolerance);
  EXPECT_NEAR(got.Yaw, want.Yaw, tolerance);
  EXPECT_NEAR(got.Roll, want.Roll, tolerance);
}

// Puts frand's switch back to drawing however the test ends.
struct FrandValueGuard {
  ~FrandValueGuard() { vector::Frand_Value = 10.0f; }
};

TEST(VectorTest, UnitOfZeroIsZeroAndOfOthersHasLengthOne) {
  EXPECT_EQ(vector::ZeroVector.unit(), vector::ZeroVector);
  ExpectNear(Vector{3, 0, 4}.unit(), {0.6f, 0, 0.8f}, 1e-6f);
  EXPECT_NEAR((Vector{-2, 7, 0.5f}).unit().vsize(), 1.0f, 1e-6f);
}

TEST(VectorTest, CrossIsRightHandedAndPerpendicular) {
  EXPECT_EQ(vector::Cross(vector::UnitX, vector::UnitY), vector::UnitZ);
  EXPECT_EQ(vector::Cross(vector::UnitZ, vector::UnitX), vector::UnitY);
  Vector a{1, 2, 3}, b{-4, 0.5f, 2};
  Vector c = vector::Cross(a, b);
  EXPECT_NEAR(vector::Dot(a, c), 0.0f, 1e-5f);
  EXPECT_NEAR(vector::Dot(b, c), 0.0f, 1e-5f);
}

TEST(VectorTest, ToBytesIsLittleEndianSinglesInOrder) {
  const std::string want("\x00\x00\x80\x3F\x00\x00\x00\x00\x00\x00\x00\xC0", 12);
  EXPECT_EQ(Vector({1, 0, -2}).toBytes(), want);
}

struct RangeCase {
  float in, out;
};

TEST(RotatorTest, LetInRangeWrapsEachComponentOnce) {
  const RangeCase cases[] = {
      {-1, 65535}, {65536, 0}, {70000, 4464}, {0, 0}, {65535, 65535},
      {-70000, -4464},      // below one turn back: still out of range after one call
      {140000, 74464},      // two turns up: likewise
  };
  for (const RangeCase& c : cases) {
    Rotator r{c.in, c.in, c.in};
    r.LetInRange();
    EXPECT_EQ(r, (Rotator{c.out, c.out, c.out})) << "from " << c.in;
  }
  Rotator mixed{-1, 65536, 70000};
  EXPECT_EQ(mixed.LetInRange(), (Rotator{65535, 0, 4464}));

  Rotator nan{std::numeric_limits<float>::quiet_NaN(), 0, 0};
  nan.LetInRange();
  EXPECT_TRUE(std::isnan(nan.Pitch));
}

TEST(RotatorTest, ArithmeticWrapsTheResult) {
  const Rotator a{60000, 100, 32768};
  EXPECT_EQ(a + Rotator({10000, 200, 32768}), (Rotator{4464, 300, 0}));
  EXPECT_EQ(a - Rotator({60001, 200, 0}), (Rotator{65535, 65436, 32768}));
  EXPECT_EQ(a * 2.0f, (Rotator{54464, 200, 0}));
  EXPECT_EQ(a / -2.0f, (Rotator{35536, 65486, 49152}));
  Rotator b = a;
  b += Rotator{10000, 0, 0};
  EXPECT_EQ(b.Pitch, 4464);
  // Only once: four times 60000 is still above a turn after the wrap.
  EXPECT_EQ((a * 4.0f).Pitch, 240000 - 65536);
}

struct ToVectCase {
  Rotator in;
  Vector out;
};

TEST(RotatorTest, ToVectGivesTheFacing) {
  const ToVectCase cases[] = {
      {{0, 0, 0}, {0, 0, 1}},           // zero faces +Z
      {{0, 16384, 0}, {1, 0, 0}},       // a quarter yaw faces +X
      {{16384, 0, 0}, {0, -1, 0}},      // positive pitch tips toward -Y
      {{0, 32768, 0}, {0, 0, -1}},
      {{0, 8192, 0}, {0.70710677f, 0, 0.70710677f}},
      {{0, 0, 12345}, {0, 0, 1}},       // roll alone keeps the facing
  };
  for (const ToVectCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.Pitch << ", " << c.in.Yaw << ", " << c.in.Roll);
    ExpectNear(c.in.toVect(), c.out);
  }
}

struct ToRotCase {
  Vector in;
  Rotator out;
};

TEST(RotatorTest, ToRotTurnsPlusZTowardTheDirection) {
  const ToRotCase cases[] = {
      {{1, 0, 0}, {0, 16384, 0}},
      {{-1, 0, 0}, {0, -16384, 0}},
      {{5, 0, 5}, {0, 8192, 0}},
      {{0, 0, 1}, {0, 0, 0}},
      {{0, 0, -1}, {0, 0, 0}},          // the turn axis vanishes: nothing to turn about
      {{0, 0, 0}, {0, 0, 0}},
      {{0, 3, 0}, {-16384, 0, 0}},      // up is a negative pitch
  };
  for (const ToRotCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.in.X << ", " << c.in.Y << ", " << c.in.Z);
    ExpectNear(c.in.toRot(), c.out);
  }
}

TEST(RotatorTest, ToRotUndoesToVect) {
  std::mt19937 random(20240611u);
  std::uniform_real_distribution<float> turn(0.0f, 65536.0f);
  for (int i = 0; i < 50; i++) {
    Rotator r{turn(random), turn(random), 0};
    Vector d = r.toVect();
    SCOPED_TRACE(testing::Message() << "pitch " << r.Pitch << " yaw " << r.Yaw);
    Rotator back = d.toRot();
    EXPECT_GE(back.Yaw, -16384.5f);
    EXPECT_LE(back.Yaw, 16384.5f);
    ExpectNear(back.toVect(), d);
    ExpectNear((d * 37.0f).toRot().toVect(), d);  // the length does not matter
  }
}

// The stack matrix: its two products agree on the values and differ only in
// the sign of a zero that is summed from -0 terms: operator* starts from zero
// (+0), Product from the first term (-0 kept).
TEST(SquareMatrixTest, ProductsMultiplyAndKeepOrDropMinusZero) {
  matrix::M3 a{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}}, b{{{-1, 0, 2}, {0, 3, 0}, {1, 0, -1}}};
  const float want[3][3] = {{2, 6, -1}, {2, 15, 2}, {2, 24, 5}};
  matrix::M3 zero = a * b, first = matrix::Product(a, b);
  for (int i = 0; i < 3; i++)
    for (int j = 0; j < 3; j++) {
      EXPECT_EQ(zero.m[i][j], want[i][j]) << i << "," << j;
      EXPECT_EQ(first.m[i][j], want[i][j]) << i << "," << j;
    }
  // Every term of the corner is -1 x 0 = -0.
  matrix::M3 minus{{{-1, -1, -1}, {0, 1, 0}, {0, 0, 1}}}, none{};
  EXPECT_FALSE(std::signbit((minus * none).m[0][0]));
  EXPECT_TRUE(std::signbit(matrix::Product(minus, none).m[0][0]));
  Vector v = matrix::Apply(matrix::Diagonal(2, 3, -1), Vector{1, 2, 3});
  EXPECT_EQ(v, (Vector{2, 6, -3}));
  // GL's sixteen floats, column by column: a translation by (5, 6, 7).
  const float gl[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  matrix::M4 t = matrix::FromColumns(gl);
  EXPECT_EQ(t.m[0][3], 5);
  EXPECT_EQ(t.m[2][3], 7);
  EXPECT_EQ(t.m[3][0], 0);
  EXPECT_EQ((t * t).m[1][3], 12);
}

TEST(VectorRandomTest, FrandStaysBelowOneAndReachesNearIt) {
  vector::Seed(1u);
  float low = 1, high = 0;
  for (int i = 0; i < 100000; i++) {
    float f = vector::frand();
    ASSERT_GE(f, 0.0f);
    ASSERT_LT(f, 1.0f);
    low = std::min(low, f);
    high = std::max(high, f);
  }
  EXPECT_LT(low, 0.001f);
  EXPECT_GT(high, 0.999f);
}

TEST(VectorRandomTest, FrandValueOverridesTheDraw) {
  FrandValueGuard guard;
  vector::Frand_Value = 0.25f;
  for (int i = 0; i < 5; i++) EXPECT_EQ(vector::frand(), 0.25f);
  vector::Frand_Value = 10.0f;
  EXPECT_NE(vector::frand(), 10.0f);
}

TEST(VectorRandomTest, SameRandomSeedGivesTheSameSequence) {
  auto draw = [](uint32_t randomSeed) {
    vector::Seed(randomSeed);
    std::vector<float> out;
    for (int i = 0; i < 4; i++) out.push_back(static_cast<float>(vector::Rand32()));
    out.push_back(vector::frand());
    Vector v = vector::VRand();
    Rotator r = vector::RotRand();
    out.insert(out.end(), {v.X, v.Y, v.Z, r.Pitch, r.Yaw, r.Roll});
    return out;
  };
  EXPECT_EQ(draw(42u), draw(42u));
  EXPECT_NE(draw(42u), draw(43u));
}

// With this random seed the generator's first draw is 0xFFFFFFEF, whose
// quotient by 2^32 rounds to 1.0 in single precision.
constexpr uint32_t kTopDrawSeed = 14784396u;

TEST(VectorRandomTest, LargestDrawsStayInsideTheRange) {
  vector::Seed(kTopDrawSeed);
  ASSERT_GE(vector::Rand32(), 0xFFFFFF80u) << "the generator changed; pick another random seed";

  vector::Seed(kTopDrawSeed);
  EXPECT_LT(vector::frand(), 1.0f);
  vector::Seed(kTopDrawSeed);
  EXPECT_LT(vector::RotRand().Pitch, 65536.0f);
}

TEST(VectorRandomTest, RotRandIsOneTurnAndVRandIsUnit) {
  vector::Seed(7u);
  for (int i = 0; i < 10000; i++) {
    Rotator r = vector::RotRand();
    for (float c : {r.Pitch, r.Yaw, r.Roll}) {
      ASSERT_GE(c, 0.0f);
      ASSERT_LT(c, 65536.0f);
    }
    ASSERT_NEAR(vector::VRand().vsize(), 1.0f, 1e-5f);
  }
}

}  // namespace
