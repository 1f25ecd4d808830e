#pragma once
// What the sweep procedures (one channel, two channels, swapped electrodes) share: the
// interval and capacity rules, the fast-sweep set-up, segments and points, the potential
// axis with its vertex reflection, the run-control step of the real-time modes, the status
// line and, for the two-channel forms, storing a point pair.
#include "run/CRunEngine.h"
#include "run/EngineShared.h"
#include "technique/SweepSteps.h"
#include "technique/TechniqueId.h"

#include <chrono>
#include <cstdint>
#include <cstdio>

namespace sweep {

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
// The next potential: one interval on in the scan direction, reflected at the vertices
// (each reflection counts a segment). A direction changed since the last step (a reversal)
// starts a new run of steps at E.
void Advance(CRunEngine& e, float& E, float si, int& segment, SweepSteps& at);

// Run-control state of a real-time sweep.
struct Cursor : engine::HalfPens {
    int segment = 0;
    int index = 0;
    bool pending = false; // reverse byte sent, reversal not yet registered
    int passes = 0;       // bounded reversal wait: passes left
    std::chrono::steady_clock::time_point reverseSent; // when the last reverse byte went out
    uint64_t oldThrough = 0; // line position the bytes of the old direction reach at least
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
bool StartSweep(CRunEngine& e, CRunEngine::DC* dc, bool stored, double pointSeconds,
                double storedSweepSeconds);
// After a point of a real-time sweep: the point counted, the plot redrawn when the view asked
// (both live pens lifted), the screen pumped.
void EndPoint(CRunEngine& e, CRunEngine::DC* dc, Cursor& c, int points);
// After the sweep loop: reversal refused and the read limit lifted again.
void EndSweep(CRunEngine& e);

// The status line: "Seg = ..." for CV, "Eoc = ..." for LSV centred on the open-circuit
// potential, then body with args.
template <class... A>
void Status(CRunEngine& e, CRunEngine::DC* dc, int segment, const char* body, A... args)
{
    char fmt[240];
    const bool lsv = e.m_nTechnique == TECH_LSV;
    std::snprintf(fmt, sizeof fmt, "%s%s",
                  !lsv               ? "Seg = %ld  "
                  : e.m_bOcpAsCenter ? "Eoc = %+.4fV  "
                                     : "",
                  body);
    if (!lsv) std::snprintf(e.m_szStatus, sizeof e.m_szStatus, fmt, long(segment + 1), args...);
    else if (e.m_bOcpAsCenter)
        std::snprintf(e.m_szStatus, sizeof e.m_szStatus, fmt, double(e.m_fOcpMeasured), args...);
    else std::snprintf(e.m_szStatus, sizeof e.m_szStatus, fmt, args...);
    e.StatusLine(dc, e.m_nStatusY, e.m_szStatus);
}

// Two-channel forms. One point pair of raw values (converter words, or sums already
// divided): converted, stored (channel 2 in the upper half), logged, shown and drawn in the
// two halves; true when an abort level ends the run.
struct PairFormat {
    bool autoSens = false;   // codes reported: the scales follow them
    bool autoStatus = false; // the status line shows the sensitivities
};
bool StorePair(CRunEngine& e, CRunEngine::DC* dc, Cursor& c, float E, double w1, double w2,
               int code1, int code2, PairFormat f);

} // namespace sweep
