#include "CvTheoryReference.h"

#include "SimTestSupport.h"

#include <cmath>

namespace vnk::test {

TheoryCv SolveTheoryCv(double initial, double switching, double lambda, double alpha, double step)
{
    // Dimensionless time x = f v t, one grid step h = f step. The surface fraction of R is the
    // semi-integral I(x) = pi^-1/2 int_0^x chi(u) (x - u)^-1/2 du, taken exactly for a chi
    // that is linear between grid points; O is 1 - I there. Butler-Volmer kinetics close it:
    // chi = lambda (e^(-alpha xi) (1 - I) - e^((1 - alpha) xi) I), xi = f (E - Eo').
    const double h = kFRT * step;
    const int forward = static_cast<int>(std::lround((initial - switching) / step));
    const int n = 2 * forward;
    TheoryCv cv;
    cv.turn = forward + 1;
    cv.e.resize(n + 1);
    cv.chi.assign(n + 1, 0.0);
    for (int k = 0; k <= n; ++k)
        cv.e[k] = k <= forward ? initial - k * step : switching + (k - forward) * step;
    // Weights of the product rule: w[m] for a point m steps back (m >= 1), w0 for the start.
    std::vector<double> p(n + 2);
    for (int m = 0; m <= n + 1; ++m) p[m] = std::pow(double(m), 1.5);
    const double scale = std::sqrt(h) / (0.75 * std::sqrt(M_PI));
    std::vector<double> w(n + 1);
    for (int m = 1; m <= n; ++m) w[m] = scale * (p[m + 1] - 2 * p[m] + p[m - 1]);
    for (int k = 1; k <= n; ++k) {
        double hist = scale * (p[k - 1] - (k - 1.5) * std::sqrt(double(k))) * cv.chi[0];
        for (int j = 1; j < k; ++j) hist += w[k - j] * cv.chi[j];
        const double xi = kFRT * cv.e[k];
        const double a = std::exp(-alpha * xi), b = std::exp((1 - alpha) * xi);
        cv.chi[k] = lambda * (a - (a + b) * hist) / (1 + lambda * (a + b) * scale);
    }
    return cv;
}

TheoryPeaks PeaksOf(const TheoryCv& cv)
{
    auto extreme = [&cv](int first, int last, double sign, double* value) {
        int best = first;
        for (int k = first; k <= last; ++k)
            if (sign * cv.chi[k] > sign * cv.chi[best]) best = k;
        const double y0 = cv.chi[best - 1], y1 = cv.chi[best], y2 = cv.chi[best + 1];
        const double den = y0 - 2 * y1 + y2;
        const double t = den != 0 ? 0.5 * (y0 - y2) / den : 0.0;
        if (value) *value = y1 - 0.25 * (y0 - y2) * t;
        return cv.e[best] + t * (cv.e[best + 1] - cv.e[best - 1]) / 2;
    };
    TheoryPeaks p;
    const int last = static_cast<int>(cv.chi.size()) - 2;
    p.forward = extreme(1, cv.turn - 2, +1, &p.forwardChi);
    p.reverse = extreme(cv.turn, last, -1, nullptr);
    return p;
}

} // namespace vnk::test
