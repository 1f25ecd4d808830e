// The interpreter of the plot-mode rows: per-point quantities and the row's curves, range and
// plot type.
#include "view/PlotMode.h"

#include <cmath>

namespace {

// Turns a table row into plotted points: the row's builders fill its curve columns, and the row is
// later applied to the arrays of a context. Applying a row walks its used columns in order and
// asks, point by point, for the value of the column's X and Y quantity, which comes back as double
// and is stored as float. Sources are the working arrays or, for columns so marked, the
// present-data arrays, so what a column writes can feed a later one. The exchange of X and Y, the
// range and the plot type follow once the columns are done.
constexpr double kPi = 3.1415927;
constexpr double kTwoPi = 6.2831855;
constexpr double kUndefined = 1e20; // written where a form has no finite value

// A null array or an index outside it reads as 0, so a block that does not fit into the arrays
// gives zeros instead of an invalid access.
double At(const float* a, long long i, long long len)
{
    return (a && i >= 0 && i < len) ? double(a[i]) : 0.0;
}

// The floor replaces a zero (or NaN) only; a smaller nonzero magnitude passes unchanged. With
// floor 1e-10, 0 gives -10 and -0.001 gives -3.
double LogFloor(double v, double floor)
{
    const double m = std::fabs(v);
    return std::log10(m > 0.0 ? m : floor);
}

} // namespace

// Takes the first column whose dest is still negative; with all four in use the call changes
// nothing. The column copies fromOutput at this moment, so Out() must come before C() in the
// chain.
PlotModeRow& PlotModeRow::C(int dest, PlotQty qx, PlotQty qy, int a, int b, int xa)
{
    for (auto& col : curves) {
        if (col.dest < 0) {
            col.dest = int8_t(dest);
            col.x = qx;
            col.y = qy;
            col.a = int8_t(a);
            col.b = int8_t(b);
            col.xa = int8_t(xa);
            col.fromOutput = fromOutput;
            return *this;
        }
    }
    return *this;
}

// C() fills the columns from the front, so the last used one, searched from the back, is the
// column just added.
PlotModeRow& PlotModeRow::Fit(int dest, PlotQty qx, PlotQty qy, int a, int b)
{
    C(dest, qx, qy, a, b);
    for (auto it = curves.rbegin(); it != curves.rend(); ++it) {
        if (it->dest >= 0) {
            it->fitOnly = true;
            break;
        }
    }
    return *this;
}

double PlotQtyValue(PlotQty q, const PlotModeContext& c, const PlotCurve& col, double floor, int j)
{
    const long long n = c.n;
    const long long len = c.dataLength;
    const float* xs = col.fromOutput ? c.ox : c.wx;
    const float* ys = col.fromOutput ? c.oy : c.wy;
    // Blocks lie end to end, n points each: with n = 100, block 2 and j = 5 read index 205.
    const double ya = At(ys, col.a * n + j, len);
    const double yb = At(ys, col.b * n + j, len);
    const double f = At(xs, j, len);
    // A negative fixedOmega means the frequency differs per point and is taken from block 0 of X,
    // whatever xa says.
    const double omega = c.fixedOmega >= 0.0 ? c.fixedOmega : kTwoPi * f;
    const double zr = ya, zi = yb;
    const double z2 = zr * zr + zi * zi;

    // Series capacitance and its dissipation term (impedance at one frequency).
    auto seriesC = [&](bool withArea) {
        const double zif = (zi == 0.0) ? floor : zi;
        double cs = -1.0 / (omega * zif);
        if (withArea && c.density) cs /= c.area;
        return cs;
    };
    // Squared ratio Zr/Zi, built from the capacitance without the area so that density cannot
    // change it. For Zr = 3, Zi = -4 it is 0.75 squared, 0.5625, and Rp becomes 1.5625 * 3 /
    // 0.5625 = 8.33, which equals |Z|^2 / Zr.
    auto dissipation = [&]() {
        const double wzc = omega * zr * seriesC(false);
        return wzc * wzc;
    };

    // clang-format off
    switch (q) {
    case PlotQty::Keep: return 0.0;
    case PlotQty::X: return At(xs, col.xa * n + j, len);
    case PlotQty::XRev: return At(xs, col.xa * n + (n - 1 - j), len);
    case PlotQty::Y: return ya;
    case PlotQty::YRev: return At(ys, col.a * n + (n - 1 - j), len);
    case PlotQty::Sum: return ya + yb;
    case PlotQty::Diff: return ya - yb;
    case PlotQty::Mass: return c.massK * ya;
    case PlotQty::Y2: return At(c.wy2, col.a * n + j, len);
    case PlotQty::LogAbs: return LogFloor(ya, floor);

    // Uses its own substitute, not the row's floor: a frequency of zero or below plots at -20.
    case PlotQty::LogF: return std::log10(f > 0.0 ? f : 1e-20);
    case PlotQty::NegZi: return -zi;
    case PlotQty::ModZ: return std::sqrt(z2);
    case PlotQty::LogModZ: return LogFloor(std::sqrt(z2), floor);
    // The sign is turned so that a negative Zi gives a positive angle: Zr = 1, Zi = -1 plots as 45
    // degrees.
    case PlotQty::PhaseDeg: return -std::atan2(zi, zr) * 180.0 / kPi;
    case PlotQty::AdmRe: return z2 == 0.0 ? kUndefined : zr / z2;
    case PlotQty::AdmIm: return z2 == 0.0 ? kUndefined : -zi / z2;
    case PlotQty::ModY: return z2 == 0.0 ? kUndefined : 1.0 / std::sqrt(z2);
    // A zero impedance has no admittance: its logarithm takes the floor.
    case PlotQty::LogModY: return LogFloor(z2 == 0.0 ? 0.0 : 1.0 / std::sqrt(z2), floor);
    case PlotQty::LogAbsAdmRe: return LogFloor(z2 == 0.0 ? 0.0 : zr / z2, floor);
    case PlotQty::LogAbsAdmIm: return LogFloor(z2 == 0.0 ? 0.0 : -zi / z2, floor);
    case PlotQty::AdmReW: return z2 == 0.0 ? kUndefined : zr / z2 / omega;
    case PlotQty::AdmImW: return z2 == 0.0 ? kUndefined : -zi / z2 / omega;
    case PlotQty::InvSqrtW: return 1.0 / std::sqrt(omega);
    case PlotQty::SqrtW: return std::sqrt(omega);
    case PlotQty::WZi: return omega * zi;
    case PlotQty::ZiOverW: return zi / omega;
    case PlotQty::CotPhase: return zi == 0.0 ? kUndefined : zr / zi;
    case PlotQty::InvWZr: return zr == 0.0 ? kUndefined : 1.0 / (zr * omega);
    case PlotQty::InvWZi: return zi == 0.0 ? kUndefined : 1.0 / (zi * omega);
    case PlotQty::Cs: return seriesC(true);
    case PlotQty::Rp: {
        const double d = dissipation();
        return d == 0.0 ? kUndefined : (d + 1.0) * zr / d;
    }
    case PlotQty::Cp: {
        double cp = seriesC(false) / (dissipation() + 1.0);
        if (c.density)
            cp /= c.area;
        return cp;
    }
    case PlotQty::InvCs2: {
        const double cs = seriesC(true);
        return 1.0 / (cs * cs);
    }
    case PlotQty::InvCp2: {
        double cp = seriesC(false) / (dissipation() + 1.0);
        if (c.density)
            cp /= c.area;
        return 1.0 / (cp * cp);
    }

    case PlotQty::AcPhaseSel: {
        const double phi = std::atan2(yb, ya);
        // Projects the two components onto the chosen phase: 0 degrees gives ya, 90 degrees gives
        // yb.
        return std::sqrt(ya * ya + yb * yb) * std::cos(phi - c.phaseDeg * kPi / 180.0);
    }
    case PlotQty::AcNegPhase: return -std::atan2(yb, ya) * 180.0 / kPi;
    case PlotQty::AcCapacitance: {
        const double bb = (yb == 0.0) ? 1e-20 : yb;
        const double m2 = ya * ya + yb * yb;
        return (m2 / bb) / (2.0 * kPi * c.frequency * 0.63662 * c.amplitude);
    }
    case PlotQty::AcResistance: {
        const double m2 = ya * ya + yb * yb;
        return m2 == 0.0 ? kUndefined : 0.63662 * c.amplitude * ya / m2;
    }
    }
    // clang-format on
    return 0.0;
}

bool ApplyPlotModeRow(const PlotModeRow& row, const PlotModeContext& c, int& first, int& last,
                      int& plotType)
{
    if (row.need == PlotNeed::Qcm && !c.qcm) return false;
    const long long n = c.n;
    const long long len = c.dataLength;
    // A fileFloor of 0 still counts as set; only a negative one falls back to the row's floor.
    const double floor = c.fileData && row.fileFloor >= 0 ? row.fileFloor : row.floor;
    // Compute each column into the output after reading all its sources for that point, so a
    // column may read the block it writes (in-place forms).
    for (const PlotCurve& col : row.curves) {
        if (col.dest < 0 || (col.fitOnly && !c.fitAppended)) continue;
        const long long base = col.dest * n;
        for (int j = 0; j < c.n; ++j) {
            const long long i = base + j;
            if (i >= len) break;
            const bool wx = col.x != PlotQty::Keep;
            const bool wy = col.y != PlotQty::Keep;
            const double vx = wx ? PlotQtyValue(col.x, c, col, floor, j) : 0.0;
            const double vy = wy ? PlotQtyValue(col.y, c, col, floor, j) : 0.0;
            if (wx) c.ox[i] = float(vx);
            if (wy) c.oy[i] = float(vy);
        }
    }
    if (row.swapXY) {
        for (long long i = 0; i < n && i < len; ++i) {
            const float t = c.ox[i];
            c.ox[i] = c.oy[i];
            c.oy[i] = t;
        }
    }
    int from = row.rangeFrom, to = row.rangeTo;
    if (c.fitAppended && row.fitRangeFrom >= 0) {
        from = row.fitRangeFrom;
        to = row.fitRangeTo;
    }
    // A negative start leaves first and last as the caller set them. With n = 200, blocks 0 to 3
    // give 0 and 600.
    if (from >= 0) {
        first = int(from * n);
        last = int(to * n);
    }
    if (row.plotType3) plotType = 3;
    return true;
}
