// Surface interrogation against vnk-instrument's redox couple: the two phases' start blocks
// and switch sequences, both data sets kept one behind the other, the probe's titration of
// the layer the substrate left, the three waits between the phases, and the refusals.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/LinkState.h"
#include "platform/RecordingSurface.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <numeric>
#include <thread>

using vnk::test::InstrumentProcess;
using vnk::test::Select;
using vnk::test::TraceEntry;

namespace {

struct SisecmResult {
    RunResult run;
    int probePoints = 0;
    std::vector<float> x, y; // both sets, substrate first
    int32_t sweepWord = 0;
};

// Substrate: 0 -> 0.5 -> 0 V at 0.05 V/s, 1 mV; probe: 0 -> 0.5 V, one segment, the same.
void SweepPhases(CRunEngine& e)
{
    e.m_nModel = 2;
    e.m_nTechnique = 39;
    e.m_fSweepStartE[0] = 0, e.m_fSweepEndE[0] = 0.5f, e.m_fSweepRate[0] = 0.05f;
    e.m_fSweepStartE[1] = 0, e.m_fSweepEndE[1] = 0.5f, e.m_fSweepRate[1] = 0.05f;
    e.m_fCycles = 2;
    e.m_afImpBandCycles[6] = 1;
    e.m_fSampleInterval = 0.001f; // the substrate's interval (the core copies it in)
    e.m_fSampleWidth = 0.001f;    // the probe's
    e.m_fSensitivity = e.m_fSensitivity2 = 1e-4f;
    e.m_nSensIndex = e.m_nSensIndex2 = 3;
    e.m_fQuietTime = 0, e.m_fRunTime = 0;
    e.m_nScanDirection = 0, e.m_nSiMode = 0; // both sweep
    e.m_nPositioner = 0;                     // delay
    e.m_fDelayTime = 0;
    e.m_fStepTime[0] = e.m_fStepTime[1] = 0.01f;
}

class SisecmOnInstrument : public vnk::test::InstrumentTest {
protected:
    void SetUp() override { StartCell(); }
    SisecmResult Run(RunHost& host, const std::function<void(CRunEngine&)>& more = {})
    {
        SisecmResult out;
        host.onFinished = [&](const CRunEngine& e) {
            out.probePoints = e.m_nAuxPoints;
            const int n = e.m_nPoints + e.m_nAuxPoints;
            out.x.assign(e.m_pfX, e.m_pfX + n);
            out.y.assign(e.m_pfY, e.m_pfY + n);
        };
        out.run = host.Run([&](CRunEngine& e) {
            SweepPhases(e);
            if (more) more(e);
            e.m_link.OpenPort();
        });
        return out;
    }
    std::vector<int> PhaseCodes() const
    {
        // From the first input selection to the cell off that ends the probe phase.
        std::vector<int> codes;
        bool on = false;
        for (const TraceEntry& t : Select(instrument->Trace(), "CMD")) {
            const int code = t.Int("code");
            if (code == 10) on = true;
            if (!on) continue;
            codes.push_back(code);
            if (code == 1) break;
        }
        return codes;
    }
};

double Charge(const std::vector<float>& y, size_t from, size_t n, double dt)
{
    return std::accumulate(y.begin() + long(from), y.begin() + long(from + n), 0.0) * dt;
}

TEST_F(SisecmOnInstrument, SweepPhasesKeepBothSetsAndTheProbeTitratesTheLayer)
{
    // Near the substrate's end the program is held up for 300 ms, as a loaded machine holds
    // it: the instrument sweeps on meanwhile, and what it sent beyond the substrate's last
    // point is still on the line when that phase ends.
    RunHost host;
    bool heldUp = false;
    host.onPump = [&](const CRunEngine& e) {
        if (!heldUp && e.m_nAuxPoints == 0 && e.m_nPoints > 900) {
            heldUp = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    };
    const SisecmResult r = Run(host);
    ASSERT_EQ(r.run.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty());
    ASSERT_EQ(r.run.points, 1000); // the substrate's two segments of 500 mV
    ASSERT_EQ(r.probePoints, 500);
    EXPECT_NEAR(r.x[0], 0.0, 1e-6);
    EXPECT_NEAR(r.x[500], 0.5, 1e-4);
    EXPECT_NEAR(r.x[999], 0.001, 1e-4);
    EXPECT_NEAR(r.x[1000], 0.0, 1e-6); // the probe's set behind it
    EXPECT_NEAR(r.x[1499], 0.499, 1e-4);

    // Both forward sweeps see the same couple; the probe's also the titrated layer, whose
    // whole charge n F Gmax it adds (the layer is saturated and used up by the sweep).
    const double dt = 0.001 / 0.05;
    const double extra = Charge(r.y, 1000, 500, dt) - Charge(r.y, 0, 500, dt);
    const double layer = couple::kFaraday * 1e-9 * couple::kArea;
    // "Cathodic Positive" by default: anodic charge is stored negative.
    EXPECT_NEAR(std::fabs(extra), layer, 0.1 * layer);

    // The phases on the wire: input, follower switch, range, potentials, knock, electrode
    // switches, start; between them the substrate let go; the probe's cell off at the end.
    const std::vector<int> expected = {10, 86, 74, 3, 4, 35, 93, 92, 94, 13, 94,
                                       10, 86, 74, 3, 4, 35, 93, 92, 91, 13, 1};
    EXPECT_EQ(PhaseCodes(), expected);
    const auto starts = Select(instrument->Trace(), "CMD", 13);
    ASSERT_EQ(starts.size(), 2u);
    const std::vector<int> s = starts[0].Words(), p = starts[1].Words();
    ASSERT_EQ(s.size(), 37u);
    // Substrate: mode 4, the readings of one millivolt summed in tenths.
    EXPECT_EQ(s[15] + 65536 * s[16], 1000);
    EXPECT_EQ(s[17], 500);
    EXPECT_EQ(s[18], 500);
    EXPECT_EQ(s[19], 4);
    EXPECT_EQ(s[20], 10);
    // 0.001 / 0.05 / 2 us is 9999.99... in the single-precision operands: 999 tenths.
    EXPECT_EQ(s[21], 999);
    EXPECT_EQ(s[22], 0);
    EXPECT_EQ(s[23], 0); // the cell is not kept on
    EXPECT_EQ(s[24], 2);
    EXPECT_EQ(s[25], 1);
    EXPECT_EQ(s[34], 99);
    EXPECT_EQ(p[15] + 65536 * p[16], 500);
    EXPECT_EQ(p[24], 1);
    EXPECT_EQ(p[34], 0);
    const auto inputs = Select(instrument->Trace(), "CMD", 10);
    ASSERT_EQ(inputs.size(), 2u);
    EXPECT_EQ(inputs[0].Words(), std::vector<int>{2});
    EXPECT_EQ(inputs[1].Words(), std::vector<int>{0});
}

TEST_F(SisecmOnInstrument, WideIntervalStartsHalfAStepOnAndStopInTheDelayKeepsTheSubstrate)
{
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nAuxPoints > 0) g_bStopRequest = 1; // the substrate is done: the delay runs
    };
    const SisecmResult r = Run(host, [](CRunEngine& e) {
        e.m_fSampleInterval = 0.002f;
        e.m_fDelayTime = 30;
    });
    ASSERT_EQ(r.run.returned, 1);
    EXPECT_EQ(r.run.stopped, 1);
    ASSERT_EQ(r.run.points, 500);
    EXPECT_EQ(r.probePoints, 0);
    EXPECT_NEAR(r.x[0], 0.001, 1e-6);
    EXPECT_NEAR(r.x[1], 0.003, 1e-6);
    EXPECT_EQ(Select(instrument->Trace(), "CMD", 13).size(), 1u);
}

// A substrate step of 1 s, twice, on 1000 points: its 1 ms interval rises to the 2 ms that
// fits them and stays there (not the 3 ms a single-precision 2.0000002 would round up to).
TEST_F(SisecmOnInstrument, SubstrateStepIntervalRoundsUpToTheDigitThatFits)
{
    StartCell({}, true); // a link fast enough for 1 ms points
    RunHost host;
    const int32_t length = g_nDataLength;
    g_nDataLength = 1000;
    const SisecmResult r = Run(host, [](CRunEngine& e) {
        e.m_nScanDirection = 1; // the substrate steps
        e.m_fPulseWidth = 1;
        e.m_fStepTime[0] = 0.001f;
    });
    g_nDataLength = length;
    ASSERT_EQ(r.run.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    // 500 points a step, which fill the substrate's half: the second step is left out. The
    // probe's sweep of 500 points lies behind them, each set as it was measured.
    ASSERT_EQ(r.run.points, 500);
    ASSERT_EQ(r.probePoints, 500);
    for (int j = 0; j < 500; ++j) ASSERT_NEAR(r.x[j], (j + 1) * 0.002, 1e-5) << j;
    EXPECT_NEAR(r.x[500], 0, 1e-5);
    EXPECT_NEAR(r.x[999], 0.499, 1e-5);
}

TEST_F(SisecmOnInstrument, OpenCircuitWaitStartsTheProbeWhenTheLevelIsCrossed)
{
    // The substrate ends at 0 V, held after its last point (19.98 s of its clock) however late
    // a loaded machine reads it; disconnected, it relaxes towards the couple's rest potential
    // 0.05 V and crosses 0.03 V after about a second of instrument time. The relaxation is
    // held at its start until the program has read it three times, so a slow machine's few
    // readings still come before the level.
    instrument.reset();
    instrument = vnk::test::StartCellInstrument({"--speed", "5"});
    ASSERT_TRUE(instrument->Started()) << instrument->Error();
    ASSERT_TRUE(instrument->Control("hold 19.99"));
    ASSERT_TRUE(instrument->Control("ocp hold"));
    RunHost host;
    bool released = false;
    host.onPump = [&](const CRunEngine& e) {
        // Between the phases the substrate's points wait in the second count.
        if (released || e.m_nAuxPoints == 0 || e.m_nPoints != e.m_nAuxPoints) return;
        const auto codes = Select(instrument->Trace(), "CMD");
        const auto off = std::find_if(codes.rbegin(), codes.rend(), [](const TraceEntry& t) {
            return t.Int("code") == 93 && t.Words() == std::vector<int>{0};
        });
        if (off == codes.rend()) return;
        const auto readings = std::count_if(codes.rbegin(), off,
                                            [](const TraceEntry& t) { return t.Int("code") == 7; });
        if (readings >= 3) released = instrument->Control("ocp release");
    };
    const SisecmResult r = Run(host, [](CRunEngine& e) {
        e.m_nPositioner = 2;
        e.m_fTolerance = 0.03f;
    });
    EXPECT_TRUE(released) << "the program did not read the held potential three times";
    ASSERT_EQ(r.run.returned, 1);
    EXPECT_EQ(r.run.stopped, 0);
    EXPECT_EQ(r.probePoints, 500);
    const std::vector<int> codes = PhaseCodes();
    const auto probeInput = std::find(codes.begin() + 1, codes.end(), 10);
    ASSERT_NE(probeInput, codes.end());
    // Between the phases: a reading, the substrate disconnected, readings until the level,
    // then the substrate let go.
    const std::vector<int> between(codes.begin() + 10, probeInput);
    ASSERT_GE(between.size(), 5u);
    EXPECT_EQ(between[0], 7);
    EXPECT_EQ(between[1], 93);
    EXPECT_EQ(between.back(), 94);
    EXPECT_GE(std::count(between.begin(), between.end(), 7), 4);
    const auto starts = Select(instrument->Trace(), "CMD", 13);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].Words()[23], 1); // the substrate's cell stays on for the reading
}

TEST_F(SisecmOnInstrument, WindowBeyondTwiceTheConvertersSpanIsRefusedBeforeTheStart)
{
    RunHost host;
    const SisecmResult r = Run(host, [](CRunEngine& e) {
        e.m_fSweepStartE[0] = -6.6f;
        e.m_fSweepEndE[0] = 6.6f;
    });
    EXPECT_EQ(r.run.returned, 0); // refused: the last run stays
    EXPECT_EQ(r.run.points, 0);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"High E - Low E should be less than 13.1 V."});
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 13).empty());
}

TEST(SisecmRefusal, ProbeTooFastForTheLinkEvenStepping)
{
    // The dispatcher refuses such rates first; the procedure refuses them itself as well.
    vnk::test::PromptRecorder boxes;
    vnk::RecordingSurface dc(640, 480);
    CRunEngine e;
    SweepPhases(e);
    g_bFastBaud = 0;
    e.m_fSweepRate[1] = 0.6f;
    e.m_nSiMode = 1;
    e.RunSISECM(&dc);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Fast Com Port Speed is required for scan rate > 0.5V/s."});
    EXPECT_EQ(boxes.Requests()[0].caption, "Error");
    EXPECT_EQ(e.m_bLinkOk, 0); // nothing was sent
    EXPECT_EQ(e.m_nPoints, 0);
}

} // namespace
