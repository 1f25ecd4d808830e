// CDataProc: the least-squares line and the polynomial baselines.
#include "view/CDataProc.h"

#include <cmath>
#include <new>
#include <vector>

// Fits a straight line or a polynomial to measured points. The line is taken from m_pfX and m_pfY
// over [start, end), while both polynomial fits read their points from m_pfRe and m_pfIm, so the
// caller must load those arrays first. Each polynomial fit leaves power coefficients in m_adCoeff
// and ends in EvaluatePolynomial, which writes the curve at the first m_nPoints of m_pfX into
// m_pfBase. FitOrthogonalPolynomial sets m_nOrder itself; FitBestSubset takes m_nOrder and
// m_nFitPoints as they stand.
DataProcStatus CDataProc::LinearRegression(int start, int end)
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (!RangeOk(start, end)) return DP_BAD_RANGE;
    // Cleared before the length check, so a range of two points or fewer leaves zeros and not the
    // previous line.
    m_fSlope = m_fIntercept = m_fCorrelation = 0.0f;
    const int n = end - start;
    if (n <= 2) return DP_SHORT_RANGE;
    const float* x = m_pfX;
    const float* y = m_pfY;
    double sx = 0.0, sy = 0.0;
    for (int i = start; i < end; ++i) {
        sx += x[i];
        sy += y[i];
    }
    const double mx = sx / n, my = sy / n;
    double sxx = 0.0, syy = 0.0, sxy = 0.0;
    for (int i = start; i < end; ++i) {
        const double dx = x[i] - mx, dy = y[i] - my;
        sxx += dx * dx;
        syy += dy * dy;
        sxy += dx * dy;
    }
    if (sxx == 0.0) {
        // One x for every point: no slope; the line is the mean level.
        m_fIntercept = static_cast<float>(my);
        return DP_DEGENERATE;
    }
    const double slope = sxy / sxx;
    m_fSlope = static_cast<float>(slope);
    m_fIntercept = static_cast<float>(my - slope * mx);
    const double prod = sxx * syy;
    // A flat y makes syy zero; the correlation is then reported as 0 instead of dividing 0 by 0.
    m_fCorrelation = prod == 0.0 ? 0.0f : static_cast<float>(sxy / std::sqrt(prod));
    return DP_OK;
}

void CDataProc::EvaluatePolynomial(const double* c)
{
    // Returns without a status, leaving m_pfBase as it was.
    if (!IsValid() || m_nPoints < 0 || m_nPoints > m_nLength || m_nOrder < 0 ||
        m_nOrder >= kMaxCoeff)
        return;
    const float* x = m_pfX;
    float* base = m_pfBase;
    const int order = m_nOrder;
    for (int k = 0; k < m_nPoints; ++k) {
        const double xk = x[k];
        double p = 1.0, sum = c[0];
        for (int j = 1; j <= order; ++j) {
            p *= xk;
            sum += c[j] * p;
        }
        base[k] = static_cast<float>(sum);
    }
}

DataProcStatus CDataProc::FitOrthogonalPolynomial(int points, int order)
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (points < 1 || points > m_nLength) return DP_BAD_RANGE;
    if (order < 0 || order >= kMaxCoeff) return DP_BAD_PARAMETER;
    std::vector<double> prev, cur; // P_j-2 and P_j-1 at the fit points
    try {
        prev.assign(points, 0.0);
        cur.assign(points, 1.0);
    } catch (const std::bad_alloc&) {
        return DP_NO_MEMORY;
    }
    const float* fx = m_pfRe;
    const float* fy = m_pfIm;
    double pc[kMaxCoeff] = {1.0}; // power coefficients of P_j-1
    double pp[kMaxCoeff] = {};    // and of P_j-2
    for (double& c : m_adCoeff) c = 0.0;
    DataProcStatus st = DP_OK;
    double normPrev = 0.0;
    for (int j = 0; j <= order; ++j) {
        if (j > 0) {
            // P_j = (x - a_j) P_j-1 - b_j P_j-2 from the sums over the current P_j-1.
            double sxpp = 0.0, spp = 0.0;
            for (int k = 0; k < points; ++k) {
                sxpp += fx[k] * cur[k] * cur[k];
                spp += cur[k] * cur[k];
            }
            // These a and b make P_j orthogonal to the earlier polynomials over the fit points.
            // For x = 0, 1, 2: P_1 = x - 1; then a = 2/2 = 1 and b = 2/3, so P_2 = (x - 1)^2 -
            // 2/3.
            const double a = sxpp / spp;
            const double b = j > 1 ? spp / normPrev : 0.0;
            normPrev = spp;
            for (int k = 0; k < points; ++k) {
                const double next = (fx[k] - a) * cur[k] - b * prev[k];
                prev[k] = cur[k];
                cur[k] = next;
            }
            double np[kMaxCoeff] = {};
            // The same recurrence on power coefficients: multiplying by x moves each one up a
            // degree.
            for (int d = 0; d < j; ++d) {
                np[d + 1] += pc[d];
                np[d] += -a * pc[d] - b * pp[d];
            }
            for (int d = 0; d < kMaxCoeff; ++d) {
                pp[d] = pc[d];
                pc[d] = np[d];
            }
        }
        double syp = 0.0, spp = 0.0;
        for (int k = 0; k < points; ++k) {
            syp += fy[k] * cur[k];
            spp += cur[k] * cur[k];
        }
        if (!(spp > 0.0)) {
            // Fewer distinct x than the order asks for: the fit stops at the last order
            // the points determine.
            st = DP_DEGENERATE;
            break;
        }
        const double cj = syp / spp;
        // Orthogonality makes cj independent of higher orders, so stopping early still leaves a
        // complete lower-order fit.
        for (int d = 0; d <= j; ++d) m_adCoeff[d] += cj * pc[d];
    }
    m_nOrder = order;
    EvaluatePolynomial(m_adCoeff);
    return st;
}

double CDataProc::RelativeFitError(const double* coeff) const
{
    double err = 0.0;
    for (int k = 0; k < m_nFitPoints; ++k) {
        const double x = m_pfRe[k], y = m_pfIm[k];
        // Residuals are relative to y, so a point at zero has no defined share and is left out.
        if (!(y * y > 0.0)) continue;
        double p = 1.0, v = coeff[0];
        for (int j = 1; j <= m_nOrder; ++j) {
            p *= x;
            v += coeff[j] * p;
        }
        err += (v - y) * (v - y) / (y * y);
    }
    return err;
}

DataProcStatus CDataProc::FitBestSubset()
{
    if (!IsValid()) return DP_NO_MEMORY;
    if (m_nFitPoints < 1 || m_nFitPoints > m_nLength) return DP_BAD_RANGE;
    if (m_nOrder < 0 || m_nOrder >= kMaxCoeff) return DP_BAD_PARAMETER;
    const int terms = m_nOrder + 1;
    // Each trial passes through points spaced step apart. With 10 points and order 2, step is 3
    // and the trials use 0,3,6, then 1,4,7, then 2,5,8; point 9 only counts in the error.
    const int step = m_nFitPoints / terms;
    if (step < 1) return DP_SHORT_RANGE;
    double best = 1e20;
    double bestCoeff[kMaxCoeff] = {};
    bool found = false;
    for (int o = 0; o < step; ++o) {
        double x[kMaxCoeff], y[kMaxCoeff], c[kMaxCoeff] = {};
        for (int j = 0; j < terms; ++j) {
            x[j] = m_pfRe[o + j * step];
            y[j] = m_pfIm[o + j * step];
        }
        if (!SolvePolynomial(m_nOrder, x, y, c)) continue;
        const double err = RelativeFitError(c);
        // An error that is not a number fails this test too, so it cannot become the best.
        if (err < best) {
            best = err;
            found = true;
            for (int j = 0; j < kMaxCoeff; ++j) bestCoeff[j] = c[j];
        }
    }
    if (!found) return DP_DEGENERATE;
    for (int j = 0; j < kMaxCoeff; ++j) m_adCoeff[j] = bestCoeff[j];
    EvaluatePolynomial(m_adCoeff);
    return DP_OK;
}
