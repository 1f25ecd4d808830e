// Plot branches of the sweep, pulse and step techniques.
#include "view/PlotDataPrep.h"

#include "view/PlotModeTechniques.h"

#include <algorithm>
#include <cmath>

using namespace plottech;

void CPlotDataPrep::SweepBranch()
{
    if (s.m_bDataCurrentDensity) {
        DivideBlock(0, s.m_fDataElectrodeArea);
        if (s.m_bDataSecondChannel) DivideBlock(1, s.m_fDataElectrodeArea);
    }
    SetSegmentRangeOf(s, s.m_nDataSegmentFrom, s.m_nDataSegmentTo);
    SetRange(s.m_nFirstPoint, s.m_nLastPoint);
    if (s.m_nTechnique == LSV && !s.m_bSecondChannel && !s.m_bAuxRecording && !s.m_bQcmRecording)
        LinearSweepForm();
}

// "Linear Pol Res" keeps the points within 15 mV of the potential at zero current, moved to
// the front; "Power - E" plots current times potential. The current is already divided by the
// electrode area when current density is on.
void CPlotDataPrep::LinearSweepForm()
{
    if (s.m_nDataPlotChannel == 3) {
        for (long long i = std::max(0, first); i < last; ++i) PutY(i, OY(i) * OX(i));
        s.m_nDataPlotMode = 10;
        return;
    }
    if (s.m_nDataPlotChannel != 1) return;
    const auto fail = [this](int message) {
        s.m_nSweepMessage = message;
        s.m_nDataPlotChannel = 0;
    };
    int i = 0;
    while (i + 1 < n && !((OY(i) >= 0 && OY(i + 1) <= 0) || (OY(i) <= 0 && OY(i + 1) >= 0))) ++i;
    if (i + 1 >= n) {
        s.m_fZeroCurrentE = 0.0f;
        fail(25);
        return;
    }
    const double e = std::fabs(OY(i + 1)) < std::fabs(OY(i)) ? OX(i + 1) : OX(i);
    s.m_fZeroCurrentE = float(std::round(e * 1000.0) / 1000.0); // half away from zero, to 1 mV
    const double e0 = s.m_fZeroCurrentE;
    const double lo = e0 - 0.015, hi = e0 + 0.015;
    if (hi > double(s.m_fHighE) || lo < double(s.m_fLowE)) {
        fail(23);
        return;
    }
    const bool falling = OX(1) > OX(2);
    auto find = [&](int from, auto&& at) {
        for (int k = from; k < n; ++k)
            if (at(OX(k))) return k;
        return 0; // a bound not found counts as point 0
    };
    const int a = falling ? find(0, [hi](double x) { return x <= hi; })
                          : find(0, [lo](double x) { return x >= lo; });
    const int b = falling ? find(a, [lo](double x) { return x < lo; })
                          : find(a, [hi](double x) { return x > hi; });
    const int j = b - a;
    if (j < 1) {
        fail(23);
        return;
    }
    for (int k = 0; k < j; ++k) {
        PutX(k, OX(a + k));
        PutY(k, OY(a + k));
    }
    SetRange(0, j);
    s.m_nDataPoints = j;
}

void CPlotDataPrep::TafelBranch()
{
    if (s.m_bDataCurrentDensity) DivideInPlace(0, s.m_fDataElectrodeArea);
    SetSegmentRangeOf(s, s.m_nDataSegmentFrom, s.m_nDataSegmentTo);
    SetRange(s.m_nFirstPoint, s.m_nLastPoint);
    ApplyMode();
}

void CPlotDataPrep::ChronoampBranch()
{
    if (s.m_bDataCurrentDensity) {
        DivideBlock(0, s.m_fDataElectrodeArea);
        if (s.m_bDataSecondChannel) DivideBlock(1, s.m_fDataElectrodeArea);
    }
    ApplyMode();
    if (s.m_nDataPlotMode == 0 && s.m_bDataSecondChannel) ChannelChoice();
}

void CPlotDataPrep::ChronocoulBranch()
{
    if (s.m_bDataCurrentDensity) DivideBlock(0, s.m_fDataElectrodeArea);
    ApplyMode();
}

// Cottrell (1/sqrt t) or Anson (sqrt t) abscissa of a one- or two-step record; the current
// (charge) is the working value, without the density division.
void CPlotDataPrep::StepAbscissa(bool anson)
{
    const int n1 = s.m_nFirstStepPoints;
    int end = std::min(n, n1);
    for (int i = 0; i < end; ++i) {
        const double t = WX(i);
        PutX(i, anson ? std::sqrt(t) : 1.0 / std::sqrt(t));
        PutY(i, WY(i));
    }
    if (s.m_fDataSegments > 1.1f && n1 > 0) {
        end = int(std::min<long long>(2LL * n1, n));
        const double t1 = WX(n1 - 1);
        const double q1 = WY(n1 - 1);
        for (int i = n1; i < end; ++i) {
            const double t = WX(i);
            if (anson) {
                PutX(i, std::sqrt(t1) + std::sqrt(t - t1) - std::sqrt(t));
                PutY(i, WY(i) - q1);
            } else {
                PutX(i, 1.0 / std::sqrt(t - t1) - 1.0 / std::sqrt(t));
                PutY(i, WY(i));
            }
        }
    }
    SetRange(0, std::max(0, end));
}

void CPlotDataPrep::SwvBranch()
{
    if (s.m_bDataSecondChannel) {
        const long long b3 = 3LL * n;
        if (s.m_nDataPlotChannel == 1) {
            for (int j = 0; j < n; ++j) PutY(j, WY(b3 + j));
        } else if (s.m_nDataPlotChannel == 2) {
            for (int j = 0; j < n; ++j) {
                PutY(j, WY(j));
                PutY((long long)n + j, WY(b3 + j));
            }
            SetRange(0, 2LL * n);
        }
    } else {
        ApplyMode();
    }
    if (s.m_bDataCurrentDensity) DivideRangeInPlace(s.m_fElectrodeArea);
}

void CPlotDataPrep::DpaBranch()
{
    if (!s.m_bDpaPulseCurrents) return;
    if (s.m_bDataSecondChannel) ChannelChoice();
    else ApplyMode();
    if (s.m_bDataCurrentDensity) DivideRangeInPlace(s.m_fElectrodeArea);
}

void CPlotDataPrep::TpaBranch()
{
    if (!s.m_bDataSecondChannel) return;
    ChannelChoice();
    if (s.m_bDataCurrentDensity) DivideRangeFromWorking(s.m_fElectrodeArea);
}

void CPlotDataPrep::DdpaBranch()
{
    if (!s.m_bDdpaPulseCurrents) {
        ChannelChoice();
        if (s.m_bDataCurrentDensity) DivideRangeFromWorking(s.m_fElectrodeArea);
        return;
    }
    ApplyMode();
    if (s.m_bDataCurrentDensity) DivideRangeInPlace(s.m_fElectrodeArea);
}

// Sweep-step functions: packs segments to the front of the present arrays. A sweep point's
// time is its distance from the sweep's start potential over the sweep's rate; step points
// carry their own step time. T is the time already reached.
void CPlotDataPrep::SsfPack(int which)
{
    long long p = 0;
    double t = 0.0;
    long long start = 0;
    for (int sg = 0; sg < 12; ++sg) {
        const long long end = std::clamp<long long>(s.m_anDataSegmentEnd[sg], start, n);
        const bool sweep = (sg % 2) == 0;
        const bool take = which == 2 || (which == 0 && sweep) || (which == 1 && !sweep);
        if (take) {
            for (long long i = start; i < end; ++i) {
                const double x = WX(i), y = OY(i);
                double px = x;
                if (which == 1 || (which == 2 && !sweep)) px = t + x;
                else if (which == 2)
                    px =
                        std::fabs(x - s.m_afDataSweepStartE[sg / 2]) / s.m_afDataSweepRate[sg / 2] +
                        t;
                PutX(p, px);
                PutY(p, y);
                ++p;
            }
            if (which != 0 && p > 0) t = OX(p - 1);
        }
        start = end;
    }
    SetRange(0, p);
}

// The time axis of "All Segments" written in place, into blocks 0 and 1.
void CPlotDataPrep::SsfTimeAxisInPlace()
{
    double t = 0.0;
    long long start = 0;
    for (int sg = 0; sg < 12; ++sg) {
        const long long end = std::clamp<long long>(s.m_anDataSegmentEnd[sg], start, n);
        const bool sweep = (sg % 2) == 0;
        for (long long i = start; i < end; ++i) {
            const double x = WX(i);
            const double px =
                sweep
                    ? std::fabs(x - s.m_afDataSweepStartE[sg / 2]) / s.m_afDataSweepRate[sg / 2] + t
                    : t + x;
            PutX(i, px);
            PutX(n + i, px);
        }
        if (end > start) t = OX(end - 1);
        start = end;
    }
}

void CPlotDataPrep::SsfBranch()
{
    if (s.m_bDataCurrentDensity) DivideInPlace(0, s.m_fDataElectrodeArea);
    if (!s.m_bSecondChannel) {
        ApplyMode();
    } else {
        SsfTimeAxisInPlace();
        ChannelChoice();
    }
    if (s.m_nPlotData2 == 1) {
        for (long long i = std::max(0, first); i < last; ++i) PutX(n + i, OX(i));
        SetRange((long long)first + n, (long long)last + n);
    }
}

void CPlotDataPrep::SstepBranch()
{
    ApplyMode();
    if (s.m_bDataCurrentDensity) DivideRangeFromWorking(s.m_fElectrodeArea);
}
