/*
 * Small dense linear algebra on flat arrays that are indexed from 1 with a row stride of 10: cell
 * (i, j) is 10 * i + j, the diagonal is 11 * i, and n can be at most 9. InvertMatrix takes a
 * shortcut for diagonal matrices and otherwise relies on GaussJordan, which inverts in place.
 * SolveLinear solves a single system without forming an inverse and overwrites both of its
 * arguments.
 */
#include "sim/SimMatrix.h"

#include <cmath>
#include <utility>

namespace vnk::sim {

void InvertMatrix(int n, double* M, double* Out)
{
    bool full = false;
    for (int i = 1; i <= n && !full; ++i) {
        for (int j = 1; j <= n; ++j) {
            // For a diagonal matrix this scan also clears Out, leaving just the diagonal to fill
            // in. If it stops early, the copy below overwrites the partial zeros.
            Out[10 * i + j] = 0.0;
            if (i != j && M[10 * i + j] != 0.0) {
                full = true;
                break;
            }
        }
    }
    if (!full) {
        for (int i = 1; i <= n; ++i) Out[11 * i] = 1.0 / M[11 * i];
        return;
    }
    for (int k = 0; k < kMatrixCells; ++k) Out[k] = M[k];
    GaussJordan(n, M);
    // Out held a copy of M while M was inverted in place; the swap hands over the inverse and
    // restores M. The two must be separate arrays.
    for (int k = 0; k < kMatrixCells; ++k) std::swap(M[k], Out[k]);
}

void SolveLinear(int n, double* M, double* b)
{
    for (int k = 1; k <= n; ++k) {
        int p = k;
        for (int i = k + 1; i <= n; ++i)
            if (std::fabs(M[10 * i + k]) > std::fabs(M[10 * p + k])) p = i;
        if (p != k) {
            // Columns left of k are not read again, so the swap starts at k. For rows (0, 2 | 6)
            // and (4, 1 | 11) the swap puts 4 on the diagonal, and back substitution gives 3, then
            // (11 - 3) / 4 = 2.
            for (int j = k; j <= n; ++j) std::swap(M[10 * k + j], M[10 * p + j]);
            std::swap(b[k], b[p]);
        }
        // The pivot is the largest left in its column, so zero means the column is empty from here
        // down; the tiny value avoids a division by zero.
        if (M[11 * k] == 0.0) M[11 * k] = 1e-40;
        for (int i = k + 1; i <= n; ++i) {
            const double f = M[10 * i + k] / M[11 * k];
            if (f == 0.0) continue;
            for (int j = k + 1; j <= n; ++j) M[10 * i + j] -= f * M[10 * k + j];
            b[i] -= f * b[k];
        }
    }
    for (int k = n; k >= 1; --k) {
        double v = b[k];
        for (int j = k + 1; j <= n; ++j) v -= M[10 * k + j] * b[j];
        b[k] = v / M[11 * k];
    }
}

void GaussJordan(int n, double* M)
{
    int ipiv[kVectorCells] = {};
    int indxr[kVectorCells] = {};
    int indxc[kVectorCells] = {};
    double rhs[kVectorCells];
    for (double& v : rhs) v = 1.0;
    for (int i = 1; i <= n; ++i) {
        double big = 0.0;
        int irow = 1, icol = 1;
        for (int j = 1; j <= n; ++j) {
            if (ipiv[j] == 1) continue;
            for (int k = 1; k <= n; ++k) {
                if (ipiv[k] != 0) continue;
                // Using >= lets even an all-zero remainder select an unused row and column instead
                // of the starting values 1, 1.
                if (std::fabs(M[10 * j + k]) >= big) {
                    big = std::fabs(M[10 * j + k]);
                    irow = j;
                    icol = k;
                }
            }
        }
        ++ipiv[icol];
        if (irow != icol) {
            for (int l = 1; l <= n; ++l) std::swap(M[10 * irow + l], M[10 * icol + l]);
            std::swap(rhs[irow], rhs[icol]);
        }
        indxr[i] = irow;
        indxc[i] = icol;
        if (M[11 * icol] == 0.0) M[11 * icol] = 1e-40;
        const double pivinv = 1.0 / M[11 * icol];
        // Setting the pivot to 1 before scaling leaves its reciprocal in the cell, which builds
        // the inverse in the matrix's own storage.
        M[11 * icol] = 1.0;
        for (int l = 1; l <= n; ++l) M[10 * icol + l] *= pivinv;
        rhs[icol] *= pivinv;
        for (int ll = 1; ll <= n; ++ll) {
            if (ll == icol) continue;
            const double dum = M[10 * ll + icol];
            M[10 * ll + icol] = 0.0;
            for (int l = 1; l <= n; ++l) M[10 * ll + l] -= M[10 * icol + l] * dum;
            rhs[ll] -= rhs[icol] * dum;
        }
    }
    // Row swaps made on the way are undone as column swaps in reverse order. For rows (0, 2) and
    // (4, 0) the loop above leaves (0.25, 0) and (0, 0.5); swapping the columns gives the inverse
    // (0, 0.25) and (0.5, 0).
    for (int l = n; l >= 1; --l) {
        if (indxr[l] == indxc[l]) continue;
        for (int k = 1; k <= n; ++k) std::swap(M[10 * k + indxr[l]], M[10 * k + indxc[l]]);
    }
}

void MultiplyMatrices(int n, const double* A, const double* B, double* C)
{
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            double s = 0.0;
            for (int k = 1; k <= n; ++k) s += A[10 * i + k] * B[10 * k + j];
            // C must not overlap A or B, whose cells are still needed for later sums.
            C[10 * i + j] = s;
        }
    }
}

void MultiplyMatrixVector(int n, const double* A, const double* v, double* w)
{
    for (int i = 1; i <= n; ++i) {
        double s = 0.0;
        for (int k = 1; k <= n; ++k) s += A[10 * i + k] * v[k];
        w[i] = s;
    }
}

} // namespace vnk::sim
