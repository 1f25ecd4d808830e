// Plot branches of the sweep, pulse and step techniques.
#include "view/PlotDataPrep.h"

#include <algorithm>
#include <cmath>

void CPlotDataPrep::SweepBranch()
{
    if (s.m_bDataCurrentDensity) {
        DivideBlock(0, s.m_fDataElectrodeArea);
        if (s.m_bDataSecondChannel)
            DivideBlock(1, s.m_fDataElectrodeArea);
    }
    SetSegmentRangeOf(s, s.m_nDataSegmentFrom, s.m_nDataSegmentTo);
    SetRange(s.m_nFirstPoint, s.m_nLastPoint);
}

void CPlotDataPrep::TafelBranch()
{
    if (s.m_bDataCurrentDensity)
        DivideInPlace(0, s.m_fDataElectrodeArea);
    SetSegmentRangeOf(s, s.m_nDataSegmentFrom, s.m_nDataSegmentTo);
    SetRange(s.m_nFirstPoint, s.m_nLastPoint);
    ApplyMode();
}

void CPlotDataPrep::ChronoampBranch()
{
    if (s.m_bDataCurrentDensity) {
        DivideBlock(0, s.m_fDataElectrodeArea);
        if (s.m_bDataSecondChannel)
            DivideBlock(1, s.m_fDataElectrodeArea);
    }
    ApplyMode();
    if (s.m_nDataPlotMode == 0 && s.m_bDataSecondChannel)
        ChannelChoice();
}

void CPlotDataPrep::ChronocoulBranch()
{
    if (s.m_bDataCurrentDensity)
        DivideBlock(0, s.m_fDataElectrodeArea);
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
            for (int j = 0; j < n; ++j)
                PutY(j, WY(b3 + j));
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
    if (s.m_bDataCurrentDensity)
        DivideRangeInPlace(s.m_fElectrodeArea);
}

void CPlotDataPrep::DpaBranch()
{
    if (!s.m_bDpaPulseCurrents)
        return;
    if (s.m_bDataSecondChannel)
        ChannelChoice();
    else
        ApplyMode();
    if (s.m_bDataCurrentDensity)
        DivideRangeInPlace(s.m_fElectrodeArea);
}

void CPlotDataPrep::TpaBranch()
{
    if (!s.m_bDataSecondChannel)
        return;
    ChannelChoice();
    if (s.m_bDataCurrentDensity)
        DivideRangeFromWorking(s.m_fElectrodeArea);
}

void CPlotDataPrep::DdpaBranch()
{
    if (!s.m_bDdpaPulseCurrents) {
        ChannelChoice();
        if (s.m_bDataCurrentDensity)
            DivideRangeFromWorking(s.m_fElectrodeArea);
        return;
    }
    ApplyMode();
    if (s.m_bDataCurrentDensity)
        DivideRangeInPlace(s.m_fElectrodeArea);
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
                if (which == 1 || (which == 2 && !sweep))
                    px = t + x;
                else if (which == 2)
                    px = std::fabs(x - s.m_afDataSweepStartE[sg / 2]) / s.m_afDataSweepRate[sg / 2] + t;
                PutX(p, px);
                PutY(p, y);
                ++p;
            }
            if (which != 0 && p > 0)
                t = OX(p - 1);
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
            const double px = sweep ? std::fabs(x - s.m_afDataSweepStartE[sg / 2]) / s.m_afDataSweepRate[sg / 2] + t
                                    : t + x;
            PutX(i, px);
            PutX(n + i, px);
        }
        if (end > start)
            t = OX(end - 1);
        start = end;
    }
}

void CPlotDataPrep::SsfBranch()
{
    if (s.m_bDataCurrentDensity)
        DivideInPlace(0, s.m_fDataElectrodeArea);
    if (!s.m_bSecondChannel) {
        ApplyMode();
    } else {
        SsfTimeAxisInPlace();
        ChannelChoice();
    }
    if (s.m_nPlotData2 == 1) {
        for (long long i = std::max(0, first); i < last; ++i)
            PutX(n + i, OX(i));
        SetRange((long long)first + n, (long long)last + n);
    }
}

void CPlotDataPrep::SstepBranch()
{
    ApplyMode();
    if (s.m_bDataCurrentDensity)
        DivideRangeFromWorking(s.m_fElectrodeArea);
}
