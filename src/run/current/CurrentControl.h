#pragma once
// What the current-controlled procedures (chronopotentiometry, its dual form, multi-current
// steps, the current ramp and potentiometric stripping) share: the summed reading modes, the
// potential input's gain chosen from the potential window, the limit words the instrument
// compares its readings with, the reading as a potential, the drops and the preconditioning
// before the start, the blocking read of one reading, the averaging of readings into points
// with in-place halving and the doubling time axis.
#include "run/CRunEngine.h"
#include "run/EngineShared.h"
#include "run/PointSeries.h"
#include "run/ReadingEnd.h"

#include <cstdint>

namespace galv {

// Readings below this interval are a fast run (one averaged word per reading, no polling).
float StreamThreshold(const CRunEngine& e);
// Time per reading kept free of integration (0.6 ms at 19200 baud, 0.1 ms at 115200).
float PointDeadTime(const CRunEngine& e);
// The averaged-word reading of `seconds` (CRunEngine::SetAverageCount).
inline void SetAverageCount(CRunEngine& e, float seconds) { e.SetAverageCount(seconds); }
// Ends a run the instrument would go on with, exactly as a Stop does
// (timebase::SendAbortTwice).
void AbortRun(CRunEngine& e);
// Sample mode 3 (24-bit sum) or 4 (32-bit sum) for readings of interval seconds: the
// conversions summed per reading into m_wAverageCount; returns the mode.
int SummedMode(CRunEngine& e, double interval);
// The potential input's gain for the window's larger bound: the x10 stages into
// m_wGainSwitch, the converter range into m_nAdcRange1; returns the gain 1, 10 or 100.
int SelectPotentialGain(CRunEngine& e);
// The chosen gain and converter range sent to the instrument.
void SendPotentialGain(CRunEngine& e);
// The potential input's gain, chosen from the window when `select` (else 1 with no stages and
// the first converter range), sent, and the limit words set for it; returns the gain.
int SetPotentialGain(CRunEngine& e, bool select);
// The reading (or sum of m_fSumCount conversions) the instrument sees at potential limit.
uint32_t LimitWord(const CRunEngine& e, float limit, int gain);
// Low E into start-block words 33 and 34, High E into 35 and 36.
void SetLimitWords(CRunEngine& e, int gain);
// A reading (a sum of divisor conversions) of the potential input as the potential (V).
float Potential(const CRunEngine& e, double value, double divisor, int gain);
// The second input's reading as a voltage (V).
float SecondVolts(const CRunEngine& e, double value, double divisor);
// Preconditioning with the cell on when it is enabled; false when it was stopped.
bool Precondition(CRunEngine& e, CRunEngine::DC* dc);
// One reading of `bytes` bytes (2 word, 3 24-bit, 4 32-bit sum), showing the remaining
// time while it waits when waitDisplay is set.
float ReadReading(CRunEngine& e, CRunEngine::DC* dc, int bytes, bool waitDisplay);

// Plot `plot`'s live axes from 0 to xMax and from yMin to yMax drawn (titles and modes as the
// procedure set them) and its ranges stored.
void DrawPlot(CRunEngine& e, CRunEngine::DC* dc, int plot, float xMax, float yMin, float yMax);
// The readings started: the sample timer at interval, the start command, the trigger wait
// after it, and a read limit of many intervals, so that a silent instrument ends the run
// instead of holding it.
void StartReadings(CRunEngine& e, CRunEngine::DC* dc, float interval, unsigned startCommand);
// A record's code byte (and the filler byte after it in the word modes); false at the
// instrument's end code or on Stop.
bool ReadCode(CRunEngine& e, CRunEngine::DC* dc, bool filler, int& code);
// The end of the readings: no read limit, the cell off, the potentiostat mode back.
void EndReadings(CRunEngine& e);
// The X values of the stored points as multiples of the final interval.
void SpaceTimes(CRunEngine& e);

// Readings averaged into points (CPointSeries) stored from `offset` in a region of `capacity`
// points of m_pfX/m_pfY (or of m_pfX and both halves of m_pfY when paired, the second value
// of a point kept as it is): when the region fills, its points are averaged pairwise into its
// first half, *interval doubles, and later points average twice as many readings, so the
// stored points keep a uniform spacing. No reading is lost.
class PointAverager {
public:
    PointAverager(CRunEngine& e, int offset, int capacity, float* interval, bool paired = false);
    // Adds a reading at time t (and the point's second value when paired); true when it
    // completed a point, which is then at index Last() and not yet counted.
    bool Add(float t, float value, float second = 0);
    int Last() const { return m_offset + m_series.Index(); }
    // Counts the completed point, halving the region first when it filled its last place.
    void Commit();
    int Stored() const { return m_series.Points(); }

private:
    int m_offset;
    float* m_interval;
    CPointSeries m_series;
};
// The live plot's line through one area's points, kept while the run draws in another area.
struct Pen {
    int up = 1;
    int x = 0, y = 0;
    void Plot(CRunEngine& e, CRunEngine::DC* dc, float px, float py);
};

// What a procedure does to the Y axis when it ends a reading: nothing; before the time axis,
// widens the bounds in 0.1 V steps until they hold the reading (plot 1's ranges kept, the
// plot drawn again); after the time axis, CRunEngine::CheckYRange.
enum class YRule { None, Tenths, Check };
// How a one-plot procedure ends a reading.
struct ReadingEnd {
    bool status; // m_szStatus drawn first (false: the procedure drew it)
    YRule y;
    engine::TimeAxisRule axis;
};
// clang-format off
// The current ramp and potentiometric stripping; chronopotentiometry without holds; the
// multi-current steps.
inline constexpr ReadingEnd kRampEnd    = {true,  YRule::None,   engine::kCurrentControlled};
inline constexpr ReadingEnd kSegmentEnd = {false, YRule::Tenths, engine::kCurrentControlled};
inline constexpr ReadingEnd kStepEnd    = {false, YRule::Check,  engine::kCurrentSteps};
// clang-format on
// The end of a reading at t of the one-plot procedures, in this order: the status line; the
// Y rule's widening; past the time axis, the axis doubled over the stored points by rule and
// the pen lifted; the Y rule's check; the reading plotted; the reading averaged into the
// points (m_nPoints follows), or with no points (the procedure stored the reading itself)
// m_nPoints set to `stored`; a repaint the view asked for, with the pen lifted.
void EndOfReading(CRunEngine& e, CRunEngine::DC* dc, const ReadingEnd& rule, Pen& pen,
                  PointAverager* points, float t, float y, int stored = 0);

} // namespace galv
