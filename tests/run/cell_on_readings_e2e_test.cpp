// The readings of a potential-controlled run and of its pre-run phases are taken with the cell
// connected at the potentials its user entered, on vnk-instrument, whether the cell is kept on
// between runs or not, after a run that left it far from them: the swapped-electrode sweep with
// the second electrode's difference scan (its working electrode at Init E + Diff E through the
// quiet time, the deposition and the sweep), and the preconditioning holds of the probe scans.
// The instrument's CELL lines give the switch and the potential the setting words hold on the
// working electrode after each frame; a reading is a converter sum (command 7) or a stream.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "run/ProbeInstrumentFixture.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

namespace readings_on_cell {

using vnk::test::TraceEntry;

constexpr double kHeldTolerance = 0.001; // the bias converter's step is 0.3 mV

// The cell as the trace left it at each entry from `from` on.
struct CellAt {
    bool known = false, on = false;
    double e = 0;
};

// The readings taken from entry `from` on with the cell off: how many, and the first one's
// trace line; empty when none.
std::string ReadingsOffCell(const std::vector<TraceEntry>& trace, size_t from)
{
    CellAt cell;
    std::string first;
    int off = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
        const TraceEntry& t = trace[i];
        if (t.kind == "CELL") {
            cell.known = true;
            cell.on = t.Int("on") == 1;
            continue;
        }
        if (i < from || cell.on) continue;
        const bool sum = t.kind == "CMD" && t.Int("code") == kCmdAdcSum;
        const bool stream = t.kind == "STREAM" && t.Has("start");
        if (!sum && !stream) continue;
        if (off++ == 0) first = t.line;
    }
    return off ? std::to_string(off) + " readings, the first: " + first : "";
}

// The cell when the first stream from `from` on started; known false when none did.
CellAt CellAtStream(const std::vector<TraceEntry>& trace, size_t from)
{
    CellAt cell;
    for (size_t i = 0; i < trace.size(); ++i) {
        const TraceEntry& t = trace[i];
        if (t.kind == "CELL") {
            cell.on = t.Int("on") == 1;
            cell.e = std::strtod(t.Field("e").c_str(), nullptr);
        } else if (i >= from && t.kind == "STREAM" && t.Has("start")) {
            cell.known = true;
            return cell;
        }
    }
    return {};
}

// How long (ms) the cell was connected at e from entry `from` on, up to the last entry.
double ConnectedMsAt(const std::vector<TraceEntry>& trace, size_t from, double e)
{
    double total = 0, since = -1;
    for (size_t i = from; i < trace.size(); ++i) {
        const TraceEntry& t = trace[i];
        if (t.kind != "CELL") continue;
        if (since >= 0) total += t.ms - since;
        const bool at = std::fabs(std::strtod(t.Field("e").c_str(), nullptr) - e) < kHeldTolerance;
        since = t.Int("on") == 1 && at ? t.ms : -1;
    }
    if (since >= 0 && !trace.empty()) total += trace.back().ms - since;
    return total;
}

int StreamEnds(const std::vector<TraceEntry>& trace, size_t from)
{
    int ends = 0;
    for (size_t i = from; i < trace.size(); ++i)
        ends += trace[i].kind == "STREAM" && trace[i].Has("end");
    return ends;
}

// A probe scan: its technique and scan mode.
// A technique run from Init E to Final E with its own settings.
struct PotentialCase {
    const char* name;
    int technique;
    std::function<void(CRunEngine&)> more;
};

struct ProbeCase {
    const char* name;
    int technique, mode;
};

class ReadingsOnCell : public ProbeInstrumentFixture {
protected:
    RunResult RunOnCell(const std::function<void(CRunEngine&)>& configure, bool openPort,
                        bool keptOn)
    {
        g_bStopRequest = 0;
        RunHost host;
        return host.Run([&](CRunEngine& e) {
            configure(e);
            e.m_bCellOnBetweenRuns = keptOn;
            if (openPort) e.m_link.OpenPort();
        });
    }
    // An i-t at `held` V, kept on or off; the trace's length after it.
    size_t RunFarAway(float held, bool keptOn)
    {
        const RunResult it = RunOnCell(
            [held](CRunEngine& e) {
                e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
                e.m_nTechnique = 11;
                e.m_bCathodicPositive = 1;
                e.m_bCheckConnection = 0;
                e.m_fInitE = held;
                e.m_fRunTime = 0.2f;
                e.m_fSampleInterval = e.m_fSampleIntervalParam = 0.01f;
                e.m_fSensitivity = 1e-3f, e.m_nSensIndex = 2;
                e.m_fQuietTime = 0;
            },
            true, keptOn);
        EXPECT_EQ(it.runError, 0) << ::testing::PrintToString(boxes.Texts());
        return instrument->Trace().size();
    }
    void HoldsOnTheCell(const std::vector<ProbeCase>& cases);
    void ReadsOnTheCell(const std::vector<PotentialCase>& cases);
};

TEST_F(ReadingsOnCell, SwappedDifferenceScanRunsOnTheCellAtInitPlusDiffE)
{
    struct Case {
        const char* name;
        int technique;
        float quiet, deposition;
    };
    const Case cases[] = {
        {"CV, quiet time", 0, 0.3f, 0},
        {"LSV, deposition and quiet time", 1, 0.2f, 0.3f},
    };
    constexpr float kInit = -0.2f, kDiff = 0.15f;
    for (const Case& c : cases) {
        for (const bool keptOn : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (keptOn ? ", kept on" : ", kept off"));
            StartCell();
            const size_t mark = RunFarAway(-2.0f, keptOn);
            const RunResult r = RunOnCell(
                [&](CRunEngine& e) {
                    vnk::test::RedoxCvParameters(e);
                    e.m_nTechnique = c.technique;
                    e.m_fInitE = e.m_fLowE = kInit;
                    e.m_fHighE = 0.3f;
                    e.m_fFinalE = 0.3f;
                    e.m_fSegments = e.m_fCycles = 1;
                    e.m_fScanRate = 0.5f;
                    e.m_fSensitivity2 = 1e-5f;
                    e.m_nSensIndex2 = 4;
                    e.m_bSwapElectrodes = 1;
                    e.m_bE2DiffScan = 1;
                    e.m_fDiffE = kDiff;
                    e.m_fQuietTime = c.quiet;
                    e.m_nQuietDisplay = 1; // the quiet time reads the current
                    e.m_bStrippingMode = c.deposition > 0;
                    e.m_fDepositionTime = c.deposition;
                    e.m_bDepositAtDepositionE = 0;
                },
                false, keptOn);
            EXPECT_EQ(r.runError, 0) << ::testing::PrintToString(boxes.Texts());
            EXPECT_GT(r.points, 0);
            const std::vector<TraceEntry> trace = instrument->Trace();
            EXPECT_EQ(StreamEnds(trace, mark), 1) << "the sweep did not reach its end";
            EXPECT_EQ(ReadingsOffCell(trace, mark), "") << "readings with the cell off";
            const CellAt start = CellAtStream(trace, mark);
            ASSERT_TRUE(start.known) << "no sweep";
            EXPECT_TRUE(start.on) << "the sweep started on the dummy";
            EXPECT_NEAR(start.e, double(kInit) + kDiff, kHeldTolerance);
            // A cell kept on stays connected after the run; one kept off is off.
            const std::vector<vnk::test::CellPoint> end = vnk::test::CellPoints(trace, mark);
            ASSERT_FALSE(end.empty());
            EXPECT_EQ(end.back().on, keptOn) << "the run's end";
            TearDown();
        }
    }
}

// Each case after an i-t at -2 V, kept on and kept off: the three preconditioning holds,
// none at the probe's own 0.5 V, each on the electrode for its time.
void ReadingsOnCell::HoldsOnTheCell(const std::vector<ProbeCase>& cases)
{
    const float holdE[3] = {0.3f, -0.5f, 0.8f};
    constexpr float kHoldS = 0.15f;
    for (const ProbeCase& c : cases) {
        for (const bool keptOn : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (keptOn ? ", kept on" : ", kept off"));
            Start(c.mode == 2 ? "insulator" : "disk", c.mode == 2 ? "2" : "0");
            g_fPiezoX = g_fPiezoY = g_fPiezoZ = 42.5f;
            const size_t mark = RunFarAway(-2.0f, keptOn);
            const RunResult r = RunOnCell(
                [&](CRunEngine& e) {
                    e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
                    e.m_nTechnique = c.technique;
                    e.m_nScanMode = c.mode;
                    e.m_fSensitivity = e.m_fSensitivity2 = 1e-9f;
                    e.m_nSensIndex = e.m_nSensIndex2 = 8;
                    e.m_bAutoSens = 1;
                    e.m_fProbeE = 0.5f;
                    e.m_fQuietTime = 0;
                    e.m_fMaxZIncr = 0.5f;
                    e.m_fCathodicCurrent = 0.5e-9f;
                    e.m_fTolerance = 2;
                    e.m_nCheckTimeMs = 0;
                    e.m_fFrequency = 10000;
                    e.m_fAmplitude = 0.01f;
                    e.m_fIncrTime = 0.01f;
                    e.m_fIncrDist = 4;
                    e.m_fXDistance = 8;
                    e.m_fYDistance = c.technique == 23 ? 8 : 0;
                    e.m_nPositioner = 0;
                    for (float& range : e.m_afPiezoRange) range = 85;
                    e.m_bPrecondition = 1;
                    for (int k = 0; k < 3; ++k) {
                        e.m_fPrecondE[k] = holdE[k];
                        e.m_fPrecondT[k] = kHoldS;
                    }
                },
                false, keptOn);
            EXPECT_EQ(r.runError, 0) << ::testing::PrintToString(boxes.Texts());
            EXPECT_EQ(r.stopped, 0);
            EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
            const std::vector<TraceEntry> trace = instrument->Trace();
            // Each hold on the electrode for its time (the host times it; the trace's clock
            // is the same wall clock).
            for (int k = 0; k < 3; ++k)
                EXPECT_GE(ConnectedMsAt(trace, mark, holdE[k]), 0.95 * kHoldS * 1000)
                    << "hold " << k + 1 << " at " << holdE[k] << " V";
            TearDown();
        }
    }
}

// Each case after an i-t at +2 V, kept on and kept off, with its quiet time read: every
// reading on the cell, the run to its end. The potential fields the technique does not use
// hold a potential of their own, so that none of them stands in for one the run sets.
void ReadingsOnCell::ReadsOnTheCell(const std::vector<PotentialCase>& cases)
{
    for (const PotentialCase& c : cases) {
        for (const bool keptOn : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (keptOn ? ", kept on" : ", kept off"));
            StartCell();
            const size_t mark = RunFarAway(2.0f, keptOn);
            const RunResult r = RunOnCell(
                [&](CRunEngine& e) {
                    e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
                    e.m_nTechnique = c.technique;
                    e.m_bCathodicPositive = 1;
                    e.m_bCheckConnection = 0;
                    e.m_fInitE = -0.1f, e.m_fFinalE = 0.4f;
                    e.m_fHighE = 0.4f, e.m_fLowE = -0.1f;
                    e.m_fIncrE = 0.01f;
                    e.m_fSensitivity = e.m_fSensitivity2 = 1e-5f;
                    e.m_nSensIndex = e.m_nSensIndex2 = 4;
                    e.m_fCycles = e.m_fSegments = 1;
                    e.m_fQuietTime = 0.2f;
                    e.m_nQuietDisplay = 1;
                    for (float* unused : {&e.m_fSecondE, &e.m_fPreelecE, &e.m_fDepositionE,
                                          &e.m_fProbeE, &e.m_fProbeE2, &e.m_fSubstrateE,
                                          &e.m_fSubstrateE2, &e.m_fPulseE, &e.m_fPulse2E})
                        *unused = 0.35f;
                    for (float& unused : e.m_fStepE) unused = 0.35f;
                    for (float& unused : e.m_fSweepStartE) unused = 0.35f;
                    for (float& unused : e.m_fSweepEndE) unused = 0.35f;
                    if (c.more) c.more(e);
                },
                false, keptOn);
            EXPECT_EQ(r.runError, 0) << ::testing::PrintToString(boxes.Texts());
            EXPECT_GT(r.points, 0);
            const std::vector<TraceEntry> trace = instrument->Trace();
            EXPECT_GE(StreamEnds(trace, mark), 1) << "the run did not reach its end";
            EXPECT_EQ(ReadingsOffCell(trace, mark), "") << "readings with the cell off";
            TearDown();
        }
    }
}

TEST_F(ReadingsOnCell, PotentialRunsReadOnlyOnTheCell)
{
    ReadsOnTheCell({
        {"CV", TECH_CV, [](CRunEngine& e) { e.m_fScanRate = 0.5f, e.m_fSampleInterval2 = 0.001f; }},
        {"DPV", TECH_DPV,
         [](CRunEngine& e) {
             e.m_fAmplitude = 0.05f, e.m_fPulseWidth = 0.01f, e.m_fSampleWidth = 0.005f;
             e.m_fPulsePeriod = 0.02f;
         }},
        {"i-t", TECH_IT,
         [](CRunEngine& e) {
             e.m_fRunTime = 0.2f, e.m_fSampleInterval = e.m_fSampleIntervalParam = 0.01f;
         }},
    });
}

TEST_F(ReadingsOnCell, ProbeScanCurvesHoldTheirPreconditioningOnTheCell)
{
    HoldsOnTheCell({{"scan curve", 25, 0}, {"scan curve, constant current", 25, 2}});
}

TEST_F(ReadingsOnCell, ProbeImagesHoldTheirPreconditioningOnTheCell)
{
    HoldsOnTheCell({{"image", 23, 0}, {"image, constant current", 23, 2}});
}

} // namespace readings_on_cell
