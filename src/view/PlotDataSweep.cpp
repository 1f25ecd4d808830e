// Plot branches of the sweep, pulse and step techniques.
#include "view/PlotDataPrep.h"

#include "view/PlotModeTechniques.h"

#include <algorithm>
#include <cmath>

using namespace plottech;

void CPlotDataPrep::SweepBranch()
{
    // A data file's sweep without regular segments is plotted as it was stored.
    if (s.m_bFileData && s.m_bNoSegments) return;
    if (s.m_bDataCurrentDensity) {
        DivideBlock(0, s.m_fDataElectrodeArea);
        if (s.m_bDataSecondChannel) DivideBlock(1, s.m_fDataElectrodeArea);
    }
    SetSegmentRangeOf(s, s.m_nDataSegmentFrom, s.m_nDataSegmentTo);
    SetRange(s.m_nFirstPoint, s.m_nLastPoint);
    if (s.m_nTechnique == LSV && !s.m_bDataSecondChannel && !s.m_bDataAuxRecording &&
        !s.m_bDataQcmRecording)
        LinearSweepForm();
    else SweepChannelForm();
}

// The auxiliary-voltage and crystal forms of cyclic and linear sweeps; the block each form
// shows was chosen with the segment range. The charge is the running sum of the current times
// the time per point (the potential step over the scan rate).
void CPlotDataPrep::SweepChannelForm()
{
    const int t = s.m_nTechnique, z = s.m_nDataPlotChannel;
    if (t != CV && t != LSV) return;
    if (s.m_bDataAuxRecording && z == 2) s.m_nPlotType = 3;
    if (!s.m_bDataQcmRecording) return;
    const double rate = s.m_fScanRate;
    const double step = std::fabs(double(s.m_fSampleInterval));
    const auto charge = [&] {
        for (int i = 0; i < n; ++i) {
            const double q = rate != 0.0 ? OY(i) * step / rate : 0.0;
            PutY(i, q + (i > 0 ? OY(i - 1) : 0.0));
        }
    };
    const auto mass = [&] {
        for (int j = 0; j < n; ++j) PutY((long long)n + j, OY((long long)n + j) * k);
    };
    switch (z) {
    case 1:
        charge();
        if (!s.m_bFileData) SetRange(0, n);
        break;
    case 3: mass(); break;
    case 4: s.m_nPlotType = 3; break;
    case 5:
        charge();
        s.m_nPlotType = 3;
        break;
    case 6:
        mass();
        s.m_nPlotType = 3;
        break;
    case 7:
        charge();
        mass();
        s.m_nPlotType = 3;
        break;
    case 8:
        for (int i = 0; i < n; ++i) PutY(i, WY2(i));
        break;
    case 9:
        for (int i = 0; i < n; ++i) {
            PutY(i, OY((long long)n + i));
            PutY((long long)n + i, WY2(i));
        }
        SetRange(0, n);
        s.m_nPlotType = 3;
        break;
    default: break; // 0 current, 2 frequency: the block alone
    }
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

// Cottrell (1/sqrt t) or Anson (sqrt t) abscissa of a one- or two-step record. The present
// data plot the working current (charge), without the density division; a data file's set
// plots its values as divided by the area.
void CPlotDataPrep::StepAbscissa(bool anson)
{
    const int n1 = s.m_nFirstStepPoints;
    const bool file = s.m_bFileData;
    const auto y = [this, file](long long i) { return file ? OY(i) : WY(i); };
    int end = std::min(n, n1);
    for (int i = 0; i < end; ++i) {
        const double t = WX(i);
        PutX(i, anson ? std::sqrt(t) : 1.0 / std::sqrt(t));
        PutY(i, y(i));
    }
    if (s.m_fDataSegments > (file ? 1.001f : 1.1f) && n1 > 0) {
        end = int(std::min<long long>(2LL * n1, n));
        const double t1 = WX(n1 - 1);
        const double q1 = y(n1 - 1);
        for (int i = n1; i < end; ++i) {
            const double t = WX(i);
            if (anson) {
                PutX(i, std::sqrt(t1) + std::sqrt(t - t1) - std::sqrt(t));
                PutY(i, y(i) - q1);
            } else {
                PutX(i, 1.0 / std::sqrt(t - t1) - 1.0 / std::sqrt(t));
                PutY(i, y(i));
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
            // Channel 1's difference current beside channel 2's combination.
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
    // A data file's pulse forms apply whatever channels it holds.
    if (s.m_bDataSecondChannel && !s.m_bFileData) ChannelChoice();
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
        // The present data put both channels on the time axis of all segments.
        if (!s.m_bFileData) SsfTimeAxisInPlace();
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
