// Chronopotentiometry: a cathodic and an anodic current alternate for a number of
// segments; the instrument switches them at the potential limits or after the segment
// times and may hold the potential at a limit between segments, reporting the current.
// One code byte per reading says which phase the reading belongs to. RunCP records the
// potential (and the hold currents in the buffers' upper half); RunCPDual records the
// potential with the auxiliary voltage or the current of the second input.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/LiveDisplay.h"
#include "run/current/CpPlan.h"
#include "run/current/CurrentControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The interval doubled until the segment and hold counts fit the start block's words (the
// instrument would keep only their low 16 bits), the counts into the start block, the
// expected switching time; the expected hold time (0 without holds).
double PlanSegments(CRunEngine& e, bool holds)
{
    const cpplan::Plan plan = cpplan::PlanReadings(e.m_fSampleIntervalParam, e.m_fStepTime, holds);
    e.m_fSampleInterval = plan.interval;
    e.m_wAcqParam5 = e.m_nSwitchPolarity;
    uint32_t nc = plan.cathodic, na = plan.anodic;
    const uint32_t nh = plan.highHold, nl = plan.lowHold;
    nc = std::max<uint32_t>(nc, 1);
    na = std::max<uint32_t>(na, 1);
    e.m_wAcqParam1 = int32_t(nh); // word 14: readings of a hold at High E
    e.m_wAcqParam2 = int32_t(nl); // word 15: at Low E
    e.m_wAcqParam3 = int32_t(nc); // word 18: of a cathodic segment
    e.m_wAcqParam4 = int32_t(na); // word 19: of an anodic segment
    const int segments = cpplan::SegmentCount(e.m_fCycles);
    bool cathodic = e.m_fInitPN == 0;
    double switching = 0, hold = 0;
    for (int s = 0; s < segments; ++s) {
        switching += cathodic ? nc : na;
        hold += cathodic ? nh : nl;
        cathodic = !cathodic;
    }
    e.m_fRunTotal = static_cast<float>(switching * e.m_fSampleInterval);
    return hold * e.m_fSampleInterval;
}

// The two currents as control-voltage words, their range codes in words 30 and 31;
// in the word modes both use the larger current's range. m_wSensitivity ends with the
// anodic current's code (command 40).
void SetCurrentWords(CRunEngine& e, bool oneRange)
{
    e.m_wAcqOption[3] = e.m_bFourElectrode ? 1 : 0;
    const float vc = e.SelectCurrentRange(e.m_fCathodicCurrent);
    const int cc = e.m_wSensitivity;
    const float va = e.SelectCurrentRange(-e.m_fAnodicCurrent);
    const int ca = e.m_wSensitivity;
    e.m_wLevel[0] = int32_t(e.PotentialToDacWord(vc));
    e.m_wLevel[1] = int32_t(e.PotentialToDacWord(va));
    e.m_wAcqOption[1] = cc;
    e.m_wAcqOption[2] = ca;
    if (!oneRange) return;
    if (std::fabs(e.m_fCathodicCurrent) <= std::fabs(e.m_fAnodicCurrent)) {
        e.m_wLevel[0] =
            int32_t(e.PotentialToDacWord(static_cast<float>(vc * std::pow(10.0, ca - cc))));
        e.m_wAcqOption[1] = ca;
    } else {
        e.m_wLevel[1] =
            int32_t(e.PotentialToDacWord(static_cast<float>(va * std::pow(10.0, cc - ca))));
        e.m_wAcqOption[2] = cc;
    }
}

// Filters, quiet time, range, rotation, timer and the start command.
void Start(CRunEngine& e, CRunEngine::DC* dc)
{
    e.SetFilters(e.m_nPotentialFilter, e.m_nIEFilter, e.m_nSignalFilter);
    e.RunQuietTime(dc);
    e.SendCommand(kCmdSensitivityWord);
    if (e.m_bRdeDuringRun) e.RdeOn();
    else e.RdeOff();
    galv::StartReadings(e, dc, e.m_fSampleInterval, kCmdStartChronopot);
    e.m_dwStartTick = vnk::GetTickCount();
}

// The segment number follows the switching codes: a change between 0 and 1 starts the
// next segment; the hold codes 2 and 3 leave it.
struct SegmentCounter {
    int last = 0;
    long segment = 0;
    void See(int code)
    {
        if ((code == 0 || code == 1) && code != last) {
            ++segment;
            last = code;
        }
    }
};

void Status(CRunEngine& e, CRunEngine::DC* dc, const char* fmt, long segment, double t, double v)
{
    std::snprintf(e.m_szStatus, sizeof e.m_szStatus, fmt, segment + 1, t, v);
    e.StatusLine(dc, e.m_nStatusY, e.m_szStatus);
}

// A reading at t of one half of a run with holds: plot 1 (left, plot mode 0) the potentials
// from the buffers' start, plot 2 (right, plot mode 12) the hold currents from their middle.
// Past the half's time axis, the half alone is drawn again on a doubled axis with its points;
// the reading is averaged into the half's points, and a completed point is plotted there.
// Returns the half's stored points.
int HalfReading(CRunEngine& e, CRunEngine::DC* dc, int plot, galv::PointAverager& points,
                galv::Pen& pen, float t, float y)
{
    const bool left = plot == 1;
    auto enter = [&] {
        if (left) e.SetLeftPlotArea(dc);
        else e.SetRightPlotArea(dc);
        e.m_graph.m_nPlotMode = left ? 0 : 12;
    };
    const float xMax = left ? e.m_fPlot1XMax : e.m_fPlot2XMax;
    if (t > xMax) {
        enter();
        e.m_graph.m_fXMax = xMax;
        const engine::StoredPoints stored = {left ? 0 : e.m_nDataLength / 2,
                                             left ? e.m_nPoints : e.m_nAuxPoints};
        engine::GrowTimeAxis(e, dc, {engine::AxisGrowth::Replot, plot, false}, t, 0, stored);
    }
    if (points.Add(t, y)) {
        const int k = points.Last();
        e.SetFullView(dc);
        enter();
        if (left) e.CheckYRange(dc, e.m_pfY[k]);
        else e.CheckY2Range(dc, e.m_pfY[k]);
        pen.Plot(e, dc, t, e.m_pfY[k]);
        points.Commit();
    }
    return points.Stored();
}

// The X values as multiples of the final interval; the second series (count points from
// the buffers' middle, times at interval2, or the first series' times when interval2 is
// 0) moved directly behind the first.
void ArrangeSeries(CRunEngine& e, int count, float interval2)
{
    const int n = e.m_nPoints, h = e.m_nDataLength / 2;
    galv::SpaceTimes(e);
    for (int j = 0; j < count && n + j < e.m_nDataLength; ++j) {
        e.m_pfX[n + j] =
            interval2 > 0 ? static_cast<float>((j + 1) * double(interval2)) : e.m_pfX[j];
        e.m_pfY[n + j] = e.m_pfY[h + j];
    }
}

} // namespace

void CRunEngine::RunCP(DC* dc)
{
    const double H = PlanSegments(*this, true);
    const bool holds = H > 0;
    const float interval = m_fSampleInterval;

    // Sample mode.
    int mode;
    if (interval < galv::StreamThreshold(*this)) {
        mode = 1;
        SetAverageCount(static_cast<float>(double(interval) - 2e-6));
        m_fSumCount = 1;
    } else {
        mode = galv::SummedMode(*this, interval);
        m_fSumCount = static_cast<float>(m_wAverageCount);
    }
    m_wAcqMode = mode;

    // The live display, one potential plot, or two with the hold currents.
    const double thousand = 1000.0 * interval;
    const float x0 = static_cast<float>(
        m_nSwitchPolarity == 0 ? thousand : std::min<double>(m_fRunTotal, thousand));
    m_bCurrentRecording = holds ? 1 : 0;
    m_nAuxPoints = 0;
    CGraph& g = m_graph;
    auto potentialPlot = [&] {
        g.m_nPlotMode = 0;
        g.SetAxisTitles();
        galv::DrawPlot(*this, dc, 1, x0, m_fLowE, m_fHighE);
    };
    m_fYRange = std::max(std::fabs(m_fHighE), std::fabs(m_fLowE));
    if (!holds) {
        potentialPlot();
    } else {
        SetLeftPlotArea(dc);
        potentialPlot();
        SetRightPlotArea(dc);
        const float m = std::max(std::fabs(m_fCathodicCurrent), std::fabs(m_fAnodicCurrent));
        m_fYRange2 = m;
        g.m_nPlotMode = 12;
        g.SetAxisTitles();
        galv::DrawPlot(*this, dc, 2, static_cast<float>(std::min(H, thousand)), -m, m);
        SetFullView(dc);
    }

    // Pre-run.
    KnockDrops();
    if (!galv::Precondition(*this, dc)) return;
    SendCommand(kCmdChannelPotential);
    SetPotentials(0, 0);

    // Currents, hold potentials, potential gain, limits.
    SetCurrentWords(*this, mode < 3);
    if (holds) {
        auto word = [&](float e) {
            return vnk::TruncUnchecked(double(e) * 32767 / 10 / m_fDacGainCal + 32768 + 0.1);
        };
        m_wScanDac = word(m_fHighE);
        m_wBiasDacHigh = word(m_fLowE);
    }
    const int gain = galv::SetPotentialGain(*this, !holds);

    // Start.
    Start(*this, dc);
    m_fSampleInterval2 = interval;
    m_nPhaseCode = vnk::TruncUnchecked(m_fInitPN);
    m_nPoints = 0;
    const int L = m_nDataLength;
    galv::PointAverager first(*this, 0, holds ? L / 2 : L, &m_fSampleInterval);
    galv::PointAverager second(*this, L / 2, L / 2, &m_fSampleInterval2);
    SegmentCounter seg;
    seg.last = m_nPhaseCode;
    galv::Pen pen1, pen2;
    const float dt = interval;
    long r1 = 0, r2 = 0;
    const int bytes = mode == 1 ? 2 : mode;

    // One record per reading until the instrument's end code or Stop.
    for (;;) {
        int code;
        if (!galv::ReadCode(*this, dc, mode == 1, code)) break;
        const float value = galv::ReadReading(*this, dc, bytes, mode != 1);
        if (m_bStopped) break;
        seg.See(code);
        m_nPhaseCode = code;
        if (code == 2) m_fCurrentScale = SensitivityToScale(m_wAcqOption[2]);
        if (code == 3) m_fCurrentScale = SensitivityToScale(m_wAcqOption[1]);
        SetFullView(dc);
        const bool potential = code == 0 || code == 1;
        if (!potential && !(holds && (code == 2 || code == 3))) continue; // no series for it
        float t, y;
        if (potential) {
            t = static_cast<float>(++r1 * double(dt));
            y = galv::Potential(*this, value, m_fSumCount, gain);
            WriteLogField(&t);
            WriteLogField(&y);
            Status(*this, dc, "Seg = %ld  t = %+.2fs  E = %+.4f              ", seg.segment, t, y);
        } else {
            t = static_cast<float>(++r2 * double(dt));
            const double v = -galv::Potential(*this, value, m_fSumCount, 1);
            double i = -v * m_fCurrentScale;
            if (!m_bCathodicPositive) i = -i;
            y = static_cast<float>(i);
            // A hold reading goes to the retrieve file with its time negated: the potentials'
            // times are all positive, so the reader tells the two series apart.
            const float holdTime = -t;
            WriteLogField(&holdTime);
            WriteLogField(&y);
            Status(*this, dc, "Seg = %ld  t = %+.2fs  i = %+.3eA             ", seg.segment, t, y);
        }

        if (!holds) {
            galv::EndOfReading(*this, dc, galv::kSegmentEnd, pen1, &first, t, y);
        } else if (potential) {
            m_nPoints = HalfReading(*this, dc, 1, first, pen1, t, y);
        } else {
            m_nAuxPoints = HalfReading(*this, dc, 2, second, pen2, t, y);
        }
        if (engine::Repaint(*this, dc)) pen1.up = pen2.up = 1;
        LiveTick();
    }

    // End.
    galv::EndReadings(*this);
    ArrangeSeries(*this, m_nAuxPoints, m_fSampleInterval2);
}

void CRunEngine::RunCPDual(DC* dc)
{
    // The interval and the segment counts, without holds.
    PlanSegments(*this, false);
    const float interval = m_fSampleInterval;
    const bool current = m_bAuxCurrentControl != 0;

    // Two readings per record, each from half the interval.
    const double half = interval / 2.0;
    int mode;
    if (galv::StreamThreshold(*this) <= half) {
        if (interval >= 0.006) {
            mode = 14;
            m_wAverageCount = vnk::TruncUnchecked(
                std::min((half - 4 * galv::PointDeadTime(*this)) / m_fAdcConvTime, 65535.0));
        } else {
            mode = 13;
            m_wAverageCount = 255;
        }
        m_fSumCount = static_cast<float>(m_wAverageCount);
    } else {
        mode = 11;
        SetAverageCount(static_cast<float>(half - 2e-6));
        m_fSumCount = 1;
    }
    if (current) mode += 5;
    m_wAcqMode = mode;
    const bool words = mode == 11 || mode == 16;

    // The potential on the left, the second input on the right.
    const double thousand = 1000.0 * interval;
    const float x0 = static_cast<float>(
        m_nSwitchPolarity == 0 ? thousand : std::min<double>(m_fRunTotal, thousand));
    CGraph& g = m_graph;
    const int plotMode = g.m_nPlotMode;
    auto leftTitles = [&] {
        g.m_bAuxVoltage = 0, g.m_bSecondElectrode = 0, g.m_nPlotMode = plotMode;
    };
    auto rightTitles = [&] {
        g.m_bAuxVoltage = 1, g.m_bSecondElectrode = current ? 1 : 0, g.m_nPlotMode = 11;
    };
    SetLeftPlotArea(dc);
    leftTitles();
    g.SetAxisTitles();
    galv::DrawPlot(*this, dc, 1, x0, m_fLowE, m_fHighE);
    m_fYRange = std::max(std::fabs(m_fHighE), std::fabs(m_fLowE));
    SetRightPlotArea(dc);
    rightTitles();
    float lo = -1e-5f, hi = 1e-5f;
    if (current) {
        const double c = m_fCathodicCurrent * 1.1, a = m_fAnodicCurrent * 1.1;
        lo = static_cast<float>(m_bCathodicPositive ? -a : -c);
        hi = static_cast<float>(m_bCathodicPositive ? c : a);
        if (lo > hi) std::swap(lo, hi);
        if (lo == hi) lo = -1e-5f, hi = 1e-5f;
    }
    m_fYRange2 = std::max(std::fabs(lo), std::fabs(hi));
    g.SetAxisTitles();
    galv::DrawPlot(*this, dc, 2, x0, lo, hi);
    SetFullView(dc);

    // Pre-run, without command 48.
    KnockDrops();
    if (!galv::Precondition(*this, dc)) return;
    SetPotentials(0, 0);

    // Currents, no potential gain, limits.
    SetCurrentWords(*this, words || mode == 12 || mode == 17);
    m_wGainSwitch[0] = m_wGainSwitch[1] = m_wGainSwitch[2] = 0;
    SendCmd8(0, 0, 0);
    galv::SetLimitWords(*this, 1);

    // Start.
    Start(*this, dc);
    m_nPhaseCode = vnk::TruncUnchecked(m_fInitPN);
    m_nPoints = 0;
    const int L = m_nDataLength;
    galv::PointAverager points(*this, 0, L / 2, &m_fSampleInterval, true);
    SegmentCounter seg;
    seg.last = m_nPhaseCode;
    galv::Pen pen1, pen2;
    const int bytes = words ? 2 : (mode == 13 || mode == 18) ? 3 : 4;
    const char* fmt = current ? "Seg = %ld  t = %+.2fs  E = %+.4fV  i = %+.4eA "
                              : "Seg = %ld  t = %+.2fs  E = %+.4fV  V = %+.4fV ";
    long r = 0;

    // Records of the potential and the second input.
    for (;;) {
        int code;
        if (!galv::ReadCode(*this, dc, words, code)) break;
        const float w1 = galv::ReadReading(*this, dc, bytes, false);
        const float w2 = m_bStopped ? 0.0f : galv::ReadReading(*this, dc, bytes, false);
        if (m_bStopped) break;
        seg.See(code);
        m_nPhaseCode = code;
        SetFullView(dc);
        float t = static_cast<float>(++r * double(interval));
        float E = galv::Potential(*this, w1, m_fSumCount, 1);
        float V = galv::SecondVolts(*this, w2, m_fSumCount);
        WriteLogField(&t);
        WriteLogField(&E);
        WriteLogField(&V);
        std::snprintf(m_szStatus, sizeof m_szStatus, fmt, seg.segment + 1, double(t), double(E),
                      double(V));
        StatusLine(dc, m_nStatusY, m_szStatus);
        if (t > m_fPlot1XMax) {
            SetLeftPlotArea(dc);
            leftTitles();
            engine::GrowTimeAxis(*this, dc, engine::kCurrentControlled, t, 0, {0, m_nPoints});
            SetRightPlotArea(dc);
            rightTitles();
            engine::GrowTimeAxis(*this, dc, engine::kCurrentControlledRight, t, 0,
                                 {0, m_nPoints, L / 2});
            pen1.up = pen2.up = 1;
        }
        if (points.Add(t, E, V)) {
            const int k = points.Last();
            SetLeftPlotArea(dc);
            leftTitles();
            CheckYRange(dc, m_pfY[k]);
            pen1.Plot(*this, dc, t, m_pfY[k]);
            SetRightPlotArea(dc);
            rightTitles();
            CheckY2Range(dc, V);
            pen2.Plot(*this, dc, t, V);
            SetFullView(dc);
            points.Commit();
            m_nPoints = points.Stored();
        }
        if (engine::Repaint(*this, dc)) pen1.up = pen2.up = 1;
        LiveTick();
    }

    // End.
    galv::EndReadings(*this);
    SleepMs(3);
    SendCommand(kCmdChannelCurrent);
    ArrangeSeries(*this, m_nPoints, 0);
}
