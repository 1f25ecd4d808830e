#include "run/current/CurrentControl.h"

#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/timebase/TimeBase.h"

#include <algorithm>
#include <cmath>

float CRunEngine::SelectCurrentRange(float current)
{
    // Upper bounds of the ranges 10^-9 .. 10^-1 A/V; a current equal to a bound belongs to
    // the range below it. The top range changes at 0.2 A, not 0.325 A.
    static const double kBound[9] = {3.25e-9, 3.25e-8, 3.25e-7, 3.25e-6, 3.25e-5,
                                     3.25e-4, 0.00325, 0.0325,  0.2};
    const double a = std::fabs(current);
    for (int k = 0; k < 9; ++k) {
        if (a <= kBound[k]) {
            m_wSensitivity = 9 - k;
            return static_cast<float>(double(current) * std::pow(10.0, 9 - k));
        }
    }
    m_wSensitivity = 0;
    // The booster's top range carries 2 A per volt.
    return m_nAccessory == 3 ? static_cast<float>(double(current) / 2) : current;
}

namespace galv {

float StreamThreshold(const CRunEngine& e) { return e.m_fMinPointTime; }

float PointDeadTime(const CRunEngine& e) { return e.m_fMinSampleInterval; }

int SummedMode(CRunEngine& e, double interval)
{
    const double dead = PointDeadTime(e), conv = e.m_fAdcConvTime;
    const double c = (interval - 3 * dead) / conv;
    if (c < 256) {
        e.m_wAverageCount = vnk::TruncUnchecked(c);
        return 3;
    }
    e.m_wAverageCount = vnk::TruncUnchecked(std::min((interval - 4 * dead) / conv, 65535.0));
    return 4;
}

int SelectPotentialGain(CRunEngine& e)
{
    // Rows: from this bound of the larger limit up, the converter range (1 = 10 V, 0 =
    // 2.5 V) and the stages of words 2 and 3 of command 8.
    struct Row {
        double from;
        int range, b, c, gain;
    };
    static const Row kRows[] = {{2.48, 1, 0, 0, 1},
                                {0.98, 0, 0, 0, 1},
                                {0.248, 1, 0, 1, 10},
                                {0.098, 0, 0, 1, 10},
                                {-1, 1, 1, 1, 100}};
    const double s = std::max(std::fabs(double(e.m_fHighE)), std::fabs(double(e.m_fLowE)));
    for (const Row& r : kRows) {
        if (s >= r.from) {
            e.m_wGainSwitch[0] = 0;
            e.m_wGainSwitch[1] = r.b;
            e.m_wGainSwitch[2] = r.c;
            e.m_nAdcRange1 = r.range;
            return r.gain;
        }
    }
    return 1;
}

void SendPotentialGain(CRunEngine& e)
{
    e.SendCmd8(e.m_wGainSwitch[0], e.m_wGainSwitch[1], e.m_wGainSwitch[2]);
    e.SetAdcRanges(e.m_nAdcRange1, 1);
    e.SleepMs(5);
}

uint32_t LimitWord(const CRunEngine& e, float limit, int gain)
{
    const double a =
        std::clamp(-double(limit) * gain * e.m_fAdcGain1 + e.m_fAdcOffset1, -9.999, 9.999);
    const double w = (a * 32768 / e.m_fAdcRange1 + 32768) * e.m_fSumCount;
    return static_cast<uint32_t>(static_cast<int64_t>(w));
}

void SetLimitWords(CRunEngine& e, int gain)
{
    const uint32_t low = LimitWord(e, e.m_fLowE, gain), high = LimitWord(e, e.m_fHighE, gain);
    e.m_wAcqOption[4] = int32_t(low & 0xFFFF);
    e.m_wAcqOption[5] = int32_t(low >> 16);
    e.m_wAcqOption[6] = int32_t(high & 0xFFFF);
    e.m_wAcqOption[7] = int32_t(high >> 16);
}

float Potential(const CRunEngine& e, double value, double divisor, int gain)
{
    const double v =
        ((value / divisor - 32768) * e.m_fAdcRange1 / 32768 - e.m_fAdcOffset1) / e.m_fAdcGain1;
    return static_cast<float>(-v / gain);
}

float SecondVolts(const CRunEngine& e, double value, double divisor)
{
    return static_cast<float>(
        ((value / divisor - 32768) * e.m_fAdcRange2 / 32768 - e.m_fAdcOffset2) /
        -double(e.m_fAdcGain2));
}

bool Precondition(CRunEngine& e, CRunEngine::DC* dc)
{
    return engine::RunPreconditioningBeforeOwnControl(e, dc);
}

void AbortRun(CRunEngine& e) { timebase::SendAbortTwice(e); }

float ReadReading(CRunEngine& e, CRunEngine::DC* dc, int bytes, bool waitDisplay)
{
    float v = 0;
    switch (bytes) {
    case 3: v = e.ReadUInt24(dc); break;
    case 4: v = e.ReadSum32(dc); break;
    default: return e.ReadWord(dc);
    }
    if (waitDisplay) e.UpdateWaitDisplay(dc);
    return v;
}

int SetPotentialGain(CRunEngine& e, bool select)
{
    e.m_wGainSwitch[0] = e.m_wGainSwitch[1] = e.m_wGainSwitch[2] = 0;
    e.m_nAdcRange1 = 1;
    const int gain = select ? SelectPotentialGain(e) : 1;
    SendPotentialGain(e);
    SetLimitWords(e, gain);
    return gain;
}

void DrawPlot(CRunEngine& e, CRunEngine::DC* dc, int plot, float xMax, float yMin, float yMax)
{
    CGraph& g = e.m_graph;
    g.m_fXMin = 0;
    g.m_fXMax = xMax;
    g.m_fYMin = yMin;
    g.m_fYMax = yMax;
    if (dc) {
        g.DrawXAxis(*dc);
        g.DrawYAxis(*dc);
    }
    e.StorePlotRanges(plot);
}

void StartReadings(CRunEngine& e, CRunEngine::DC* dc, float interval, unsigned startCommand)
{
    e.SetSampleTimer(interval);
    e.SendCommand(startCommand);
    e.WaitForTriggerAfterStart(dc);
    engine::SetReadLimit(e, interval, 0);
}

bool ReadCode(CRunEngine& e, CRunEngine::DC* dc, bool filler, int& code)
{
    code = e.ReadByte(dc);
    if (!e.m_bStopped && filler) e.ReadByte(dc);
    return !e.m_bStopped && code != 99;
}

void EndReadings(CRunEngine& e)
{
    e.m_nReadLimitMs = 0;
    e.CellOff();
    e.SendCommand(kCmdPotentiostatMode);
}

void SpaceTimes(CRunEngine& e)
{
    for (int j = 0; j < e.m_nPoints; ++j)
        e.m_pfX[j] = static_cast<float>((j + 1) * double(e.m_fSampleInterval));
}

namespace {

CPointSeries RegionSeries(CRunEngine& e, int offset, int capacity, bool paired)
{
    const int64_t offsets[2] = {0, e.m_nDataLength / 2};
    CPointSeries series(e.m_pfX + offset, e.m_pfY + offset, capacity, offsets, paired ? 2 : 1);
    if (paired) series.SetHeld(1);
    return series;
}

} // namespace

PointAverager::PointAverager(CRunEngine& e, int offset, int capacity, float* interval, bool paired)
    : m_offset(offset), m_interval(interval), m_series(RegionSeries(e, offset, capacity, paired))
{
}

bool PointAverager::Add(float t, float value, float second)
{
    const float values[2] = {value, second};
    return m_series.Add(t, values);
}

void PointAverager::Commit()
{
    if (m_series.Commit() && m_interval) *m_interval = static_cast<float>(double(*m_interval) * 2);
}

void Pen::Plot(CRunEngine& e, CRunEngine::DC* dc, float px, float py)
{
    e.m_graph.m_bPenUp = up;
    if (dc && !up) dc->MoveTo(x, y);
    e.PlotLivePoint(dc, px, py);
    up = e.m_graph.m_bPenUp;
    if (dc) {
        const vnk::POINT p = dc->GetCurrentPosition();
        x = p.x;
        y = p.y;
    }
}

void EndOfReading(CRunEngine& e, CRunEngine::DC* dc, const ReadingEnd& rule, Pen& pen,
                  PointAverager* points, float t, float y, int stored)
{
    CGraph& g = e.m_graph;
    if (rule.status) e.StatusLine(dc, e.m_nStatusY, e.m_szStatus);
    if (rule.y == YRule::Tenths && (y > g.m_fYMax || y < g.m_fYMin)) {
        while (y > g.m_fYMax) g.m_fYMax = static_cast<float>(double(g.m_fYMax) + 0.1);
        while (y < g.m_fYMin) g.m_fYMin = static_cast<float>(double(g.m_fYMin) - 0.1);
        e.StorePlotRanges(1);
        e.RedrawRunPlot(dc);
        pen.up = 1;
    }
    if (engine::GrowTimeAxis(e, dc, rule.axis, t, 0, {0, e.m_nPoints})) pen.up = 1;
    if (rule.y == YRule::Check) e.CheckYRange(dc, y);
    pen.Plot(e, dc, t, y);
    if (!points) {
        e.m_nPoints = stored;
    } else if (points->Add(t, y)) {
        points->Commit();
        e.m_nPoints = points->Stored();
    }
    if (engine::Repaint(e, dc)) pen.up = 1;
}

} // namespace galv
