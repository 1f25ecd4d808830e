// Runs that would take no reading or never end, against vnk-instrument's redox couple: a zero
// run time, count, interval, increment or frequency that a macro or a data file can give is
// refused with the field's dialog range before a byte goes to the instrument, where it ran on
// for ever, ended with no point and no word, or ended as a lost link; so is a run time that ends
// a run before its first reading, and an increment that steps away from Final E.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "run/RunErrors.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace runs_without_end {

// Parameters every technique below runs with as they stand: a 0.5 V window, 0.2 s of
// readings 10 ms apart, 4 mV increments at 15 Hz, one segment.
void Runnable(CRunEngine& e, int technique)
{
    e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
    e.m_nTechnique = technique;
    e.m_bCathodicPositive = 1;
    e.m_bCheckConnection = 0;
    e.m_fInitE = 0, e.m_fFinalE = 0.5f, e.m_fHighE = 0.5f, e.m_fLowE = -0.5f;
    e.m_fIncrE = 0.004f;
    e.m_fFrequency = 15;
    e.m_fAmplitude = 0.025f;
    e.m_fCycles = e.m_fSegments = 1;
    e.m_fRunTime = 0.2f;
    e.m_fPulsePeriod = 0.2f;
    e.m_fSampleInterval = e.m_fSampleIntervalParam = e.m_fSampleInterval2 = 0.01f;
    e.m_fCathodicCurrent = 1e-5f, e.m_fAnodicCurrent = 2e-5f;
    e.m_fScanRate = 1e-5f; // A/s: 100 readings of the current ramp
    e.m_fStepTime[0] = e.m_fStepTime[1] = 0.1f;
    e.m_fSweepEndE[0] = 0.5f, e.m_fSweepRate[0] = 0.1f; // one sweep segment
    e.m_nSamplingPoints = 64;
    e.m_fSensitivity = 1e-4f;
    e.m_nSensIndex = 3;
    e.m_fQuietTime = 0;
}

class RunsWithoutEnd : public vnk::test::InstrumentTest {};

TEST_F(RunsWithoutEnd, AreRefusedWithTheFieldsRangeBeforeAnythingIsSent)
{
    struct Case {
        const char* what;
        int technique;
        std::function<void(CRunEngine&)> change;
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
        CRunEngine runnable;
        Runnable(runnable, c.technique);
        EXPECT_EQ(runnable.CheckRunParameters(), 0) << "the parameters before the change";
        boxes.Clear();
        const size_t mark = instrument->Trace().size();
        RunHost host;
        const RunResult r = host.Run([&](CRunEngine& e) {
            Runnable(e, c.technique);
            c.change(e);
            e.m_link.OpenPort();
        });
        EXPECT_EQ(r.returned, 0) << r.points << " points";
        EXPECT_EQ(r.runError, RUNERR_PARAMETER_RANGE);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.text});
        const auto trace = instrument->Trace();
        std::string sent;
        for (size_t i = mark; i < trace.size(); ++i)
            if (trace[i].kind == "CMD" || trace[i].kind == "HANDSHAKE")
                sent += trace[i].line + "; ";
        EXPECT_EQ(sent, "") << "sent before the refusal";
    }
}

} // namespace runs_without_end
