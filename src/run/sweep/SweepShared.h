#pragma once
// What the sweep procedures (one channel, two channels, swapped electrodes) share: the
// interval and capacity rules, the fast-sweep set-up, segments and points, the pre-run
// phases, the potential axis with its vertex reflection, the run-control step of the
// real-time modes, converting and flagging readings, the status line and, for the two-
// channel forms, storing a point pair and arranging the channels when the loop ends.
#include "run/CRunEngine.h"
#include "technique/TechniqueId.h"

#include <cstdint>
#include <cstdio>

namespace sweep {

inline int32_t Trunc(double v) { return static_cast<int32_t>(v); }

// Band code of the real-time and stored sweeps: 6 at or below 0.78125 V/s down to 1 at or
// below 25.1 V/s (and 1 above).
int BandCode(double v);
// Steps of one millivolt on the scan converter: 10 with 0.1 mV steps, 5 with 0.2 mV.
int StepRatio(const CRunEngine& e);
// Averaging count and exponent (start-block words 22, 23) of the automatic-sensitivity
// sweep, by scan rate.
void SlowRateWords(double v, int32_t& word, int32_t& k);
// The real-time summing of one millivolt at scan rate v: the readings per sum in words 22
// and 23 and the divisor m_fSumCount; the mode, 4 (32-bit sums) or 5 (40-bit, from 65536
// readings on).
int SummingWords(CRunEngine& e, double v, int stepRatio);
// The entered interval to the nearest millivolt (an exact half goes down); never 0.
float NearestMillivolt(float si);
// The interval raised so that a sweep of total volts fits capacity points, at most 0.02 V;
// si when it fits.
float FitToCapacity(float si, int capacity, double total);
// First span of the sweep from the entered values: to the first vertex.
float FirstSpan(const CRunEngine& e);
// Segments the capacity allows, into m_fCycles (at most m_fSegments).
void PlanSegments(CRunEngine& e, int capacity, float firstSpan, double span, float si);
// Points of m_fCycles segments, shortened to Final E when that is enabled.
int32_t PlanPoints(const CRunEngine& e, float firstSpan, double low, double high, float si);
// The fast sweep: the band's nominal rate, counts that fit 16 bits, the vertices on whole
// ticks, the timer; v becomes the nominal rate.
void SetUpFastSweep(CRunEngine& e, double& v, float firstSpan);
// Command 14 and its one-byte answer, waited for at most the reply limit; false when it
// did not come (or a stop came).
bool SendFastSweepSetup(CRunEngine& e, CRunEngine::DC* dc);
// Drops, conditioning (preconditioning, and the deposition unless withDeposition is false),
// cell on, quiet time, link test, rotation; false when the procedure must return before its
// start command.
bool RunPreStart(CRunEngine& e, CRunEngine::DC* dc, bool withDeposition = true);
// Its two halves: drops and conditioning; cell on, quiet time, link test and rotation.
bool RunConditioning(CRunEngine& e, CRunEngine::DC* dc, bool withDeposition);
bool RunCellOnAndQuiet(CRunEngine& e, CRunEngine::DC* dc);
// The read limit of a run: much longer than a point, or than the whole stored sweep.
void SetReadLimit(CRunEngine& e, double pointSeconds, double storedSweepSeconds);
// The next potential: one interval on in the scan direction, reflected at the vertices
// (each reflection counts a segment).
void Advance(CRunEngine& e, float& E, float si, int& segment);

// Run-control state of a real-time sweep.
struct Cursor {
    int segment = 0;
    int index = 0;
    bool pending = false; // reverse byte sent, reversal not yet registered
    int passes = 0;       // bounded reversal wait: passes left
    // Where each of the two live plots drew its last point, so the halves keep their own
    // lines while they take turns on one graph.
    int penUp[2] = {1, 1};
    int lastX[2] = {}, lastY[2] = {};
};
enum class Control { Read, Stopped, Ended };
// Poll, reverse request, pending reversal, end test of a real-time sweep (a stop trims
// m_fCycles to the segments begun). maxPasses bounds the reversal wait (0: none).
Control RealTimeControl(CRunEngine& e, CRunEngine::DC* dc, Cursor& c, int points, int maxPasses);
// A stop seen inside a read of a real-time sweep trims the segments like a polled one.
void TrimCyclesOnStop(CRunEngine& e, const Cursor& c);
// The start command and what follows it in every sweep: the trigger wait, reversal allowed,
// the stored modes' status line, the read limit, and the run's counters cleared; false when
// the link failed at the start.
bool StartSweep(CRunEngine& e, CRunEngine::DC* dc, bool stored, double pointSeconds, double storedSweepSeconds);
// After a point of a real-time sweep: the point counted, the plot redrawn when the view asked
// (both live pens lifted), the screen pumped.
void EndPoint(CRunEngine& e, CRunEngine::DC* dc, Cursor& c, int points);
// After the sweep loop: reversal refused and the read limit lifted again.
void EndSweep(CRunEngine& e);

// Converter voltage of a converter word on channel 1 or 2.
float Volts(const CRunEngine& e, double word, int channel);
// The stored value of a converter voltage: -v x scale, inverted again for "Anodic Positive".
float Signed(const CRunEngine& e, double v, double scale);
// Beeps on the first overflow of the run, writes the channel's line and flags it.
void CheckOverflow(CRunEngine& e, CRunEngine::DC* dc, float volts, int channel);
// m_fSensInUse from a sensitivity code the instrument reports (a tenth with accessory code 3).
void ApplySensitivityCode(CRunEngine& e, int code);
// The current of a channel-1 converter word: its voltage, the overflow flagged, signed.
float ChannelOneCurrent(CRunEngine& e, CRunEngine::DC* dc, double word);

// The status line: "Seg = ..." for CV, "Eoc = ..." for LSV centred on the open-circuit
// potential, then body with args.
template <class... A>
void Status(CRunEngine& e, CRunEngine::DC* dc, int segment, const char* body, A... args)
{
    char fmt[240];
    const bool lsv = e.m_nTechnique == TECH_LSV;
    std::snprintf(fmt, sizeof fmt, "%s%s", !lsv ? "Seg = %ld  " : e.m_bOcpAsCenter ? "Eoc = %+.4fV  " : "", body);
    if (!lsv) std::snprintf(e.m_szStatus, sizeof e.m_szStatus, fmt, long(segment + 1), args...);
    else if (e.m_bOcpAsCenter) std::snprintf(e.m_szStatus, sizeof e.m_szStatus, fmt, double(e.m_fOcpMeasured), args...);
    else std::snprintf(e.m_szStatus, sizeof e.m_szStatus, fmt, args...);
    e.StatusLine(dc, e.m_nStatusY, e.m_szStatus);
}

// Two-channel forms. One point pair of raw values (converter words, or sums already
// divided): converted, stored (channel 2 in the upper half), logged, shown and drawn in the
// two halves; true when an abort level ends the run.
struct PairFormat {
    bool autoSens = false;  // codes reported: the scales follow them
    bool autoStatus = false; // the status line shows the sensitivities
};
bool StorePair(CRunEngine& e, CRunEngine::DC* dc, Cursor& c, float E, double w1, double w2, int code1,
               int code2, PairFormat f);
// Plots a value on one of the two halves (plot 1 left, 2 right), continuing that half's
// own line and growing its Y axis.
void PlotOnHalf(CRunEngine& e, CRunEngine::DC* dc, Cursor& c, int plot, float x, float y);
// Channel 2 moves from the upper half behind channel 1, on the same potentials.
void ArrangeChannels(CRunEngine& e);
// The two live plots side by side, X from xMin to xMax, channel 2 titled as a voltage with
// the auxiliary recording; the viewport goes back to the whole area.
void LayOutHalves(CRunEngine& e, CRunEngine::DC* dc, float xMin, float xMax);

} // namespace sweep
