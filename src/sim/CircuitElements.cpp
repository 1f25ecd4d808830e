#include "sim/CircuitElements.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace circuit {

namespace {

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

const STypeRow* Row(int32_t type)
{
    for (const STypeRow& r : kTypes)
        if (r.type == type) return &r;
    return nullptr;
}

constexpr double kOpen = 1e20;
constexpr double kHalfPi = 1.5707963268;
constexpr double kSqrt2Warburg = 1.41421356;

double Floor20(double v) { return v < 1e-20 ? 1e-20 : v; }

void TanhCoth(double x, double y, bool coth, double& re, double& im)
{
    double g = std::exp(2 * std::clamp(x, -154.0, 154.0));
    g = Floor20(g);
    const double s = g + 1 / g;
    double h = coth ? s - 2 * std::cos(2 * y) : s + 2 * std::cos(2 * y);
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
    std::memset(e.szName, 0, sizeof e.szName);
    std::strncpy(e.szName, r->name, sizeof e.szName - 1);
    e.nType = type;
    e.nParams = r->nParams;
    int fixed = 0;
    for (int k = 0; k < kMaxParams; ++k) {
        e.fParam[k] = k < 3 ? r->value[k] : 0.0f;
        e.bFixed[k] = k < 3 ? r->fixed[k] : 0;
    }
    for (int k = 0; k < r->nParams; ++k) {
        if (!e.bFixed[k]) continue;
        ++fixed;
        e.fMin[k] = e.fMax[k] = e.fParam[k];
    }
    e.nFree = r->nParams - fixed;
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

bool ElementImpedance(const CircuitElementRecord& e, float wf, float sqrtWf, std::complex<double>& z)
{
    const double w = wf, sw = sqrtWf;
    const double p1 = e.fParam[0], p2 = e.fParam[1], p3 = e.fParam[2];
    double re = 0, im = 0;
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
        re = (sw != 0 && p1 != 0) ? 1 / (p1 * kSqrt2Warburg * sw) : kOpen;
        re = static_cast<float>(re);
        im = -re;
        break;
    case CET_CPE: {
        const double p = static_cast<float>(std::pow(w, p2));
        if (p != 0 && p1 != 0) {
            const double theta = -p2 * kHalfPi;
            re = std::cos(theta) / (p * p1);
            im = std::sin(theta) / (p * p1);
        } else {
            re = kOpen;
            im = -kOpen;
        }
        break;
    }
    case CET_COLE_COLE: {
        const double wt = w * p3;
        const double b = wt > 0 ? std::exp(p2 * std::log(wt)) : 0.0;
        const double a = 1 + b * std::cos(p2 * kHalfPi), bi = b * std::sin(p2 * kHalfPi);
        const double d = Floor20(a * a + bi * bi);
        re = p1 * a / d;
        im = -p1 * bi / d;
        break;
    }
    case CET_COLE_DAVIDSON: {
        const double wt = w * p3;
        const double phi = std::atan(wt);
        const double m = Floor20(std::exp(p2 * std::log(std::sqrt(1 + wt * wt))));
        re = p1 * std::cos(p2 * phi) / m;
        im = -p1 * std::sin(p2 * phi) / m;
        break;
    }
    case CET_OPEN_FLD:
    case CET_FLD: {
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
        return false;
    }
    z = {re, im};
    return true;
}

void StoreElementImpedance(CircuitElementRecord& e, float w, float sqrtW)
{
    std::complex<double> z;
    if (!ElementImpedance(e, w, sqrtW, z)) return;
    e.fZre = static_cast<float>(z.real());
    e.fZim = static_cast<float>(z.imag());
}

} // namespace circuit
