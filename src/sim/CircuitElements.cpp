/*
 * Describes the circuit elements through one table, kTypes, and computes their complex impedance
 * and its slopes for a fit. The lookups and the two record initialisers read their values from
 * that table. For a frequency sweep, PrepareElementTerms runs once per element and its result goes
 * into the long ElementImpedance; the short form does both steps for a single frequency.
 * ElementImpedanceSlopes then takes the finished impedance z as input, so z must come from the
 * same record and frequency. An open element is represented by 1e20, which the slopes recognise.
 */
#include "sim/CircuitElements.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace circuit {

namespace {

// One row per element type. Only the first nParams entries of the arrays count; entries left out
// of an initialiser are zero. A 1 in fixed keeps that parameter out of the fit.
struct STypeRow {
    int32_t type;
    int insertCode;
    const char* name;
    int nParams;
    float value[3];
    uint8_t fixed[3];
    float lo[3];
    float hi[3];
};

// Bounds are 32-bit floats: 0.9999 and 9.9999 are the floats nearest those decimals.
// clang-format off
const STypeRow kTypes[] = {
    {CET_RESISTOR, 6, "R", 1, {1.0f}, {0}, {0.001f}, {1e12f}},
    {CET_CAPACITOR, 7, "C", 1, {1e-6f}, {0}, {1e-12f}, {1.0f}},
    {CET_INDUCTOR, 8, "L", 1, {0.001f}, {0}, {1e-12f}, {1.0f}},
    {CET_WARBURG, 9, "W", 1, {1e-4f}, {0}, {1e-12f}, {1e12f}},
    {CET_CPE, 10, "Q", 2, {1e-4f, 0.5f}, {0, 1}, {1e-12f, 1e-4f}, {1e12f, 0.9999f}},
    {CET_COLE_COLE, 31, "CC", 3, {1000, 0.5f, 0.5f}, {0, 1, 0}, {0.001f, 1e-4f, 1e-4f},
     {1e12f, 0.9999f, 9.9999f}},
    {CET_COLE_DAVIDSON, 32, "CD", 3, {1000, 0.5f, 0.5f}, {0, 1, 0}, {0.001f, 1e-4f, 1e-4f},
     {1e12f, 0.9999f, 9.9999f}},
    {CET_OPEN_FLD, 33, "OFD", 2, {1e-4f, 0.5f}, {0, 0}, {1e-12f, 1e-6f}, {1e12f, 1000}},
    {CET_FLD, 34, "FD", 2, {1e-4f, 0.5f}, {0, 0}, {1e-12f, 1e-6f}, {1e12f, 1000}},
    {CET_GERISCHER, 35, "GI", 2, {1e-4f, 0.5f}, {0, 0}, {1e-12f, 1e-12f}, {1e12f, 1e12f}},
};
// clang-format on

const STypeRow* Row(int32_t type)
{
    // An unknown type gives null, which the callers turn into 0, an empty name or no change.
    for (const STypeRow& r : kTypes)
        if (r.type == type) return &r;
    return nullptr;
}

constexpr double kOpen = 1e20;
constexpr double kHalfPi = 1.5707963268;
constexpr double kSqrt2Warburg = 1.41421356;

// Keeps divisors away from zero; negative values are raised to 1e-20 as well.
double Floor20(double v) { return v < 1e-20 ? 1e-20 : v; }

void TanhCoth(double x, double y, bool coth, double& re, double& im)
{
    // With g = e^(2x), g + 1/g is 2 cosh 2x and g - 1/g is 2 sinh 2x, so tanh(x + jy) = (sinh 2x +
    // j sin 2y) / (cosh 2x + cos 2y). Coth flips the sign of both the cosine and the sine term.
    // The clamp stops exp from overflowing.
    double g = std::exp(2 * std::clamp(x, -154.0, 154.0));
    g = Floor20(g);
    const double s = g + 1 / g;
    double h = coth ? s - 2 * std::cos(2 * y) : s + 2 * std::cos(2 * y);
    // Coth at x = y = 0 gives h = 2 - 2 = 0. Raised to 1e-20, it makes both parts 0 instead of
    // NaN.
    if (h >= 0 && h < 1e-20) h = 1e-20;
    if (h < 0 && h > -1e-20) h = -1e-20;
    re = (g - 1 / g) / h;
    im = (coth ? -2 : 2) * std::sin(2 * y) / h;
}

} // namespace

int ParamCount(int32_t type)
{
    const STypeRow* r = Row(type);
    return r ? r->nParams : 0;
}

const char* TypeName(int32_t type)
{
    const STypeRow* r = Row(type);
    return r ? r->name : "";
}

// These ranges must agree with the insertCode column of kTypes.
bool IsInsertCode(int code) { return (code >= 6 && code <= 10) || (code >= 31 && code <= 35); }

int32_t TypeOfInsertCode(int code)
{
    for (const STypeRow& r : kTypes)
        if (r.insertCode == code) return r.type;
    return CET_NONE;
}

void InitInsertedElement(CircuitElementRecord& e, int32_t type)
{
    const STypeRow* r = Row(type);
    if (!r) return;
    // Clearing first and copying one byte less than the size leaves the name terminated.
    std::memset(e.szName, 0, sizeof e.szName);
    std::strncpy(e.szName, r->name, sizeof e.szName - 1);
    e.nType = type;
    e.nParams = r->nParams;
    int fixed = 0;
    for (int k = 0; k < kMaxParams; ++k) {
        e.fParam[k] = k < 3 ? r->value[k] : 0.0f;
        e.bFixed[k] = k < 3 ? r->fixed[k] : 0;
    }
    // Only fixed parameters get bounds here. A CPE ends with fMin[1] = fMax[1] = 0.5 and nFree =
    // 1. A later SetDefaultBounds overwrites that pair with the table's range.
    for (int k = 0; k < r->nParams; ++k) {
        if (!e.bFixed[k]) continue;
        ++fixed;
        e.fMin[k] = e.fMax[k] = e.fParam[k];
    }
    e.nFree = r->nParams - fixed;
    // The connections are emptied too, so links have to be made after this call.
    e.nLeft = e.nRight = 0;
    std::fill(std::begin(e.left), std::end(e.left), 0);
    std::fill(std::begin(e.right), std::end(e.right), 0);
}

void SetDefaultBounds(CircuitElementRecord& e)
{
    const STypeRow* r = Row(e.nType);
    if (!r) return;
    e.nParams = r->nParams;
    for (int k = 0; k < r->nParams; ++k) {
        e.fMin[k] = r->lo[k];
        e.fMax[k] = r->hi[k];
    }
}

void ComplexTanh(double x, double y, double& re, double& im) { TanhCoth(x, y, false, re, im); }
void ComplexCoth(double x, double y, double& re, double& im) { TanhCoth(x, y, true, re, im); }

// The terms go stale when a parameter changes and must then be prepared again. Types other than
// CPE and Cole-Cole keep the zeros.
ElementTerms PrepareElementTerms(const CircuitElementRecord& e)
{
    ElementTerms t;
    const double p2 = e.fParam[1], p3 = e.fParam[2];
    if (e.nType == CET_CPE) {
        t.c = std::cos(-p2 * kHalfPi);
        t.s = std::sin(-p2 * kHalfPi);
    } else if (e.nType == CET_COLE_COLE) {
        t.c = std::cos(p2 * kHalfPi);
        t.s = std::sin(p2 * kHalfPi);
        // The 0 for a time constant that isn't positive is not used: the impedance code takes its
        // own branch when w * p3 is not above 0.
        t.lnTau = p3 > 0 ? std::log(p3) : 0.0;
    }
    return t;
}

bool ElementImpedance(const CircuitElementRecord& e, float wf, float sqrtWf,
                      std::complex<double>& z)
{
    return ElementImpedance(e, PrepareElementTerms(e), wf, sqrtWf,
                            wf > 0 ? std::log(double(wf)) : 0.0, z);
}

bool ElementImpedance(const CircuitElementRecord& e, const ElementTerms& t, float wf, float sqrtWf,
                      double lnW, std::complex<double>& z)
{
    const double w = wf, sw = sqrtWf;
    const double p1 = e.fParam[0], p2 = e.fParam[1], p3 = e.fParam[2];
    double re = 0, im = 0;
    // clang-format off
    switch (e.nType) {
    case CET_RESISTOR:
        re = p1;
        break;
    case CET_CAPACITOR:
        im = (w > 1e-20 && p1 > 1e-20) ? -1 / (w * p1) : -kOpen;
        break;
    case CET_INDUCTOR:
        im = w * p1;
        break;
    case CET_WARBURG:
        // The real and imaginary parts have equal size: with p1 = 1e-4 and w = 1 both are about
        // 7071, the imaginary one negative.
        re = (sw != 0 && p1 != 0) ? 1 / (p1 * kSqrt2Warburg * sw) : kOpen;
        re = static_cast<float>(re);
        im = -re;
        break;
    case CET_CPE: {
        // w^n as a 32-bit float; its phase -n pi/2 is one of the element's terms.
        const double p = w > 0 ? static_cast<float>(std::exp(p2 * lnW)) : static_cast<float>(std::pow(w, p2));
        if (p != 0 && p1 != 0) {
            re = t.c / (p * p1);
            im = t.s / (p * p1);
        } else {
            re = kOpen;
            im = -kOpen;
        }
        break;
    }
    case CET_COLE_COLE: {
        const double wt = w * p3;
        const double b = wt > 0 ? std::exp(p2 * (lnW + t.lnTau)) : 0.0;
        // The denominator 1 + (jw tau)^p2, split into real part a and imaginary part bi;
        // multiplying by its conjugate gives the two lines below.
        const double a = 1 + b * t.c, bi = b * t.s;
        const double d = Floor20(a * a + bi * bi);
        re = p1 * a / d;
        im = -p1 * bi / d;
        break;
    }
    case CET_COLE_DAVIDSON: {
        const double wt = w * p3;
        const double phi = std::atan(wt);
        // The magnitude (1 + (w tau)^2)^(p2/2); the phase is p2 times the angle phi.
        const double m = Floor20(std::exp(p2 * std::log(std::sqrt(1 + wt * wt))));
        re = p1 * std::cos(p2 * phi) / m;
        im = -p1 * std::sin(p2 * phi) / m;
        break;
    }
    case CET_OPEN_FLD:
    case CET_FLD: {
        // sqrt(jw) equals (1 + j) sqrt(w/2), so the argument has equal real and imaginary parts
        // and x is passed twice. Dividing by 1 + j afterwards produces the sum c + d and the
        // difference d - c.
        const double x = p2 * sw / std::sqrt(2.0);
        double c = 0, d = 0;
        if (e.nType == CET_OPEN_FLD) ComplexTanh(x, x, c, d);
        else ComplexCoth(x, x, c, d);
        const double f = Floor20(std::sqrt(2.0) * p1 * sw);
        re = (c + d) / f;
        im = (d - c) / f;
        break;
    }
    case CET_GERISCHER: {
        const double phi = std::atan(w / p2);
        const double m = p1 * std::sqrt(std::sqrt(p2 * p2 + w * w));
        re = std::cos(phi / 2) / m;
        im = -std::sin(phi / 2) / m;
        break;
    }
    default:
        // z is left as the caller had it.
        return false;
    }
    // clang-format on
    z = {re, im};
    return true;
}

void ElementImpedanceSlopes(const CircuitElementRecord& e, float wf, float sqrtW, double lnW,
                            const std::complex<double>& z, std::complex<double> dz[3])
{
    using C = std::complex<double>;
    const double w = wf;
    dz[0] = dz[1] = dz[2] = 0;
    // The Warburg value has passed through a 32-bit float, but 1e20 rounds slightly upward there,
    // so it still meets this test.
    if (std::fabs(z.real()) >= kOpen || std::fabs(z.imag()) >= kOpen) return;
    const double p1 = e.fParam[0], p2 = e.fParam[1], p3 = e.fParam[2];
    // clang-format off
    switch (e.nType) {
    case CET_RESISTOR:
    case CET_INDUCTOR:
        // z is proportional to p1, so p1 dz/dp1 is z itself; where p1 stands in the denominator it
        // is -z.
        dz[0] = z;
        break;
    case CET_CAPACITOR:
    case CET_WARBURG:
        dz[0] = -z;
        break;
    case CET_CPE:
        dz[0] = -z;
        // z contains (jw)^-p2, whose derivative brings down -ln(jw) = -(lnW + j pi/2).
        if (w > 0) dz[1] = p2 * z * C(-lnW, -kHalfPi);
        break;
    case CET_COLE_COLE: {
        dz[0] = z;
        const double wt = w * p3;
        if (wt <= 0 || p1 == 0) break;
        // z = R / (1 + u), u = (j w tau)^alpha
        const C u = std::exp(p2 * C(std::log(wt), kHalfPi));
        const C dzdu = -z / (1.0 + u);
        dz[1] = dzdu * p2 * u * C(std::log(wt), kHalfPi);
        dz[2] = dzdu * p2 * u;
        break;
    }
    case CET_COLE_DAVIDSON: {
        // z = R (1 + j w tau)^-beta
        dz[0] = z;
        const C g(1.0, w * p3);
        dz[1] = -p2 * z * std::log(g);
        dz[2] = -p2 * z * C(0.0, w * p3) / g;
        break;
    }
    case CET_OPEN_FLD:
    case CET_FLD: {
        // z = T(B s) / (Y0 s), s = sqrt(j w), T = tanh or coth; dT/dx = 1 - T^2 for both.
        dz[0] = -z;
        if (p1 == 0) break;
        const double x = p2 * sqrtW / std::sqrt(2.0);
        double c = 0, d = 0;
        TanhCoth(x, x, e.nType == CET_FLD, c, d);
        const C t(c, d);
        // The factor s from the inner derivative cancels the s in the denominator, so nothing is
        // divided by the frequency.
        dz[1] = p2 * (1.0 - t * t) / p1;
        break;
    }
    case CET_GERISCHER:
        // z = 1 / (Y0 sqrt(k + j w))
        dz[0] = -z;
        dz[1] = -0.5 * z * p2 / C(p2, w);
        break;
    default:
        break;
    }
    // clang-format on
}

void StoreElementImpedance(CircuitElementRecord& e, float w, float sqrtW)
{
    std::complex<double> z;
    // For an unknown type the record keeps its previous fZre and fZim.
    if (!ElementImpedance(e, w, sqrtW, z)) return;
    e.fZre = static_cast<float>(z.real());
    e.fZim = static_cast<float>(z.imag());
}

} // namespace circuit
