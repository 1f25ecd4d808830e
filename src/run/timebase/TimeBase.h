#pragma once
// The time base of the clock-paced procedures (i-t, open circuit potential - time, bulk
// electrolysis, pulse amperometry and the others that take one reading per sample interval):
// the entered interval rounded to what the sample timer can do, the reading count from the run
// time, how the instrument forms one reading (one conversion, an averaged word or a sum over
// whole line cycles), reading a value by its width, readings averaged into points with the
// in-place halving when the buffer fills, and the live time axis that grows by doubling.
//
// Terms: a reading is one value the instrument sends per interval; a point is one stored
// value, the mean of one or more readings; a fast run (interval below m_fMinPointTime) asks for
// a fixed number of readings and is not polled between them; a streamed run is polled and
// ended by the host with the abort byte when its time is up.
//
// How a one-channel procedure uses it (see RunIT.cpp for the whole of it):
//
//   timebase::PlanSingleChannel(*this);                 // interval, count, timer, sample mode
//   m_graph.m_fXMax = timebase::InitialTimeAxis(*this);
//   ... pre-run phases, SendCommand(kCmdStartIt) ...
//   timebase::Clock clock(*this);                       // t, dt, readings so far
//   timebase::PointStore points(*this, 1);              // one series over the whole buffer
//   const timebase::Width width = timebase::SingleChannelWidth(m_wAcqMode);
//   while (clock.Next(dc, fast)) {                      // t = k dt; poll; end by count or time
//       const float v = engine::Volts(*this, timebase::ReadValue(*this, dc, width), 1);
//       if (m_bStopped) break;
//       ...
//       if (points.Add(clock.T(), i)) { /* show point points.Index() */ points.Commit(); }
//       engine::EndOfReading(*this, dc, engine::kClockPaced, clock.T(), clock.Dt());
//   }
// Two-series procedures (a second channel, or charge and current) construct PointStore with 2:
// the second series lives in the upper half of m_pfY while running, both halves are halved
// together, and engine::ArrangeChannels moves it behind the first at the end.
#include "link/InstrumentProtocol.h"
#include "run/CRunEngine.h"
#include "run/PointSeries.h"

#include <cstdint>

namespace timebase {

// ---- Planning ----

// One range of the interval rounding: intervals from `from` up to (not including) `below` go
// to whole multiples of `step`.
struct RoundingRow {
    double from, below;
    float step;
};
// The one-channel ranges: 1 us steps below 10 us, 5 us to 100 us, 50 us to 1 ms, 0.1 ms to 10 ms.
extern const RoundingRow kSingleChannelRows[4];
// The rows applied one after the other, each to the result of the previous one: a value a
// thousandth of a step above a multiple rounds up to the next multiple.
float RoundInterval(float x, const RoundingRow* rows, int count);
// Readings of a run: trunc(run time / interval + 0.01).
uint32_t ReadingCount(float runTime, float interval);
// The reading count from the run time; while it exceeds maxReadings the interval doubles.
uint32_t FitReadingCount(float runTime, float& interval, uint32_t maxReadings);
// m_dwPointCount and m_fSampleInterval so fitted.
void FitReadingCount(CRunEngine& e, uint32_t maxReadings);
// T shortened to whole line periods when more than one fits (kept when one or fewer fit).
double WholeLinePeriods(double T, int lineHz);
// A count of summed conversions into the averaging words (low 16 bits, high bits) and
// m_fSumCount.
void SetSumWords(CRunEngine& e, double count);
// The sample mode an interval takes (kAcqWord, kAcqAveraged, kAcqAveragedLong or kAcqSum32;
// the last becomes kAcqSum40 when its sum outgrows 32 bits, which ChooseSampleMode decides).
int SampleModeOf(float interval, float minPointTime);
// Sample mode of the one-channel procedures from the final interval: 0 one conversion, 1 and 2
// an averaged word, 4 a 32-bit and 5 a 40-bit sum over whole line cycles (m_wAcqMode, the
// averaging words and m_fSumCount).
void ChooseSampleMode(CRunEngine& e);
// The one-channel readings (i-t, open circuit potential): the interval from the entered value
// (at least 1 us, rounded), the reading count with the fast-run limit, and whether the run is
// fast (a fixed count of readings, not polled) or streamed (ended by time).
struct SingleChannelReadings {
    float interval = 0;
    uint32_t count = 0;
    bool fast = false;
};
// `entered` is the entered interval, minPointTime the stream threshold (m_fMinPointTime).
SingleChannelReadings PlanSingleChannelReadings(const CRunEngine& e, float entered,
                                                float minPointTime);
// The readings before the run's end (counted up to 1 for a streamed run): a fast run takes its
// count, a streamed one its first reading unless that is already past the run time.
uint64_t FirstPassReadings(const CRunEngine& e, const SingleChannelReadings& r);
// The one-channel plan: m_fSampleInterval and m_dwPointCount from PlanSingleChannelReadings,
// the timer words and the sample mode.
void PlanSingleChannel(CRunEngine& e);
// Whether reading time t is past the run time, which ends a streamed run before that reading.
bool PastRunTime(double t, float runTime, float dt);
// A fast run: an interval below the stream threshold.
bool IsFast(const CRunEngine& e, float interval);
// The first time axis maximum: the run time when 500 intervals exceed it or the sample mode
// is 0 or 1, else 500 intervals.
float InitialTimeAxis(const CRunEngine& e);

// ---- Reading ----

// How one reading comes over the link.
enum class Width { Word, Sum24, Sum32, Sum40 };
// Modes 0, 1, 2 a word, 4 a 32-bit sum, 5 a 40-bit sum.
Width SingleChannelWidth(int sampleMode);
// One reading of that width; sums are divided by m_fSumCount. 0 (and m_bStopped) on Stop.
float ReadValue(CRunEngine& e, CRunEngine::DC* dc, Width w);

// ---- Loop ----

// Time and end of a clock-paced acquisition (one pass per reading, or per cycle).
class Clock {
public:
    // dt is m_fSampleInterval now; the acquisition starts (t 0, m_fCharge 0, start tick).
    explicit Clock(CRunEngine& e);
    // The next reading, the k-th since the start or Zero Time: t = ReadingTime(k, dt). A fast
    // run ends when all m_dwPointCount readings were read (counted since the start command, so
    // Zero Time does not wait for readings that never come); a streamed run polls the run
    // control (Stop, Pause) and ends by time with the abort byte twice when t > run time + dt/2.
    // False when the acquisition has ended.
    bool Next(CRunEngine::DC* dc, bool fast);
    // Zero Time: t, the charge and the start tick from their start values (the reading count
    // since the start command is kept); m_fSampleInterval back to dt.
    void Restart();
    double T() const { return m_t; }
    float Dt() const { return m_dt; }
    uint32_t Readings() const { return m_readings; }

private:
    CRunEngine& m_e;
    float m_dt;
    double m_t = 0;
    uint32_t m_readings = 0;
    uint64_t m_sinceRestart = 0;
};

// The stop sequence of a run the host ends itself: abort byte, m_nEscSpacingMs, abort byte,
// 100 ms.
void SendAbortTwice(CRunEngine& e);

// Readings averaged into points (CPointSeries), with the in-place halving when the buffer
// fills; one series over the whole buffer, or two in its halves (the second from
// m_nDataLength / 2).
class PointStore {
public:
    // perPoint: readings per point before any halving (1 unless the procedure averages).
    PointStore(CRunEngine& e, int series, int perPoint = 1);
    // Adds a reading of each series; true when that completes a point, stored at Index()
    // (m_pfX the time of its last reading, m_pfY the means) and not yet counted.
    bool Add(double t, float y1, float y2 = 0);
    int Index() const { return m_series.Index(); }
    // Counts the point of the last Add: when it filled the buffer, the buffer is halved first
    // (pairs averaged, the later time kept) and the readings per point and m_fSampleInterval
    // double, so the points keep a uniform spacing.
    void Commit();
    // Zero Time: from the start of the buffer, with the first readings per point again.
    void Restart();
    int PerPoint() const { return m_series.PerPoint(); }

private:
    CRunEngine& m_e;
    CPointSeries m_series;
};

// ---- Pre-run ----

// The drops, cell on, preconditioning, quiet time, the link
// test and the rotation; false when the procedure must return before its start command.
bool RunPreStart(CRunEngine& e, CRunEngine::DC* dc);

// ---- Display ----

// Where each stacked panel drew its last point, so the panels keep their own lines while
// they take turns on one graph.
struct PanelPens {
    int penUp[6] = {1, 1, 1, 1, 1, 1};
    int x[6] = {}, y[6] = {};
};
// Plots (x, y folded into the area's range) in panel 1 to 3 of column 0 (full), 1 (left) or
// 2 (right), or with panel 0 in the left or right half plot after its Y range has grown to
// hold y; continues that area's line.
void PlotInPanel(CRunEngine& e, CRunEngine::DC* dc, PanelPens& pens, int column, int panel, float x,
                 float y);

// After a reading: the time axis grown to t (engine::kClockPacedHalves) and the plot
// repainted when it grew or the view asked for it (the panel pens lifted); then Zero Time when
// asked: the acquisition from its start values and the background cleared. True when it restarted
// (the caller lays its plot out again).
bool ServeTimeRequests(CRunEngine& e, CRunEngine::DC* dc, Clock& clock, PointStore& points,
                       PanelPens& pens, float t);
// Stacked panels of one column (0 full or left, 3 right) for sensitivity S: +-10 S, +-S and,
// with three panels, +-S/10.
void SetPanelRanges(CRunEngine& e, int first, float S, int panels);

} // namespace timebase
