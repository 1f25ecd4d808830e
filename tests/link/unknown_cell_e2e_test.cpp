// A cell the program does not know, after the port is opened anew (the program started again
// while the instrument still holds a cell kept on between runs), counts as connected for every
// sender: after an i-t at 0.5 V kept on and the port opened anew, with "kept on" no longer set,
// a run kept off or on, Control > Step Functions' start and stop, Control > Cell's Cell On and
// Setup > Hardware Test's Set DACs and self test never leave the connected cell at a potential
// other than the 0.5 V it held and those they were given.
#include "link/CInstrumentCommand.h"

#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"
#include "run/CHardwareTestDlg.h"
#include "run/CRunEngine.h"
#include "support/HeldRun.h"
#include "support/InstrumentFixture.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr float kHeld = 0.5f, kAsked = -0.3f;

RunResult RunKept(int technique, bool keptOn, const std::function<void(CRunEngine&)>& settings)
{
    RunHost host;
    return host.Run([&](CRunEngine& e) {
        e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        e.m_nTechnique = technique;
        e.m_bCheckConnection = 0;
        e.m_fQuietTime = 0;
        e.m_fSensitivity = 1e-3f, e.m_nSensIndex = 2;
        settings(e);
        e.m_bCellOnBetweenRuns = keptOn;
    });
}

struct Case {
    const char* name;
    std::vector<double> asked; // besides the potential held
    std::function<void()> send;
};

const Case kCases[] = {
    {"an i-t kept off", {kAsked}, [] { ASSERT_EQ(vnk::test::RunItAt(kAsked, false).runError, 0); }},
    {"an i-t kept on", {kAsked}, [] { ASSERT_EQ(vnk::test::RunItAt(kAsked, true).runError, 0); }},
    {"an OCP-t kept off",
     {},
     [] {
         const RunResult r = RunKept(TECH_OCPT, false, [](CRunEngine& e) {
             e.m_fRunTime = 0.2f;
             e.m_fSampleInterval = e.m_fSampleIntervalParam = 0.01f;
             e.m_fHighE = 5, e.m_fLowE = -5;
         });
         ASSERT_EQ(r.runError, 0);
     }},
    {"a CP kept off",
     {},
     [] {
         const RunResult r = RunKept(TECH_CP, false, [](CRunEngine& e) {
             vnk::test::RedoxCpParameters(e);
             vnk::test::HoldingCpSegments(e, 1, 0, 0);
         });
         ASSERT_EQ(r.runError, 0);
     }},
    {"Step Functions started and stopped",
     {kAsked},
     [] {
         CInstrumentCommand step;
         step.m_nModel = vnk::protocol::kModelClosedLoopProbe;
         step.m_fE1 = step.m_fE2 = step.m_fE3 = kAsked;
         step.m_fT1 = step.m_fT2 = step.m_fT3 = 0.02f;
         step.m_fCycles = 2;
         step.StartStepFunctions();
         ASSERT_EQ(step.m_bLinked, 1);
         step.StopStepFunctions();
     }},
    {"Cell On",
     {kAsked},
     [] {
         CInstrumentCommand cmd;
         cmd.m_nModel = vnk::protocol::kModelClosedLoopProbe;
         cmd.m_fCellOnE = kAsked;
         cmd.CellOnAtPotential();
         ASSERT_EQ(cmd.m_bLinked, 1);
     }},
    {"the hardware test's Set DACs",
     {kAsked},
     [] {
         CHardwareTestDlg test;
         test.m_nModel = vnk::protocol::kModelClosedLoopProbe;
         test.m_fE1 = kAsked;
         test.OnSetDacs();
     }},
    {"the hardware self test",
     {},
     [] {
         CHardwareTestDlg test;
         test.m_nModel = vnk::protocol::kModelClosedLoopProbe;
         test.SelfTest();
     }},
};

class ACellNotKnown : public vnk::test::InstrumentTest {};

TEST_F(ACellNotKnown, CountsAsConnectedForEverySenderAfterThePortOpensAnew)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StartInstrument({"--speed", "20"});
        vnk::test::PointRunAt(false);
        ASSERT_EQ(vnk::test::RunItAt(kHeld, true).runError, 0);
        const auto left = vnk::test::CellPoints(instrument->Trace());
        ASSERT_TRUE(!left.empty() && left.back().on);
        ASSERT_NEAR(left.back().e, kHeld, 1e-3);
        CSerialLink port;
        ASSERT_TRUE(port.OpenPort()); // nothing is known of the cell now
        g_bCellOnBetweenRuns = 0;
        const size_t mark = instrument->Trace().size();
        boxes.Clear();
        c.send();
        std::vector<double> allowed = c.asked;
        allowed.push_back(kHeld);
        const vnk::test::CellAway away =
            vnk::test::ConnectedOutside(instrument->Trace(), mark, allowed);
        EXPECT_TRUE(away.text.empty())
            << "connected away from what was held and asked for " << away.ms << " ms, "
            << away.frames << " frames:" << away.text;
        TearDown();
    }
}

} // namespace
