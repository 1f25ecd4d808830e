// Plot branches of the potentiometric and galvanostatic techniques: derivatives, capacity,
// current ramp, power and the extra blocks.
#include "platform/NumericCast.h"
#include "view/PlotDataEngine.h"
#include "view/PlotDataPrep.h"
#include "view/PlotModeTechniques.h"

#include <algorithm>
#include <cmath>

using namespace plottech;

// Computes the derivative, charge, ramp and power forms that a plot mode row asks for. ApplyMode
// finds the row and RunSpecial calls the matching routine here, before the row's own settings are
// applied. The routines read the working arrays and overwrite the present ones, which Run has
// already filled with a plain copy, so a routine that returns early leaves that copy to be drawn.
// Those that show another block also move the shared range first, last.
void CPlotDataPrep::PotentiometricBranch() { ApplyMode(); }

// dE/dt (or |dt/dE| against potential) by the engine's order-1, 27-point derivative.
void CPlotDataPrep::Derivative(bool inverse)
{
    std::vector<float> d;
    if (!PlotDerivative(s.m_pfY, n, len, s.m_fSampleInterval, d)) return;
    for (int i = 0; i < n; ++i) {
        if (!inverse) {
            PutY(i, d[size_t(i)]);
        } else {
            const double v = d[size_t(i)];
            // A flat stretch has no finite inverse, so a zero slope is drawn as 1e12; a slope of
            // -0.5 gives 2.
            PutY(i, std::fabs(v == 0.0 ? 1e12 : 1.0 / v));
            PutX(i, WY(i));
        }
    }
}

// Chronopotentiometry capacity: the charge passed (mAh) against which the potential is
// drawn, the phase following the measured current's sign or a detector of the potential
// turning at its limit.
void CPlotDataPrep::CpCapacity(bool restart)
{
    const int count = std::clamp(s.m_nDataPoints, 0, n);
    const double lo = s.m_fLowE, hi = s.m_fHighE;
    const double dt = s.m_fSampleInterval;
    const bool measured = s.m_bSecondChannel;
    int phase = vnk::TruncOr<int>(s.m_fInitPN, 0); // none recorded: cathodic first
    double q = 0.0;
    for (int i = 0; i < count; ++i) {
        bool flip = false;
        if (measured) {
            // The measured current lies in block 1, so point i of the potential pairs with index n
            // + i. A current of exactly zero never flips the phase.
            const double cur = WY((long long)n + i);
            if (phase == 0) flip = s.g_bCathodicPositive ? cur < 0.0 : cur > 0.0;
            else flip = s.g_bCathodicPositive ? cur > 0.0 : cur < 0.0;
        } else if (i >= 1) {
            double d[8];
            for (int j = 0; j < 8; ++j) {
                // d[j] is the distance from the phase's limit j points back. Near the start, where
                // that point would lie before the record, the first potential stands in.
                if (i <= j) d[j] = WY(0) - lo;
                else d[j] = phase == 0 ? WY(i - j) - lo : hi - WY(i - j);
            }
            const double dE = WY(i) - WY(i - 1);
            double sum = 0.0;
            for (int j = 1; j <= 7; ++j) sum += d[j];
            const bool near = phase == 0 ? d[0] < (d[7] - d[1]) / 4.0 : d[0] < (d[1] - d[7]) / 4.0;
            const bool toward = phase == 0 ? dE > 0.0 : dE < 0.0;
            const bool a = dE < 0.0 && near && d[2] > 1.5 * d[1];
            const bool b = toward && near && d[0] > sum / 10.0 && d[2] > 2.0 * d[1];
            // A jump back from the limit: with the seven earlier distances at 0.01 each, sum is
            // 0.07 and d[0] must exceed 0.0175.
            const bool c = toward && d[0] > sum / 4.0;
            flip = a || b || c;
        }
        // The flip comes before this point's charge is added, so the turning point already belongs
        // to the new phase and a restarted q begins with its own dq.
        if (flip) {
            phase = phase == 0 ? 1 : 0;
            if (restart) q = 0.0;
        }
        const double cur = measured
                               ? std::fabs(WY((long long)n + i))
                               : (phase == 0 ? double(s.m_fCurrent) : double(s.m_fAnodicCurrent));
        // Ampere-seconds to mAh: 0.01 A over 36 s is 0.1 mAh.
        const double dq = cur * dt / 3600.0 * 1000.0;
        // With restart each phase counts up from zero; without it phase 0 takes charge away and
        // phase 1 gives it back, so x runs to and fro.
        q += restart ? dq : (phase == 0 ? -dq : dq);
        PutX(i, q);
    }
}

// Chronopotentiometry modes on the recorded current, crystal and auxiliary blocks.
void CPlotDataPrep::CpBlocks(PlotSpecial which)
{
    const long long m = std::max(0, s.m_nAuxPoints);
    switch (which) {
    case PlotSpecial::CpCurrentBlock:
        if (s.m_bCurrentRecording) {
            for (long long j = 0; j < m; ++j) PutY(n + j, WY(n + j));
            SetRange(n, n + m);
        }
        // Tested after the current block, so with both recordings the crystal block's range wins.
        if (s.m_bQcmRecording) SetRange(n, 2LL * n);
        break;
    case PlotSpecial::CpMassBlock:
        if (s.m_bCurrentRecording) SetRange(n, n + m);
        if (s.m_bQcmRecording) {
            for (int j = 0; j < n; ++j) PutY((long long)n + j, k * WY((long long)n + j));
            SetRange(n, 2LL * n);
        }
        break;
    case PlotSpecial::CpAuxBlock:
        if (s.m_bAuxRecording || s.m_bSecondChannel) {
            CopyBlock(1);
            SetRange(n, 2LL * n);
        }
        if (s.m_bHasY2)
            for (int j = 0; j < n; ++j) PutY(j, WY2((long long)n + j));
        break;
    case PlotSpecial::CpAuxPair:
        if (s.m_bAuxRecording || s.m_bSecondChannel) {
            CopyBlock(0);
            CopyBlock(1);
            SetRange(0, n);
            s.m_nPlotType = 3;
        }
        if (s.m_bHasY2) {
            for (int j = 0; j < n; ++j) {
                // The pair is laid out as two blocks: block 1 of the working y goes to block 0,
                // and the second y array's block 1 goes to block 1. The range stays on block 0.
                PutY(j, WY((long long)n + j));
                PutY((long long)n + j, WY2((long long)n + j));
            }
            SetRange(0, n);
            s.m_nPlotType = 3;
        }
        break;
    default: break;
    }
}

// Chronopotentiometry with current ramp: potential (or power) against the ramp current.
void CPlotDataPrep::Ramp(bool power)
{
    const double area = s.m_fDataElectrodeArea;
    for (long long i = std::max(0, first); i < last && i < len; ++i) {
        // The working x is time, turned into current: 0.001 A/s after 10 s from 0.002 A gives
        // 0.012 A.
        double x = double(s.m_fScanRate) * WX(i) + double(s.m_fCurrent);
        if (!power) {
            if (s.m_bDataCurrentDensity) x /= area;
            PutX(i, x);
            continue;
        }
        // The power needs the undivided current, so it is taken before the area division below;
        // otherwise the density would be applied twice. It uses the present y, not the working
        // one.
        double y = std::fabs(OY(i) * x);
        x = std::fabs(x);
        if (s.m_bDataCurrentDensity) {
            x /= area;
            y /= area;
        }
        PutX(i, x);
        PutY(i, y);
    }
}

// Galvanostatic charge-discharge capacity from the stored point phases (0 cathodic, 1 anodic;
// 2 and 3 the same for the measured-current block). A point without a phase is left alone.
void CPlotDataPrep::GcdCapacity(bool restart)
{
    auto phaseAt = [this](long long i) {
        return (s.m_pnPointPhase && i >= 0 && i < s.phaseLength) ? int(s.m_pnPointPhase[i]) : -1;
    };
    const double dt = s.m_fSampleInterval;
    const double qc = double(s.m_fCurrent) * dt / 3600.0 * 1000.0;
    const double qa = double(s.m_fAnodicCurrent) * dt / 3600.0 * 1000.0;
    const int count = std::clamp(s.m_nDataPoints, 0, n);
    double q = 0.0;
    // Starting from the first point's own phase keeps the first point from counting as a change.
    int previous = phaseAt(0);
    for (int i = 0; i < count; ++i) {
        const int p = phaseAt(i);
        if (restart && p != previous) {
            q = 0.0;
            previous = p;
        }
        if (p == 0) q += restart ? qc : -qc;
        else if (p == 1) q += qa;
        else continue;
        PutX(i, q);
    }
    if (restart) return;
    // The measured-current block follows the n potential points, and q carries on from where the
    // first loop left it.
    const long long aux = std::max(0, s.m_nDataAuxPoints);
    for (long long j = 0; j < aux; ++j) {
        const long long i = n + j;
        const int p = phaseAt(i);
        const double dq = std::fabs(WY(i)) * dt / 3600.0 * 1000.0;
        if (p == 2) q -= dq;
        else if (p == 3) q += dq;
        PutX(i, q);
    }
}

void CPlotDataPrep::MeasuredCurrent()
{
    const long long m = std::max(0, s.m_nAuxPoints);
    for (long long j = 0; j < m; ++j) PutY(n + j, WY(n + j));
    // Without auxiliary points the range is empty and nothing is drawn.
    SetRange(n, n + m);
}
