// A small square matrix on the stack, rows first, for the per-frame paths
// that must not allocate. Products are summed from zero in the order of
// vector::MultMatrix, so both give the same bits.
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

using M3 = Square<3>;
using M4 = Square<4>;

}  // namespace matrix
