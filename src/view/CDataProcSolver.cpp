// CDataProc: the small dense solver of the polynomial fits (Gauss-Jordan, full pivoting).
#include "view/CDataProc.h"

#include <cmath>
#include <utility>

// Fits a polynomial of the given order through order + 1 points. SolvePolynomial sums powers of x
// into a matrix, has InvertMatrix replace it by its inverse, and lets MultiplyMatrixVector turn
// the right-hand side into coefficients, constant term first. InvertMatrix handles a diagonal
// matrix by reciprocals and passes any other to GaussJordan. The inversion itself reports no
// singular matrix, so failure shows only as a size out of range or a coefficient that is not
// finite.
bool CDataProc::SolvePolynomial(int order, const double* x, const double* y, double* coeff)
{
    // Normal equations of the power basis through order + 1 points.
    const int n = order + 1;
    if (n < 1 || n > kMaxCoeff) return false;
    double a[kMaxCoeff * kMaxCoeff];
    double rhs[kMaxCoeff];
    double pw[2 * kMaxCoeff];
    for (int r = 0; r < n; ++r) rhs[r] = 0.0;
    for (int d = 0; d < 2 * n - 1; ++d) pw[d] = 0.0;
    for (int k = 0; k < n; ++k) {
        double p = 1.0;
        for (int d = 0; d < 2 * n - 1; ++d) {
            pw[d] += p;
            if (d < n) rhs[d] += p * y[k];
            p *= x[k];
        }
    }
    // Each entry depends only on r + c, so the 2n - 1 power sums fill the whole matrix: for order
    // 2 that is pw[0] to pw[4], with pw[0] equal to 3.
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) a[r * n + c] = pw[r + c];
    InvertMatrix(n, a);
    MultiplyMatrixVector(n, a, rhs, coeff);
    // By now coeff has been overwritten, so a caller must not use it after a false return.
    for (int j = 0; j < n; ++j)
        if (!std::isfinite(coeff[j])) return false;
    return true;
}

// out must not overlap v, because a row's result is stored while later rows still read v.
void CDataProc::MultiplyMatrixVector(int n, const double* a, const double* v, double* out)
{
    for (int r = 0; r < n; ++r) {
        double s = 0.0;
        for (int c = 0; c < n; ++c) s += a[r * n + c] * v[c];
        out[r] = s;
    }
}

void CDataProc::InvertMatrix(int n, double* a)
{
    bool diagonal = true;
    for (int r = 0; r < n && diagonal; ++r)
        for (int c = 0; c < n; ++c)
            if (r != c && a[r * n + c] != 0.0) {
                diagonal = false;
                break;
            }
    if (!diagonal) {
        GaussJordan(n, a);
        return;
    }
    for (int r = 0; r < n; ++r) {
        double& d = a[r * n + r];
        d = 1.0 / (d == 0.0 ? 1e-40 : d);
    }
}

// n must not exceed kMaxCoeff, the size of the pivot records.
void CDataProc::GaussJordan(int n, double* a)
{
    // In-place inversion with full pivoting; a zero pivot is taken as 1e-40.
    int ipiv[kMaxCoeff] = {}, indxr[kMaxCoeff], indxc[kMaxCoeff];
    for (int i = 0; i < n; ++i) {
        // Starting below zero lets even an all-zero block yield a pivot position.
        double big = -1.0;
        int irow = 0, icol = 0;
        for (int j = 0; j < n; ++j) {
            if (ipiv[j] == 1) continue;
            for (int k = 0; k < n; ++k) {
                if (ipiv[k] == 0 && std::fabs(a[j * n + k]) > big) {
                    big = std::fabs(a[j * n + k]);
                    irow = j;
                    icol = k;
                }
            }
        }
        ++ipiv[icol];
        if (irow != icol)
            for (int l = 0; l < n; ++l) std::swap(a[irow * n + l], a[icol * n + l]);
        indxr[i] = irow;
        indxc[i] = icol;
        double& piv = a[icol * n + icol];
        if (piv == 0.0) piv = 1e-40;
        const double pivinv = 1.0 / piv;
        // The pivot becomes 1 before its row is scaled, so its cell ends up holding pivinv and the
        // inverse grows in the place of the original matrix.
        piv = 1.0;
        for (int l = 0; l < n; ++l) a[icol * n + l] *= pivinv;
        for (int ll = 0; ll < n; ++ll) {
            if (ll == icol) continue;
            const double dum = a[ll * n + icol];
            a[ll * n + icol] = 0.0;
            for (int l = 0; l < n; ++l) a[ll * n + l] -= a[icol * n + l] * dum;
        }
    }
    // The row swaps left the inverse with its columns permuted; undoing them in reverse order of
    // the pivots restores the order.
    for (int l = n - 1; l >= 0; --l)
        if (indxr[l] != indxc[l])
            for (int k = 0; k < n; ++k) std::swap(a[k * n + indxr[l]], a[k * n + indxc[l]]);
}
