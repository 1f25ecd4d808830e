// The connection check before a run against vnk-instrument: a cell with a lead off warns, a
// connected one started away from its rest potential runs, a damaged line does not pass for a
// disconnected electrode, nor a lost information reply for an instrument.
#include "run/CRunEngine.h"

#include "run/CellRunTest.h"
#include "run/InstrumentInfo.h"
#include "support/LinkFailedText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

const char kElectrodeWarning[] =
    "Reference or counter electrode may not be connected. Please check "
    "the connection.\n\nContinue to run?";

class ConnectionCheck : public CellRunTest {
protected:
    // A short i-t at initE with the check on.
    RunResult Run(float initE)
    {
        RunHost host;
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_bCheckConnection = 1;
            e.m_nTechnique = 11;
            e.m_fInitE = initE;
            e.m_fSampleInterval = 0.1f;
            e.m_fRunTime = 1;
            e.m_fSensitivity = 1e-4f;
            e.m_nSensIndex = 3;
            e.m_link.OpenPort();
        });
    }
};

TEST_F(ConnectionCheck, ConnectedCellAwayFromRestRunsAndAnOpenLeadWarns)
{
    // The couple rests near 0 V; the run starts 0.5 V away from it.
    Start();
    boxes.Answer(vnk::IDCANCEL);
    RunResult r = Run(0.5f);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
    EXPECT_EQ(r.returned, 1);
    EXPECT_EQ(r.points, 10);

    // With a lead off the electrode stays at rest: the warning, and Cancel refuses the run.
    ASSERT_TRUE(instrument->Control("electrodes open"));
    r = Run(0.5f);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{kElectrodeWarning});
    EXPECT_EQ(r.returned, 0);
    EXPECT_EQ(r.points, 0);
}

TEST_F(ConnectionCheck, GarbledRepliesAreNoDisconnectedElectrode)
{
    for (const char* seed : {"1", "2", "3", "4", "5", "6"}) {
        SCOPED_TRACE(seed);
        instrument.reset();                             // its link name goes with it
        Start({"--garble-code", "12", "--seed", seed}); // the check's reply
        boxes.Clear();
        const RunResult r = Run(0);
        const std::vector<std::string> texts = boxes.Texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), std::string(kElectrodeWarning)), 0);
        // Noise in place of both readings is a failed link; otherwise the run goes on.
        if (r.returned == 1) {
            EXPECT_EQ(r.points, 10);
        } else {
            EXPECT_EQ(texts, std::vector<std::string>{vnk::test::kRunLinkFailed});
        }
        ResetRunGlobals();
        CloseComPort();
    }
}

TEST_F(ConnectionCheck, InstrumentInformationIsAskedAgainOnlyWhenItWasCutShort)
{
    // A serial with control bytes in it is the instrument's own: the run goes on and keeps it
    // as it came (it was refused twice, and then every run, as a failed link).
    {
        Start({"--serial", "SIM\\x07\\x1B01"});
        const RunResult r = Run(0);
        EXPECT_EQ(r.returned, 1);
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
        EXPECT_EQ(r.points, 10);
        EXPECT_EQ(g_strInstrumentInfo, "SIM\x07\x1B"
                                       "01");
        EXPECT_EQ(vnk::test::Select(instrument->Trace(), "CMD", 62).size(), 1u);
        ResetRunGlobals();
        CloseComPort();
    }
    // A line that loses the reply or turns it to noise: a lost one is asked for once more, and a
    // second loss says the link failed and reads it again next time; one that came is taken.
    int carriedOn = 0, refused = 0;
    for (const char* seed : {"1", "2", "3", "4", "5", "6", "7", "8"}) {
        SCOPED_TRACE(seed);
        instrument.reset();
        Start({"--garble-code", "62", "--seed", seed});
        boxes.Clear();
        RunResult r = Run(0);
        if (r.returned == 1) {
            ++carriedOn;
            EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
            EXPECT_EQ(r.points, 10);
            EXPECT_LE(g_strInstrumentInfo.size(), 16u);
        } else {
            ++refused;
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{vnk::test::kRunLinkFailed});
            EXPECT_EQ(r.points, 0);
            ASSERT_TRUE(instrument->Control("clean"));
            boxes.Clear();
            r = Run(0);
            EXPECT_EQ(r.returned, 1);
            EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts()[0];
            EXPECT_EQ(g_strInstrumentInfo, "SIM00001");
        }
        ResetRunGlobals();
        CloseComPort();
    }
    EXPECT_GT(carriedOn, 0);
}

} // namespace
