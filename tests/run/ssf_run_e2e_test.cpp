// Sweep-step functions against vnk-instrument's redox couple: the segment table of command
// 81, live and kept segments and their points, the couple's peak and Cottrell decay, the
// segment ends, a Stop that keeps the kept segment, the refusal of a too wide span, the
// auxiliary voltage of the dual form and the retrieve file.
#include "run/CRunEngine.h"

#include "CellInstrumentTest.h"
#include "control/RunRequests.h"
#include "platform/Paths.h"
#include "platform/RecordingSurface.h"
#include "run/RetrieveFile.h"
#include "run/RunErrors.h"
#include "settings/SettingsGlobals.h"
#include "support/EmulatedCouple.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using vnk::test::Select;

namespace {

struct Segments {
    float sweep[6][3] = {}; // init E, final E, rate
    float step[6][2] = {};  // E, time
};

class SsfOnInstrument : public CellInstrumentTest {
protected:
    RunResult Run(RunHost& host, const Segments& s, float sweepSI, float stepSI, int aux = 0)
    {
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_nTechnique = 27;
            e.m_fInitE = s.sweep[0][0];
            e.m_fFinalE = s.sweep[0][1];
            for (int i = 0; i < 6; ++i) {
                e.m_fSweepStartE[i] = s.sweep[i][0];
                e.m_fSweepEndE[i] = s.sweep[i][1];
                e.m_fSweepRate[i] = s.sweep[i][2] > 0 ? s.sweep[i][2] : 0.1f;
                e.m_fStepE[i] = s.step[i][0];
                e.m_fStepTime[i] = s.step[i][1];
            }
            e.m_fSampleInterval2 = sweepSI;
            e.m_fRunTime = stepSI;
            e.m_bAuxRecording = aux;
            e.m_bCheckConnection = 0;
            e.m_link.OpenPort();
        });
    }
    std::vector<int> TableWords() const { return LastFrame(81); }
};

bool HasText(RunHost& host, const std::string& text)
{
    const auto texts = static_cast<vnk::RecordingSurface&>(host.SurfaceInUse()).Texts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

TEST_F(SsfOnInstrument, LiveAndKeptSegmentsInOrder)
{
    Segments s;
    s.sweep[0][0] = 0, s.sweep[0][1] = 0.5f, s.sweep[0][2] = 0.1f; // live, 32-bit sums per mV
    s.step[0][0] = 0.5f, s.step[0][1] = 0.5f;                      // live, 50 points
    s.sweep[1][0] = 0.5f, s.sweep[1][1] = 0, s.sweep[1][2] = 1.0f; // too fast to stream: kept
    s.step[1][0] = 0, s.step[1][1] = 0.3f;                         // live, 30 points
    RunHost host;
    const RunResult r = Run(host, s, 0.001f, 0.01f);
    ASSERT_EQ(r.returned, 1) << BoxTexts();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();

    const std::vector<int> w = TableWords();
    ASSERT_EQ(w.size(), 152u);
    const int modes[12] = {4, 4, 1, 4, 0, 0, 0, 0, 0, 0, 0, 0};
    const int lengths[12] = {500, 50, 500, 30, 0, 0, 0, 0, 0, 0, 0, 0}; // sweeps in mV
    const int enabled[12] = {1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(w[48 + k], modes[k]);
        EXPECT_EQ(w[72 + k], lengths[k]);
        EXPECT_EQ(w[96 + k], enabled[k]);
    }
    EXPECT_EQ(w[60 + 0], 500);       // conversions per reading of sweep 1, tenths
    EXPECT_NEAR(w[60 + 1], 3800, 1); // step 1: (0.01 - 4 dead times) / 2 us
    EXPECT_EQ(w[60 + 2], 6);         // the kept sweep's band
    EXPECT_EQ(w[84 + 1], 32768 + 5000);
    EXPECT_EQ(w[84 + 2], 32768 + 5000);
    EXPECT_EQ(w[108], 1);
    EXPECT_EQ(w[109], 0);
    EXPECT_EQ(w[114], 37);
    EXPECT_EQ(w[114 + 18], 1);  // mV per point
    EXPECT_EQ(w[114 + 21], 10); // DAC steps per mV
    EXPECT_EQ(w[114 + 36], 0);  // not dual

    ASSERT_EQ(r.points, 1080);
    const int expectedEnds[12] = {500,  550,  1050, 1080, 1080, 1080,
                                  1080, 1080, 1080, 1080, 1080, 1080};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(r.segmentPoints[k], expectedEnds[k]) << k;
    // Sweep 1 live: from one interval past Init E; the oxidation peak of the couple.
    EXPECT_NEAR(r.x[0], 0.001, 1e-5);
    EXPECT_NEAR(r.x[499], 0.5, 1e-4);
    const auto peak = std::max_element(r.y.begin(), r.y.begin() + 500);
    EXPECT_NEAR(r.x[size_t(peak - r.y.begin())], 0.2285, 0.006);
    const double f = couple::kFaraday / (couple::kGas * couple::kT);
    const double ip = 0.4463 * couple::kFaraday * couple::kArea * couple::kConc *
                      std::sqrt(f * 0.1 * couple::kDiff);
    EXPECT_NEAR(*peak, ip, 0.1 * ip);
    // Step 1 at the limiting potential: the current decays with time.
    EXPECT_NEAR(r.x[500], 0.01, 1e-6);
    EXPECT_NEAR(r.x[549], 0.5, 1e-5);
    EXPECT_GT(r.y[505], r.y[549]);
    EXPECT_GT(r.y[549], 0);
    // Sweep 2 came after the run, from its Init E; reduction on the way back.
    EXPECT_NEAR(r.x[550], 0.5, 1e-5);
    EXPECT_NEAR(r.x[1049], 0.001, 1e-4);
    const auto low = std::min_element(r.y.begin() + 550, r.y.begin() + 1050);
    EXPECT_LT(*low, -0.3 * ip);
    EXPECT_TRUE(HasText(host, "Segment 3:  Sweep"));
    EXPECT_TRUE(HasText(host, "Post-Run Data transfer: Segment 3 - Sweep"));
    // Step 2 at 0 V reduces what the run made.
    EXPECT_NEAR(r.x[1079], 0.3, 1e-5);
    EXPECT_LT(r.y[1050], 0);
}

TEST_F(SsfOnInstrument, StepFromRestFollowsCottrellAndIsRetrieved)
{
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    Segments s;
    s.step[0][0] = 0.6f, s.step[0][1] = 1.0f;
    RunHost host;
    const RunResult r = Run(host, s, 0.001f, 0.01f);
    ASSERT_EQ(r.returned, 1) << BoxTexts();
    ASSERT_EQ(r.points, 100);
    const double cottrell =
        couple::kFaraday * couple::kArea * couple::kConc * std::sqrt(couple::kDiff / M_PI);
    for (int n : {9, 29, 59, 99}) {
        SCOPED_TRACE(n);
        EXPECT_NEAR(r.x[size_t(n)], 0.01 * (n + 1), 1e-5);
        EXPECT_NEAR(r.y[size_t(n)] * std::sqrt(r.x[size_t(n)]), cottrell, 0.08 * cottrell);
    }
    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(vnk::SettingsFile(".tmp"), file));
    ASSERT_TRUE(file.hasSegmentCounts);
    EXPECT_EQ(file.segmentCounts[0], 0);
    EXPECT_EQ(file.segmentCounts[1], 100);
    EXPECT_EQ(file.segmentCounts[2], 0);
    ASSERT_EQ(file.records.size(), 100u);
    EXPECT_FLOAT_EQ(file.records[99][0], r.x[99]);
    EXPECT_FLOAT_EQ(file.records[99][1], r.y[99]);
}

TEST_F(SsfOnInstrument, StopKeepsTheKeptSweepAndSkipsTheRest)
{
    Segments s;
    s.sweep[0][0] = 0, s.sweep[0][1] = 0.3f, s.sweep[0][2] = 1.0f;      // kept, 300 points
    s.step[0][0] = 0.3f, s.step[0][1] = 0.5f;                           // live, 50 points
    s.sweep[1][0] = 0.3f, s.sweep[1][1] = -0.3f, s.sweep[1][2] = 0.01f; // live, slow
    s.step[1][0] = 0, s.step[1][1] = 1.0f;                              // never reached
    RunHost host;
    bool sent = false;
    host.onPump = [&](const CRunEngine& e) {
        if (!sent && e.m_nPoints > 350 + 40) {
            g_bStopRequest = 1;
            sent = true;
        }
    };
    const RunResult r = Run(host, s, 0.001f, 0.01f);
    EXPECT_EQ(r.stopped, 1);
    ASSERT_GT(r.points, 390);
    ASSERT_LT(r.points, 950);
    EXPECT_EQ(r.segmentPoints[0], 300);
    EXPECT_EQ(r.segmentPoints[1], 350);
    EXPECT_EQ(r.segmentPoints[2], r.points);
    EXPECT_EQ(r.segmentPoints[3], r.points);
    // The kept sweep arrived after the Stop.
    EXPECT_NEAR(r.x[0], 0, 1e-6);
    EXPECT_NEAR(r.x[299], 0.299, 1e-4);
    EXPECT_GT(*std::max_element(r.y.begin(), r.y.begin() + 300), 1e-7);
    EXPECT_TRUE(HasText(host, "Post-Run Data transfer: Segment 1 - Sweep"));
}

TEST_F(SsfOnInstrument, RefusesSpansBeyondTwiceTheWindowAndCoarsensBeyondIt)
{
    {
        Segments s;
        s.sweep[0][0] = -9, s.sweep[0][1] = 5, s.sweep[0][2] = 1;
        RunHost host;
        Run(host, s, 0.001f, 0.01f);
        ASSERT_EQ(boxes.Texts().size(), 1u) << BoxTexts();
        EXPECT_EQ(
            boxes.Texts()[0],
            "The difference between all potentials (Init E, Final E, and Step E) should be less than 13.1 V.");
        EXPECT_TRUE(TableWords().empty());
    }
    Restart();
    {
        // 0 to 5 V and a step to -3 V: 8 V, the 0.2 mV step, no shift needed.
        Segments s;
        s.sweep[0][0] = 0, s.sweep[0][1] = 5, s.sweep[0][2] = 50;
        s.step[0][0] = -3, s.step[0][1] = 0.01f;
        RunHost host;
        const RunResult r = Run(host, s, 0.01f, 0.001f);
        EXPECT_EQ(r.returned, 1);
        const auto ranges = Select(instrument->Trace(), "CMD", 74);
        ASSERT_FALSE(ranges.empty());
        EXPECT_EQ(ranges.back().Words(), std::vector<int>{0});
        const std::vector<int> w = TableWords();
        ASSERT_EQ(w.size(), 152u);
        EXPECT_EQ(w[84 + 0], 32768);
        EXPECT_EQ(w[84 + 1], 32768 - 15000);
        EXPECT_EQ(w[114 + 21], 5);
        EXPECT_EQ(w[48 + 0], 1);
        EXPECT_EQ(w[48 + 1], 1); // 1 ms steps are kept too
        EXPECT_EQ(w[114 + 18], 10);
        EXPECT_EQ(r.points, 500 + 10);
    }
}

// A sequence of which no segment would run is refused before anything is sent: nothing to
// measure is a failure, not an empty success.
TEST_F(SsfOnInstrument, NoSegmentToRunIsRefusedBeforeTheTableIsSent)
{
    Segments s;
    s.sweep[0][0] = 0, s.sweep[0][1] = 0.009f; // shorter than 10 mV
    s.step[0][0] = 0.3f, s.step[0][1] = 0.02f; // shorter than three intervals
    RunHost host;
    const RunResult r = Run(host, s, 0.001f, 0.01f);
    EXPECT_EQ(r.returned, 0);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{RunErrorText(RUNERR_SSF_NO_SEGMENT)});
    EXPECT_TRUE(TableWords().empty());
}

TEST_F(SsfOnInstrument, DualRecordsTheAuxiliaryVoltage)
{
    Segments s;
    s.sweep[0][0] = 0, s.sweep[0][1] = 0.3f, s.sweep[0][2] = 0.1f;
    s.step[0][0] = 0.3f, s.step[0][1] = 0.2f;
    RunHost host;
    const RunResult r = Run(host, s, 0.002f, 0.01f, 1);
    ASSERT_EQ(r.returned, 1) << BoxTexts();
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    const std::vector<int> w = TableWords();
    ASSERT_EQ(w.size(), 152u);
    EXPECT_EQ(w[48 + 0], 14);
    EXPECT_EQ(w[48 + 1], 14);
    EXPECT_EQ(w[114 + 36], 1);
    ASSERT_EQ(r.points, 150 + 20);
    const std::vector<float>& voltages = r.y2; // behind the currents, on the same X
    ASSERT_EQ(voltages.size(), 170u);
    EXPECT_EQ(r.x2, r.x);
    // The auxiliary input reads the applied potential.
    EXPECT_NEAR(voltages[0], 0.002, 0.002);
    EXPECT_NEAR(voltages[149], 0.3, 0.002);
    EXPECT_NEAR(voltages[169], 0.3, 0.002);
    EXPECT_NEAR(r.x[149], 0.3, 1e-4);
    EXPECT_GT(*std::max_element(r.y.begin(), r.y.begin() + 150), 1e-6);
}

} // namespace
