// The time base of the clock-paced procedures: planning (rounding, reading count, sample
// mode), reading by width, the acquisition clock, points with in-place halving, and the live
// time axis. Float members are computed in double and rounded where they are stored.
#include "run/timebase/TimeBase.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/ReadingEnd.h"

#include <algorithm>
#include <cmath>

namespace timebase {

namespace {

// Most conversions a 40-bit sum may hold.
constexpr double kMaxSummed = 16777216.0;
// Readings the conversions of the averaged word leave free (s).
constexpr double kAveragedWordGap = 4e-6;

} // namespace

// Bands in seconds with the step for each. An interval of 0.01 s or more matches no row and is
// left as entered.
const RoundingRow kSingleChannelRows[4] = {
    {-1e30, 1e-5, 1e-6f}, {1e-5, 1e-4, 5e-6f}, {1e-4, 0.001, 5e-5f}, {0.001, 0.01, 1e-4f}};

// Rounds up to a multiple of the band's step: 23 us lies in the 5 us band, 4.6 steps become 5,
// giving 25 us. A result landing on a band's upper edge may be taken up by the next row, where it
// is already a whole number of steps.
float RoundInterval(float x, const RoundingRow* rows, int count)
{
    for (int r = 0; r < count; ++r) {
        const RoundingRow& row = rows[r];
        if (!(double(x) >= row.from && double(x) < row.below)) continue;
        const float q = static_cast<float>(double(x) / double(row.step));
        int32_t k = vnk::TruncUnchecked(double(q) + 1e-6);
        // An excess of up to a thousandth of a step counts as rounding noise and does not cost a
        // further step.
        if (double(q) - k > 0.001) ++k;
        x = static_cast<float>(double(k) * double(row.step));
    }
    return x;
}

uint32_t ReadingCount(float runTime, float interval)
{
    // The 0.01 rescues quotients just short of a whole number: 1 s at 0.1f gives 9.9999999, which
    // must count as 10.
    const double n = double(runTime) / double(interval) + 0.01;
    // Saturates, because converting an out-of-range double to uint32_t is undefined.
    return n >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(n);
}

// Keeps the run time and gives up resolution: 10 s at 2 us is 5000000 readings, so a limit of
// 1000000 takes three doublings, to 16 us and 625000.
uint32_t FitReadingCount(float runTime, float& interval, uint32_t maxReadings)
{
    uint32_t n = ReadingCount(runTime, interval);
    while (n > maxReadings) {
        interval = static_cast<float>(2.0 * interval);
        n = ReadingCount(runTime, interval);
    }
    return n;
}

// May lengthen m_fSampleInterval, so the timer and the sample mode have to be set after it.
void FitReadingCount(CRunEngine& e, uint32_t maxReadings)
{
    float x = e.m_fSampleInterval;
    e.m_dwPointCount = FitReadingCount(e.m_fRunTime, x, maxReadings);
    e.m_fSampleInterval = x;
}

// Summing over whole mains periods cancels line hum. At 50 Hz, 0.05 s is 2.5 periods and becomes
// 0.04 s; a window of one period or less comes back uncut. Any lineHz other than 50 is taken as
// 60.
double WholeLinePeriods(double T, int lineHz)
{
    const double P = lineHz == 50 ? 0.02 : 0.0166667;
    double q = T / P;
    if (q > 1) q = std::trunc(q);
    return q * P;
}

// Splits the count into two 16-bit words: 100000 becomes 1 and 34464. Here m_wAverageExp is the
// high word, whereas SetAverageCount stores a power of two's exponent in it.
void SetSumWords(CRunEngine& e, double count)
{
    const int32_t c = vnk::TruncUnchecked(count);
    e.m_wAverageExp = c >> 16;
    e.m_wAverageCount = c & 0xFFFF;
    // Rebuilt from the truncated words, so that ReadValue divides by the count actually requested.
    e.m_fSumCount = static_cast<float>(double(e.m_wAverageExp) * 65536.0 + e.m_wAverageCount);
}

// The 40-bit sum is not decided here: ChooseSampleMode moves up to it once the conversion count is
// known.
int SampleModeOf(float interval, float minPointTime)
{
    const double x = interval;
    if (x < 8e-6) return kAcqWord;
    if (x < minPointTime) return kAcqAveraged;
    if (x < 0.01) return kAcqAveragedLong;
    return kAcqSum32;
}

void ChooseSampleMode(CRunEngine& e)
{
    const double x = e.m_fSampleInterval;
    const double dead = e.m_fMinSampleInterval, conv = e.m_fAdcConvTime;
    const int mode = SampleModeOf(e.m_fSampleInterval, e.m_fMinPointTime);
    if (mode == kAcqWord) {
        e.m_wAcqMode = kAcqWord;
    } else if (mode == kAcqAveraged) {
        e.m_wAcqMode = kAcqAveraged;
        e.SetAverageCount(static_cast<float>(x - kAveragedWordGap));
    } else if (mode == kAcqAveragedLong) {
        e.m_wAcqMode = kAcqAveragedLong;
        e.SetAverageCount(static_cast<float>((x - 2 * dead) / 2));
    } else {
        e.m_wAcqMode = kAcqSum32;
        // The dead times come off before the cut to whole line periods; the other way round, the
        // window would no longer be a whole number of them.
        double c = WholeLinePeriods(x - 4 * dead, e.m_nLineFrequency) / conv;
        if (c > 65536) {
            e.m_wAcqMode = kAcqSum40;
            // Recounted with one more dead time. The mode stays at 40 bits even if this brings the
            // count back to 65536 or less.
            c = std::min(WholeLinePeriods(x - 5 * dead, e.m_nLineFrequency) / conv, kMaxSummed);
        }
        SetSumWords(e, c);
    }
}

bool IsFast(const CRunEngine& e, float interval) { return interval < e.m_fMinPointTime; }

// Leaves the engine untouched and returns the plan, so it can be worked out without starting a
// run.
SingleChannelReadings PlanSingleChannelReadings(const CRunEngine& e, float entered,
                                                float minPointTime)
{
    SingleChannelReadings r;
    r.interval = RoundInterval(std::max(1e-6f, entered), kSingleChannelRows, 4);
    r.count = ReadingCount(e.m_fRunTime, r.interval);
    if (r.interval < minPointTime)
        r.count = FitReadingCount(e.m_fRunTime, r.interval, uint32_t(e.m_nInstrumentMemory));
    // Judged after the fitting, since a doubled interval may have crossed minPointTime: with a
    // limit of 50 us, 40 us is fast but 80 us is not.
    r.fast = SampleModeOf(r.interval, minPointTime) <= kAcqAveraged;
    return r;
}

// A fast run is bounded by its count, a paced one by time, so for the latter only the first
// reading is tested, by the same rule as in Clock::Next.
uint64_t FirstPassReadings(const CRunEngine& e, const SingleChannelReadings& r)
{
    if (r.fast) return r.count;
    return PastRunTime(ReadingTime(1, r.interval), e.m_fRunTime, r.interval) ? 0 : 1;
}

void PlanSingleChannel(CRunEngine& e)
{
    const SingleChannelReadings r =
        PlanSingleChannelReadings(e, e.m_fSampleIntervalParam, e.m_fMinPointTime);
    // Stored first, because ChooseSampleMode reads the interval from the engine.
    e.m_fSampleInterval = r.interval;
    e.m_dwPointCount = r.count;
    e.SetSampleTimer(e.m_fSampleInterval);
    ChooseSampleMode(e);
}

// The axis opens at 500 intervals, 50 s for 0.1 s, unless the run is shorter or the mode is one of
// the two fast ones, which show the whole run.
float InitialTimeAxis(const CRunEngine& e)
{
    const double five = 500.0 * e.m_fSampleInterval;
    if (five > e.m_fRunTime || e.m_wAcqMode == kAcqWord || e.m_wAcqMode == kAcqAveraged)
        return e.m_fRunTime;
    return static_cast<float>(five);
}

Width SingleChannelWidth(int sampleMode)
{
    return sampleMode == 4 ? Width::Sum32 : sampleMode == 5 ? Width::Sum40 : Width::Word;
}

// Sums are divided down to the mean, so every width yields the scale of a single word and
// engine::Volts serves them all. Callers must check m_bStopped and m_bReadTimedOut before using
// the result.
float ReadValue(CRunEngine& e, CRunEngine::DC* dc, Width w)
{
    switch (w) {
    case Width::Word: return e.ReadWord(dc);
    case Width::Sum24: return static_cast<float>(e.ReadUInt24(dc) / double(e.m_fSumCount));
    case Width::Sum32: return static_cast<float>(e.ReadSum32(dc) / double(e.m_fSumCount));
    case Width::Sum40: return static_cast<float>(e.ReadSum40(dc) / double(e.m_fSumCount));
    }
    return 0;
}

// ---- Clock ----

Clock::Clock(CRunEngine& e) : m_e(e), m_dt(e.m_fSampleInterval) { Restart(); }

// Puts back the interval that PointStore::Commit may have doubled. m_readings is kept: after Zero
// Time a fast run still ends at its planned count, while a paced run gets its full run time again.
void Clock::Restart()
{
    m_t = 0;
    m_sinceRestart = 0;
    m_e.m_fSampleInterval = m_dt;
    m_e.m_fCharge = 0;
    m_e.m_dwStartTick = vnk::GetTickCount();
}

// Half an interval of tolerance keeps rounding from losing the last reading: for 1 s at 0.1 s, t =
// 1.0 passes and 1.1 ends the run.
bool PastRunTime(double t, float runTime, float dt) { return t > double(runTime) + dt / 2.0; }

bool Clock::Next(CRunEngine::DC* dc, bool fast)
{
    // From the count, not summed: a sum in single precision drifts as t grows.
    m_t = ReadingTime(++m_sinceRestart, m_dt);
    if (fast) {
        if (m_readings >= m_e.m_dwPointCount) return false;
    } else {
        if (m_e.PollRunControl(dc)) return false;
        if (PastRunTime(m_t, m_e.m_fRunTime, m_dt)) {
            SendAbortTwice(m_e);
            return false;
        }
    }
    ++m_readings;
    return true;
}

void SendAbortTwice(CRunEngine& e)
{
    e.m_link.WriteAbort();
    e.Wait(e.m_nEscSpacingMs);
    e.m_link.WriteAbort();
    e.Wait(100);
}

// ---- Points ----

namespace {

// Two series share m_pfY, the second starting at L / 2, so each holds at most half: with L = 1000,
// its point 3 is m_pfY[503]. RunITDual relies on this offset.
CPointSeries SeriesOfBuffer(CRunEngine& e, int series, int perPoint)
{
    const int L = e.m_nDataLength;
    const int64_t offsets[2] = {0, L / 2};
    return series == 2 ? CPointSeries(e.m_pfX, e.m_pfY, L / 2, offsets, 2, perPoint)
                       : CPointSeries(e.m_pfX, e.m_pfY, L, perPoint);
}

} // namespace

PointStore::PointStore(CRunEngine& e, int series, int perPoint)
    : m_e(e), m_series(SeriesOfBuffer(e, series, perPoint))
{
    Restart();
}

void PointStore::Restart()
{
    m_series.Restart();
    m_e.m_nPoints = 0;
}

// True means a point is complete at Index(); the caller may inspect it there, then calls Commit to
// have it counted in m_nPoints.
bool PointStore::Add(double t, float y1, float y2)
{
    const float values[2] = {y1, y2};
    return m_series.Add(t, values);
}

void PointStore::Commit()
{
    // After a halving the stored points lie twice as far apart. RunOCPT computes its final times
    // from this member, while the clock goes on with its own m_dt.
    if (m_series.Commit()) m_e.m_fSampleInterval = static_cast<float>(2.0 * m_e.m_fSampleInterval);
    m_e.m_nPoints = m_series.Points();
}

// ---- Pre-run ----

bool RunPreStart(CRunEngine& e, CRunEngine::DC* dc)
{
    e.KnockDrops();
    e.CellOn();
    // Evaluated left to right, so a stop in preconditioning skips the quiet time. On false the
    // caller must not send the start command.
    if (e.RunPreconditioning(dc) || e.RunQuietTime(dc) || !e.m_bLinkOk) return false;
    if (e.m_bRdeDuringRun) e.RdeOn();
    else e.RdeOff();
    return true;
}

// ---- Display ----

void PlotInPanel(CRunEngine& e, CRunEngine::DC* dc, PanelPens& pens, int column, int panel, float x,
                 float y)
{
    // Slots 0 to 2 belong to column 1 and 3 to 5 to column 2: column 2, panel 3 is slot 5. Panel
    // 0, the undivided half, shares the slot of panel 1.
    const int k = (column == 2 ? 3 : 0) + std::max(panel, 1) - 1;
    if (panel > 0) e.SelectPanel(dc, column, panel);
    else if (column == 2) e.SetRightPlotArea(dc);
    else e.SetLeftPlotArea(dc);
    // The graph has a single pen, so each trace's state and position are restored here and saved
    // after plotting; otherwise lines would run from one panel to the next.
    e.m_graph.m_bPenUp = pens.penUp[k];
    if (dc && !pens.penUp[k]) dc->MoveTo(pens.x[k], pens.y[k]);
    // Only the undivided halves adapt their range; stacked panels keep the one from
    // SetPanelRanges.
    if (panel == 0 && column == 2) e.CheckY2Range(dc, y);
    else if (panel == 0) e.CheckYRange(dc, y);
    e.PlotLivePoint(dc, x, y);
    pens.penUp[k] = e.m_graph.m_bPenUp;
    if (dc) {
        const vnk::POINT p = dc->GetCurrentPosition();
        pens.x[k] = p.x;
        pens.y[k] = p.y;
    }
}

// True only when a Zero Time request was served: the background has then been painted over, and
// the caller must lay out the axes again.
bool ServeTimeRequests(CRunEngine& e, CRunEngine::DC* dc, Clock& clock, PointStore& points,
                       PanelPens& pens, float t)
{
    // The halves grow with the axis.
    if (engine::EndOfReading(e, dc, engine::kClockPacedHalves, t, clock.Dt())) pens = {};
    if (!g_bZeroTimeRequest) return false;
    g_bZeroTimeRequest = 0;
    clock.Restart();
    points.Restart();
    e.SetFullView(dc);
    e.m_graph.SetAxisTitles();
    if (dc) e.m_graph.PaintBackground(*dc);
    pens = {};
    e.m_graph.m_bPenUp = 1;
    return true;
}

// Fills up to three symmetric ranges from index first: S = 1e-5 gives 1e-4, 1e-5 and 1e-6.
void SetPanelRanges(CRunEngine& e, int first, float S, int panels)
{
    const double scale[3] = {10.0, 1.0, 0.1};
    for (int p = 0; p < std::min(panels, 3); ++p) {
        e.m_fPanelYMax[first + p] = static_cast<float>(S * scale[p]);
        e.m_fPanelYMin[first + p] = -e.m_fPanelYMax[first + p];
    }
}

} // namespace timebase

// Takes the largest power of two of conversions that fits the time, from 1 up to 32768: 20 us at 1
// us each gives 16, exponent 4. A window too short for one conversion still yields 1.
void CRunEngine::SetAverageCount(float seconds)
{
    const double limit = double(seconds) / m_fAdcConvTime + 0.0001;
    int32_t word = 1, k = 0;
    while (k < 15 && 2.0 * word <= limit) {
        word *= 2;
        ++k;
    }
    m_wAverageCount = word;
    m_wAverageExp = k;
}
