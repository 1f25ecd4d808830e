#pragma once
// Dense numerics of the simulator: 10 x 10 matrices with element (i, j) at 10 i + j and
// vectors with element i at i, both counted from 1 to n (n <= 9); row and column 0 carry
// nothing. No routine allocates or fails: a zero pivot becomes 1e-40.
namespace vnk::sim {

constexpr int kMatrixCells = 100;
constexpr int kVectorCells = 10;

// Out = inverse of M; M keeps its values. A matrix without off-diagonal entries is
// inverted entry by entry.
void InvertMatrix(int n, double* M, double* Out);
// Replaces M by its inverse (Gauss-Jordan elimination with full pivoting).
void GaussJordan(int n, double* M);
// Solves M x = b in place: b becomes x, M is overwritten (elimination with row pivoting).
// Cheaper than the inverse where only one solution is wanted.
void SolveLinear(int n, double* M, double* b);
// C = A B; C must not be an operand.
void MultiplyMatrices(int n, const double* A, const double* B, double* C);
// w = A v; w must not be an operand.
void MultiplyMatrixVector(int n, const double* A, const double* v, double* w);

} // namespace vnk::sim
