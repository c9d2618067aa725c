// A small square matrix on the stack, rows first, for the per-frame paths
// that must not allocate. operator* sums each product from zero, term by
// term along the row; Product sums from the first term instead (a -0 term
// stays -0), as the mesh batches pose corners.
#pragma once

namespace matrix {

template <int N>
struct Square {
  float m[N][N];

  static Square Identity() {
    Square r{};
    for (int i = 0; i < N; i++) r.m[i][i] = 1.0f;
    return r;
  }
};

template <int N>
Square<N> operator*(const Square<N>& a, const Square<N>& b) {
  Square<N> r;
  for (int i = 0; i < N; i++)
    for (int j = 0; j < N; j++) {
      float sum = 0;
      for (int k = 0; k < N; k++) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  return r;
}

// Each entry summed left to right from its first term, never from zero.
template <int N>
Square<N> Product(const Square<N>& a, const Square<N>& b) {
  Square<N> r;
  for (int i = 0; i < N; i++)
    for (int j = 0; j < N; j++) {
      float sum = a.m[i][0] * b.m[0][j];
      for (int k = 1; k < N; k++) sum += a.m[i][k] * b.m[k][j];
      r.m[i][j] = sum;
    }
  return r;
}

using M3 = Square<3>;
using M4 = Square<4>;

inline M3 Diagonal(float x, float y, float z) { return {{{x, 0, 0}, {0, y, 0}, {0, 0, z}}}; }

// a times the column (X, Y, Z), each row summed from its first term; V is
// any type with float members X, Y and Z built from three floats.
template <class V>
[[gnu::always_inline]] inline V Apply(const M3& a, const V& v) {
  return {a.m[0][0] * v.X + a.m[0][1] * v.Y + a.m[0][2] * v.Z, a.m[1][0] * v.X + a.m[1][1] * v.Y + a.m[1][2] * v.Z,
          a.m[2][0] * v.X + a.m[2][1] * v.Y + a.m[2][2] * v.Z};
}

// A matrix from sixteen floats stored column by column, as GL keeps them.
inline M4 FromColumns(const float* columns) {
  M4 r;
  for (int row = 0; row < 4; row++)
    for (int col = 0; col < 4; col++) r.m[row][col] = columns[col * 4 + row];
  return r;
}

}  // namespace matrix
