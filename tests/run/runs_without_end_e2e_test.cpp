// Runs that would take no reading or never end, against vnk-instrument's redox couple: a zero
// run time, count, interval, increment or frequency that a macro or a data file can give is
// refused with the field's dialog range before a byte goes to the instrument, where it ran on
// for ever, ended with no point and no word, or ended as a lost link; so is a run time that ends
// a run before its first reading, and an increment that steps away from Final E.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "run/RunErrors.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace runs_without_end {

// Parameters every technique below runs with as they stand: a 0.5 V window, 0.2 s of
// readings 10 ms apart, 4 mV increments at 15 Hz, one segment.
void Runnable(CRunEngine& e, int technique)
{
    e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    e.m_nTechnique = technique;
    e.m_bCathodicPositive = 1;
    e.m_bCheckConnection = 0;
    // From Init E to Final E is 0.5 V, which the 0.004 V increment below covers in 125 steps. The
    // increment is positive because Final E lies above Init E; a case below turns its sign to make
    // the staircase step away from Final E.
    e.m_fInitE = 0, e.m_fFinalE = 0.5f, e.m_fHighE = 0.5f, e.m_fLowE = -0.5f;
    e.m_fIncrE = 0.004f;
    e.m_fFrequency = 15;
    e.m_fAmplitude = 0.025f;
    // Both count fields carry the same value here and in Count, so a case that changes the count
    // by hand must know which of the two its technique reads.
    e.m_fCycles = e.m_fSegments = 1;
    // The sweep-step functions take this same field as their Step S.I., as their case below shows,
    // so 0.2 has to make sense both as a run time and as an interval between readings.
    e.m_fRunTime = 0.2f;
    // Also serves as the LVDT sample interval. With 0.2 s here and a run time of 0.2 s, the LVDT
    // parameters give one interval to the run, which is still expected to pass the check.
    e.m_fPulsePeriod = 0.2f;
    e.m_fSampleInterval = e.m_fSampleIntervalParam = e.m_fSampleInterval2 = 0.01f;
    // The two currents are 1e-5 A apart, so at the 1e-5 A/s set next the ramp lasts 1 s, which at
    // one reading every 0.01 s gives the 100 readings. Changing either current or the interval
    // changes that number.
    e.m_fCathodicCurrent = 1e-5f, e.m_fAnodicCurrent = 2e-5f;
    e.m_fScanRate = 1e-5f; // A/s: 100 readings of the current ramp
    e.m_fStepTime[0] = e.m_fStepTime[1] = 0.1f;
    e.m_fSweepEndE[0] = 0.5f, e.m_fSweepRate[0] = 0.1f; // one sweep segment
    // Within the 16 to 65536 that the sampling scheme's refusal quotes, so the unchanged
    // parameters pass and only the case that zeroes this field is refused.
    e.m_nSamplingPoints = 64;
    e.m_fSensitivity = 1e-4f;
    e.m_nSensIndex = 3;
    e.m_fQuietTime = 0;
}

// Adds nothing to the instrument fixture, but gives these tests their own suite name and serves as
// the base of DegenerateTiming below.
class RunsWithoutEnd : public vnk::test::InstrumentTest {};

// One instrument serves the whole table. Each case is tried twice: first unchanged through
// CheckRunParameters, which has to accept it, then changed through a full run, which has to refuse
// it. The first half shows that the refusal comes from the one altered field and not from another
// parameter in Runnable.
TEST_F(RunsWithoutEnd, AreRefusedWithTheFieldsRangeBeforeAnythingIsSent)
{
    struct Case {
        const char* what;
        int technique;
        // Applied on top of Runnable, so it needs to touch only the field under test.
        std::function<void(CRunEngine&)> change;
        // The full text of the box, compared exactly. The limits are part of it, so a change to a
        // dialog's range or label has to be made here too.
        const char* text;
    };
    // clang-format off
    const Case cases[] = {
        {"IMPE with no increment", TECH_IMPE, [](CRunEngine& e) { e.m_fIncrE = 0; },
         "Incr E (V)\n\nPlease enter a number between 0.001 and 0.25."},
        {"i-t with no run time", TECH_IT, [](CRunEngine& e) { e.m_fRunTime = 0; },
         "Run Time (sec)\n\nPlease enter a number between 0.001 and 1e+07."},
        {"i-t with no interval", TECH_IT, [](CRunEngine& e) { e.m_fSampleInterval = 0; },
         "Sample Interval (sec)\n\nPlease enter a number between 1e-06 and 50."},
        {"OCP-t with no run time", TECH_OCPT, [](CRunEngine& e) { e.m_fRunTime = 0; },
         "Run Time (sec)\n\nPlease enter a number between 0.001 and 500000."},
        {"OCP-t with no interval", TECH_OCPT, [](CRunEngine& e) { e.m_fSampleInterval = 0; },
         "Sample Interval (sec)\n\nPlease enter a number between 1e-06 and 50."},
        {"CP with no segment", TECH_CP, [](CRunEngine& e) { e.m_fCycles = 0; },
         "Number of Segments\n\nPlease enter an integer between 1 and 1000000."},
        {"CP with no interval", TECH_CP, [](CRunEngine& e) { e.m_fSampleInterval = 0; },
         "Data Storage Intvl (sec)\n\nPlease enter a number between 1e-05 and 32."},
        {"CPCR with no interval", TECH_CPCR, [](CRunEngine& e) { e.m_fSampleInterval = 0; },
         "Data Storage Intvl (sec)\n\nPlease enter a number between 1e-05 and 32."},
        {"PSA with no interval", TECH_PSA, [](CRunEngine& e) { e.m_fSampleInterval = 0; },
         "Sample Interval (sec)\n\nPlease enter a number between 0.0001 and 50."},
        {"sweep-step functions with no step interval", TECH_SSF, [](CRunEngine& e) { e.m_fRunTime = 0; },
         "Step S.I. (s)\n\nPlease enter a number between 0.0001 and 1."},
        {"sampling scheme with no point", TECH_SMPL, [](CRunEngine& e) { e.m_nSamplingPoints = 0; },
         "Number of Points\n\nPlease enter an integer between 16 and 65536."},
        {"LVDT with no run time", TECH_LVDT, [](CRunEngine& e) { e.m_fRunTime = 0; },
         "Run Time (sec)\n\nPlease enter a number between 5 and 10000."},
        {"LVDT with no interval", TECH_LVDT, [](CRunEngine& e) { e.m_fPulsePeriod = 0; },
         "Sample Interval (sec)\n\nPlease enter a number between 0.01 and 5."},
        {"FTACV with no frequency", TECH_FTACV, [](CRunEngine& e) { e.m_fFrequency = 0; },
         "Frequency (Hz)\n\nPlease enter a number between 0.1 and 50."},
        // The readings 10 ms apart are streamed: the first, at 10 ms, is past 4 ms and half an
        // interval, so the run would end before it.
        {"i-t whose first reading is past its run time", TECH_IT,
         [](CRunEngine& e) { e.m_fRunTime = 0.004f; },
         "Run Time (sec)\n\nPlease enter a number between 0.001 and 1e+07."},
        {"OCP-t whose first reading is past its run time", TECH_OCPT,
         [](CRunEngine& e) { e.m_fRunTime = 0.004f; },
         "Run Time (sec)\n\nPlease enter a number between 0.001 and 500000."},
        {"FTACV with no data point", TECH_FTACV, [](CRunEngine& e) { e.m_fTolerance = 0; },
         "Total Data Points\n\nPlease enter an integer between 8192 and 65536."},
        {"IMPE stepping away from Final E", TECH_IMPE, [](CRunEngine& e) { e.m_fIncrE = -0.004f; },
         "Incr E (V)\n\nPlease enter a number between 0.001 and 0.25."},
    };
    // clang-format on
    StartCell();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A separate engine that is only checked, never run, so nothing it holds can carry over
        // into the run below.
        CRunEngine runnable;
        Runnable(runnable, c.technique);
        // Zero means accepted. This is not a test against the dialog's limits: LVDT passes here
        // with a run time of 0.2 s although its refusal quotes 5 to 10000, so the check has to let
        // through a value outside the range as long as the run can take a reading.
        EXPECT_EQ(runnable.CheckRunParameters(), 0) << "the parameters before the change";
        // Emptied after the check above, so that the list compared below holds only boxes raised
        // by the run itself.
        boxes.Clear();
        // The trace keeps growing from case to case, so its present length marks where this case's
        // entries begin.
        const size_t mark = instrument->Trace().size();
        RunHost host;
        const RunResult r = host.Run([&](CRunEngine& e) {
            // Runnable has to come first, since it assigns the fields that the cases alter and
            // would overwrite the change.
            Runnable(e, c.technique);
            c.change(e);
            e.m_link.OpenPort();
        });
        EXPECT_EQ(r.returned, 0) << r.points << " points";
        EXPECT_EQ(r.runError, RUNERR_PARAMETER_RANGE);
        // Comparing whole vectors asks for exactly one box: a run that refuses silently fails, and
        // so does one that adds a second message.
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.text});
        const auto trace = instrument->Trace();
        // The lines are joined rather than counted, so a failure shows which frames went out.
        // Entries of other kinds are ignored.
        std::string sent;
        for (size_t i = mark; i < trace.size(); ++i)
            if (trace[i].kind == "CMD" || trace[i].kind == "HANDSHAKE")
                sent += trace[i].line + "; ";
        EXPECT_EQ(sent, "") << "sent before the refusal";
    }
}

} // namespace runs_without_end

namespace degenerate_timing {

using Change = std::function<void(CRunEngine&)>;

// What a technique needs beyond runs_without_end::Runnable to run a short run on the couple.
void Baseline(CRunEngine& e, int technique)
{
    // Techniques without a case of their own, such as i-t, run with these values as they are: 0.2
    // s at 10 ms, or about 20 readings.
    runs_without_end::Runnable(e, technique);
    switch (technique) {
    case TECH_CV:
    case TECH_LSV:
    case TECH_TAFEL:
        e.m_fScanRate = 2.5f; // 0.2 s a segment
        // For these techniques the interval is in volts, as the field label in the walks shows:
        // 0.5 V at 0.002 V gives about 250 readings a segment, 0.8 ms apart at 2.5 V/s.
        e.m_fSampleInterval = e.m_fSampleInterval2 = 0.002f;
        e.m_fFinalE = 0.5f;
        // Has to follow the shared assignments, as it replaces two of them: 0.02 V at 0.01 V/s
        // makes a segment of 2 s.
        if (technique == TECH_TAFEL) e.m_fScanRate = 0.01f, e.m_fFinalE = 0.02f;
        break;
    // 0.1 V in steps of 0.004 V is 25 steps, or 0.25 s at 10 ms a step.
    case TECH_SCV: e.m_fPulsePeriod = 0.01f, e.m_fSampleWidth = 0.002f, e.m_fFinalE = 0.1f; break;
    case TECH_CA:
    case TECH_CC: e.m_fPulseWidth = 0.1f, e.m_fSampleInterval2 = 0.002f; break;
    case TECH_DPV:
    case TECH_NPV:
    case TECH_DNPV:
        // Ten increments of 0.004 V, one each 0.1 s period, so about 1 s. The two 20 ms pulses
        // together take 40 ms, which still fits when a walk cuts the period of DNPV to 0.05 s.
        e.m_fFinalE = 0.04f;
        e.m_fPulseWidth = 0.02f, e.m_fPulseWidth2 = 0.02f;
        e.m_fSampleWidth = 0.005f, e.m_fPulsePeriod = 0.1f;
        break;
    case TECH_SWV: e.m_fFinalE = 0.1f; break;
    case TECH_ACV:
    // The period is the time spent on each increment here, so 0.02 V in 0.004 V steps takes about
    // 5 s of instrument time. A wider span lengthens the run in proportion.
    case TECH_SHACV: e.m_fFinalE = 0.02f, e.m_fPulsePeriod = 1; break;
    case TECH_HMV: e.m_fFinalE = 0.04f, e.m_fFrequency = 5; break;
    case TECH_BE: e.m_fRunTime = 10, e.m_fSampleInterval = 0.1f, e.m_fEndCurrentRatio = 0; break;
    case TECH_ECN: e.m_fRunTime = 10, e.m_fSampleInterval = 0.1f; break;
    case TECH_IMPT: e.m_fRunTime = 2, e.m_fSampleInterval = 1, e.m_fFrequency = 1000; break;
    case TECH_IMPE: e.m_fFinalE = 0.012f, e.m_fFrequency = 1000; break;
    case TECH_CP: vnk::test::RedoxCpParameters(e); break;
    case TECH_CPCR:
        // The currents lie 9e-6 A apart, so the ramp lasts 0.9 s at 1e-5 A/s. At 10 ms that is
        // about 90 readings, and about 90000 in the walk that sets the interval to 1e-5 s.
        e.m_fCathodicCurrent = -1e-6f, e.m_fAnodicCurrent = -1e-5f, e.m_fScanRate = 1e-5f;
        e.m_fHighE = 0.8f, e.m_fLowE = -0.4f;
        break;
    case TECH_PSA:
        e.m_fDepositionE = -0.2f, e.m_fDepositionTime = 0.1f, e.m_fFinalE = 0.3f;
        e.m_fSampleInterval = 0.001f;
        break;
    case TECH_OCPT: e.m_fHighE = 5, e.m_fLowE = -5; break;
    case TECH_STEP:
    case TECH_ISTEP:
        // All six entries are written, so no value from Runnable or the constructor remains. Only
        // the first two have a duration, 50 ms each; for STEP they are at 0 V and 0.1 V, while
        // ISTEP applies 1e-6 A in both.
        for (int k = 0; k < 6; ++k) {
            e.m_fStepE[k] = technique == TECH_STEP ? 0.1f * k : 1e-6f;
            e.m_fStepTime[k] = k < 2 ? 0.05f : 0;
            e.m_fSweepStartE[k] = e.m_fSweepEndE[k] = 0;
        }
        e.m_fSampleInterval2 = e.m_fSampleInterval = 0.001f;
        e.m_fHighE = 1, e.m_fLowE = -1;
        break;
    case TECH_SSF:
        // Two fields change meaning here: m_fRunTime is the interval in seconds during a step, and
        // m_fSampleInterval the interval in volts during a sweep. The 50 ms step thus gives about
        // 50 readings, and the 0.1 V sweep at index 1 another 50.
        e.m_fRunTime = 0.001f, e.m_fSampleInterval = 0.002f;
        e.m_fStepTime[0] = 0.05f, e.m_fStepE[0] = 0.1f;
        e.m_fSweepStartE[1] = 0, e.m_fSweepEndE[1] = 0.1f, e.m_fSweepRate[1] = 1;
        break;
    case TECH_SWG: e.m_fFrequency = 10, e.m_fRunTime = 0.2f; break;
    case TECH_SMPL: e.m_fSampleInterval = 1e-4f; break;
    // Here m_fPulsePeriod is the sample interval, so 5 s at 0.1 s gives about 50 readings. The
    // walk that sets the run time to 0.05 s leaves half an interval, too short for one.
    case TECH_LVDT: e.m_fRunTime = 5, e.m_fPulsePeriod = 0.1f, e.m_fFrequency = 1000; break;
    // m_fTolerance holds the total number of data points for this technique, and 8192 is the least
    // that its refusal text allows.
    case TECH_FTACV: e.m_fFinalE = 0.1f, e.m_fTolerance = 8192, e.m_fFrequency = 5; break;
    case TECH_DPA:
    case TECH_TPA:
    case TECH_DDPA:
        // Ten cycles of 20 ms phases; the triple pulse at a fixed Potential 3.
        for (float& t : e.m_fStepTime) t = 0.02f;
        e.m_fCycles = e.m_fSegments = 10;
        e.m_fIncrE = 0;
        break;
    default: break;
    }
}

// The field is a template argument, so a table row can name it, as in Set<&E::m_fRunTime>(0),
// without a lambda of its own. The value is captured by copy because the closure outlives this
// call. Only float members fit, hence the separate Points for the integer count.
template <float CRunEngine::*M> Change Set(float v)
{
    return [v](CRunEngine& e) { e.*M = v; };
}
Change Count(float v)
{
    return [v](CRunEngine& e) { e.m_fCycles = e.m_fSegments = v; };
}
// Writes all three interval fields, since techniques differ in which they read; zeroing one alone
// could leave the run a usable interval. SSF is the exception in the walks: it sets
// m_fSampleInterval by itself.
Change Interval(float v)
{
    return [v](CRunEngine& e) {
        e.m_fSampleInterval = e.m_fSampleInterval2 = e.m_fSampleIntervalParam = v;
    };
}
Change Points(int v)
{
    return [v](CRunEngine& e) { e.m_nSamplingPoints = v; };
}
// Sets the sweep end potentials as well as the step times. With 0, an SSF sweep that starts at 0 V
// also ends there, so neither steps nor sweeps are left and the refusal is that there is no
// segment to run.
Change StepTimes(float v)
{
    return [v](CRunEngine& e) {
        for (float& t : e.m_fStepTime) t = v;
        for (float& t : e.m_fSweepEndE) t = v;
    };
}

// One row of a walk. The first, third and fourth members are joined into the label of the trace
// and the printout; only field or refusal takes part in the verdict, so value is free text and has
// to be kept in step with change by hand.
struct Walk {
    const char* technique;
    int id;
    const char* field; // the dialog's label, as a refusal names it
    const char* value;
    Change change;
    const char* refusal = nullptr; // where the refusal is a run error's text: how it begins
};
// A shorter run, so that a reading each microsecond fills no more than the run's buffer.
Change ShortRunEachMicrosecond(float runTime)
{
    // At 1 microsecond, 0.005 s gives about 5000 readings, where the 0.2 s of the baseline would
    // give about 200000.
    return [runTime](CRunEngine& e) {
        e.m_fRunTime = runTime;
        Interval(1e-6f)(e);
    };
}
// These constants are only the opening words of their messages, because the comparison asks that
// the box begin with them. The rest of a text may change without touching the walks.
const char* const kRefusedStepsEmpty = "All steps are empty";
const char* const kRefusedNoSegment = "No segment to run";
const char* const kRefusedE3FinalApart = "E3 and Final E should be at least";
const char* const kRefusedZeroDivisor =
    "Scan rate, potential increment and frequency should not be zero.";

} // namespace degenerate_timing

namespace runs_without_end {

using degenerate_timing::Walk;

class DegenerateTiming : public RunsWithoutEnd {
protected:
    // Each case on the couple in turn: refused before any frame or handshake with a box that
    // begins with the field's label (or the run error's text), or a run that ends by itself
    // within 20 s (a busy machine included) with points, the link whole and no error. The outcomes
    // are printed.
    void WalkEach(const std::vector<Walk>& walks)
    {
        StartCell({"--speed", "100"}, true);
        std::string found;
        for (const Walk& w : walks) {
            const std::string what = std::string(w.technique) + " " + w.field + " " + w.value;
            SCOPED_TRACE(what);
            boxes.Clear();
            const size_t mark = instrument->Trace().size();
            // The stop request is global, so it is cleared before the run and again after it.
            // Otherwise a walk that ran out of time would stop the next one at once.
            g_bStopRequest = 0;
            bool unended = false;
            const auto began = std::chrono::steady_clock::now();
            RunHost host;
            // The time limit is tested only when the run pumps, and it asks for a stop instead of
            // aborting, so the run still returns and the remaining walks go on. The flag unended
            // records that the end was forced.
            host.onPump = [&](const CRunEngine&) {
                if (std::chrono::steady_clock::now() - began > std::chrono::seconds(20)) {
                    unended = true;
                    g_bStopRequest = 1;
                }
            };
            const RunResult r = host.Run([&](CRunEngine& e) {
                // The baseline first, then the one change, as the baseline would overwrite it.
                degenerate_timing::Baseline(e, w.id);
                w.change(e);
                e.m_link.OpenPort();
            });
            g_bStopRequest = 0;
            const auto trace = instrument->Trace();
            size_t sent = 0;
            for (size_t i = mark; i < trace.size(); ++i)
                sent += trace[i].kind == "CMD" || trace[i].kind == "HANDSHAKE";
            std::string said;
            for (const std::string& t : boxes.Texts()) said += (said.empty() ? "" : " | ") + t;
            std::string outcome;
            // A refusal needs both a zero return and nothing sent. A run that returns zero after
            // sending a frame falls through to the last branch, where the frame count shows in the
            // printout.
            if (r.returned == 0 && sent == 0) outcome = "refused: " + said;
            else if (unended)
                outcome = "no end: stopped at " + std::to_string(r.points) + " points";
            else
                outcome = std::to_string(r.points) + " points, " + std::to_string(sent) +
                          " frames and handshakes, link " + (r.linkOk ? "ok" : "lost") +
                          (said.empty() ? "" : ": " + said);
            found += what + " -> " + outcome + "\n";
            // Finding the text at position 0 means that the first box has to begin with it. With
            // no box at all the search fails, so a silent refusal does not pass. A row's refusal
            // text, where given, replaces the field label.
            const bool namedRefusal =
                r.returned == 0 && sent == 0 && said.find(w.refusal ? w.refusal : w.field) == 0;
            // Every condition counts: a run that was stopped by the time limit, gave no points,
            // lost the link or left a run error fails even if it returned a nonzero value.
            const bool ended =
                !unended && r.returned != 0 && r.points > 0 && r.linkOk && r.runError == 0;
            // Either outcome passes, so the table does not fix which rows are refused and which
            // run; the printed list shows it.
            EXPECT_TRUE(namedRefusal || ended) << outcome;
        }
        std::printf("%s", found.c_str());
    }
};

// Every technique with a procedure, each time, count, rate or increment at 0 in turn (and an
// increment past its span): refused before a byte goes out with the field named, or a run
// that ends by itself with points.
TEST_F(DegenerateTiming, EveryTechniqueWithATimeOrCountAtZeroIsRefusedOrEndsWithPoints)
{
    using namespace degenerate_timing;
    using E = CRunEngine;
    // clang-format off
    WalkEach({
        {"CV", TECH_CV, "Sweep Segments", "0", Count(0)},
        {"CV", TECH_CV, "Scan Rate (V/s)", "0", Set<&E::m_fScanRate>(0)},
        {"CV", TECH_CV, "Sample Interval (V)", "0", Interval(0)},
        {"LSV", TECH_LSV, "Scan Rate (V/s)", "0", Set<&E::m_fScanRate>(0)},
        {"LSV", TECH_LSV, "Sample Interval (V)", "0", Interval(0)},
        {"SCV", TECH_SCV, "Sweep Segments", "0", Count(0)},
        {"SCV", TECH_SCV, "Incr E (V)", "0", Set<&E::m_fIncrE>(0)},
        {"SCV", TECH_SCV, "Step Period (sec)", "0", Set<&E::m_fPulsePeriod>(0)},
        {"SCV", TECH_SCV, "Sampling Width (sec)", "0", Set<&E::m_fSampleWidth>(0)},
        {"TAFEL", TECH_TAFEL, "Sweep Segment", "0", Count(0)},
        {"TAFEL", TECH_TAFEL, "Scan Rate (V/s)", "0", Set<&E::m_fScanRate>(0)},
        {"CA", TECH_CA, "Number of Steps", "0", Count(0)},
        {"CA", TECH_CA, "Pulse Width (sec)", "0", Set<&E::m_fPulseWidth>(0)},
        {"CA", TECH_CA, "Sample Interval (sec)", "0", Interval(0)},
        {"CC", TECH_CC, "Number of Steps", "0", Count(0)},
        {"CC", TECH_CC, "Pulse Width (sec)", "0", Set<&E::m_fPulseWidth>(0)},
        {"CC", TECH_CC, "Sample Interval (sec)", "0", Interval(0)},
        {"DPV", TECH_DPV, "Incr E (V)", "0", Set<&E::m_fIncrE>(0)},
        {"DPV", TECH_DPV, "Incr E (V)", "0.05 over 0.04 V", Set<&E::m_fIncrE>(0.05f)},
        {"DPV", TECH_DPV, "Pulse Width (sec)", "0", Set<&E::m_fPulseWidth>(0)},
        {"DPV", TECH_DPV, "Sampling Width (sec)", "0", Set<&E::m_fSampleWidth>(0)},
        {"DPV", TECH_DPV, "Pulse Period (sec)", "0", Set<&E::m_fPulsePeriod>(0)},
        {"NPV", TECH_NPV, "Incr E (V)", "0", Set<&E::m_fIncrE>(0)},
        {"NPV", TECH_NPV, "Pulse Period (sec)", "0", Set<&E::m_fPulsePeriod>(0)},
        {"DNPV", TECH_DNPV, "1st Pulse Width (sec)", "0", Set<&E::m_fPulseWidth>(0)},
        {"DNPV", TECH_DNPV, "2nd Pulse Width (sec)", "0", Set<&E::m_fPulseWidth2>(0)},
        {"SWV", TECH_SWV, "Incr E (V)", "0", Set<&E::m_fIncrE>(0)},
        {"SWV", TECH_SWV, "Incr E (V)", "0.05 over 0.04 V",
         [](E& e) { e.m_fFinalE = 0.04f, e.m_fIncrE = 0.05f; }},
        {"SWV", TECH_SWV, "Frequency (Hz)", "0", Set<&E::m_fFrequency>(0)},
        {"ACV", TECH_ACV, "Incr E (V)", "0", Set<&E::m_fIncrE>(0)},
        {"ACV", TECH_ACV, "Incr E (V)", "0.05 over 0.02 V", Set<&E::m_fIncrE>(0.05f)},
        {"ACV", TECH_ACV, "Frequency (Hz)", "0", Set<&E::m_fFrequency>(0)},
        {"ACV", TECH_ACV, "Sample Period (sec)", "0", Set<&E::m_fPulsePeriod>(0)},
        {"SHACV", TECH_SHACV, "Frequency (Hz)", "0", Set<&E::m_fFrequency>(0)},
        {"HMV", TECH_HMV, "Number of cycles", "0", Count(0)},
        {"HMV", TECH_HMV, "Incr E (V)", "0", Set<&E::m_fIncrE>(0)},
        {"HMV", TECH_HMV, "Modul Frequency (Hz)", "0", Set<&E::m_fFrequency>(0)},
        {"BE", TECH_BE, "Run Time (s)", "0", Set<&E::m_fRunTime>(0)},
        {"BE", TECH_BE, "Data Storage Interval (s)", "0", Interval(0)},
        {"ECN", TECH_ECN, "Run Time (sec)", "0", Set<&E::m_fRunTime>(0)},
        {"ECN", TECH_ECN, "Sample Interval (sec)", "0", Interval(0)},
        {"IMPT", TECH_IMPT, "Sample Interval (sec)", "0", Interval(0)},
        {"IMPT", TECH_IMPT, "Frequency (Hz)", "0", Set<&E::m_fFrequency>(0)},
        {"IMPE", TECH_IMPE, "Frequency (Hz)", "0", Set<&E::m_fFrequency>(0)},
        {"CPCR", TECH_CPCR, "Current Scan Rate (A/s)", "0", Set<&E::m_fScanRate>(0)},
        {"STEP", TECH_STEP, "No. of Cycles", "0", Count(0)},
        {"STEP", TECH_STEP, "Smpl Intv (s)", "0", Interval(0)},
        {"STEP", TECH_STEP, "Step Time (s)", "0", StepTimes(0), kRefusedStepsEmpty},
        {"ISTEP", TECH_ISTEP, "No. of Cycles", "0", Count(0)},
        {"ISTEP", TECH_ISTEP, "Smpl Intv (s)", "0", Interval(0)},
        {"ISTEP", TECH_ISTEP, "Step Time (s)", "0", StepTimes(0), kRefusedStepsEmpty},
        {"SSF", TECH_SSF, "Sweep S.I. (V)", "0", Set<&E::m_fSampleInterval>(0)},
        {"SSF", TECH_SSF, "Step Time (s)", "0", StepTimes(0), kRefusedNoSegment},
        {"SWG", TECH_SWG, "Frequency (Hz)", "0", Set<&E::m_fFrequency>(0), kRefusedZeroDivisor},
        {"SMPL", TECH_SMPL, "Sample Interval (sec)", "0", Interval(0)},
        {"LVDT", TECH_LVDT, "Frequency (Hz)", "0", Set<&E::m_fFrequency>(0)},
        {"LVDT", TECH_LVDT, "Run Time (sec)", "half an interval", Set<&E::m_fRunTime>(0.05f)},
        {"DPA", TECH_DPA, "Number of Cycles", "0", Count(0)},
        {"DPA", TECH_DPA, "Pulse T1 (sec)", "0", StepTimes(0)},
        {"DDPA", TECH_DDPA, "Number of Cycles", "0", Count(0)},
        {"DDPA", TECH_DDPA, "Pulse T1 (sec)", "5e-8 in each phase", StepTimes(5e-8f)},
        {"TPA", TECH_TPA, "Number of Cycles", "0", Count(0)},
        {"TPA", TECH_TPA, "Duration (s) of Potential 3", "0", StepTimes(0)},
        {"TPA", TECH_TPA, "Incr E (V)", "0.05 over 0.02 V",
         [](E& e) { e.m_fFinalE = 0.02f, e.m_fIncrE = 0.05f; }, kRefusedE3FinalApart},
    });
    // clang-format on
}

// The same fields at the least their dialogs take: each run ends by itself with points.
TEST_F(DegenerateTiming, EveryTechniqueWithATimeOrCountAtItsDialogMinimumEndsWithPoints)
{
    using namespace degenerate_timing;
    using E = CRunEngine;
    // clang-format off
    WalkEach({
        {"SCV", TECH_SCV, "Step Period (sec)", "0.001", Set<&E::m_fPulsePeriod>(0.001f)},
        {"CA", TECH_CA, "Pulse Width (sec)", "0.0001", Set<&E::m_fPulseWidth>(1e-4f)},
        {"CA", TECH_CA, "Sample Interval (sec)", "1e-6",
         [](E& e) { e.m_fPulseWidth = 0.01f; Interval(1e-6f)(e); }},
        {"CC", TECH_CC, "Pulse Width (sec)", "0.0001", Set<&E::m_fPulseWidth>(1e-4f)},
        {"DPV", TECH_DPV, "Pulse Period (sec)", "0.01", Set<&E::m_fPulsePeriod>(0.01f)},
        {"NPV", TECH_NPV, "Pulse Width (sec)", "0.001", Set<&E::m_fPulseWidth>(0.001f)},
        {"DNPV", TECH_DNPV, "Pulse Period (sec)", "0.05", Set<&E::m_fPulsePeriod>(0.05f)},
        {"SWV", TECH_SWV, "Frequency (Hz)", "1", Set<&E::m_fFrequency>(1)},
        {"i-t", TECH_IT, "Run Time (sec)", "0.001", Set<&E::m_fRunTime>(0.001f)},
        {"i-t", TECH_IT, "Sample Interval (sec)", "1e-6", ShortRunEachMicrosecond(0.005f)},
        {"OCP-t", TECH_OCPT, "Sample Interval (sec)", "1e-6", ShortRunEachMicrosecond(0.005f)},
        {"ECN", TECH_ECN, "Sample Interval (sec)", "0.1", Interval(0.1f)},
        {"CPCR", TECH_CPCR, "Data Storage Intvl (sec)", "1e-5", Interval(1e-5f)},
        {"STEP", TECH_STEP, "Smpl Intv (s)", "0.0001", Interval(1e-4f)},
        {"ISTEP", TECH_ISTEP, "Smpl Intv (s)", "1e-5", Interval(1e-5f)},
        {"SSF", TECH_SSF, "Step S.I. (s)", "0.0001", Set<&E::m_fRunTime>(1e-4f)},
        {"SMPL", TECH_SMPL, "Number of Points", "16", Points(16)},
        {"FTACV", TECH_FTACV, "Frequency (Hz)", "0.1", Set<&E::m_fFrequency>(0.1f)},
        {"FTACV", TECH_FTACV, "Total Data Points", "8192", Set<&E::m_fTolerance>(8192)},
    });
    // clang-format on
}

} // namespace runs_without_end
