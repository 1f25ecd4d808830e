// The preconditioning of the runs that hold it with the cell switched on for it (CP, OCP-t:
// cell on, the levels, cell off) on vnk-instrument, after an i-t at 0.5 V kept on or off: the
// cell is connected only at the potential it held and at the preconditioning's levels, never
// at the 0 V the words were left at, up to the start of the run itself.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "support/HeldRun.h"
#include "support/InstrumentFixture.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

constexpr float kHeld = 0.5f, kLevel1 = -0.2f, kLevel2 = 0.3f;

struct Case {
    const char* name;
    int technique;
    bool keptOn; // the i-t before and the run itself
    std::function<void(CRunEngine&)> settings;
};

void Cp(CRunEngine& e)
{
    vnk::test::RedoxCpParameters(e);
    vnk::test::HoldingCpSegments(e, 1, 0, 0);
}

void Ocpt(CRunEngine& e)
{
    e.m_fRunTime = 0.2f;
    e.m_fSampleInterval = e.m_fSampleIntervalParam = 0.01f;
    e.m_fHighE = 5, e.m_fLowE = -5;
}

const Case kCases[] = {
    {"CP kept off", TECH_CP, false, Cp},
    {"CP kept on", TECH_CP, true, Cp},
    {"OCP-t kept off", TECH_OCPT, false, Ocpt},
    {"OCP-t kept on", TECH_OCPT, true, Ocpt},
};

class PreconditioningOnTheCell : public vnk::test::InstrumentTest {};

TEST_F(PreconditioningOnTheCell, ConnectsTheCellAtItsFirstLevelNotAtTheWordsLeft)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        StartInstrument({"--speed", "20"});
        vnk::test::PointRunAt(false);
        ASSERT_EQ(vnk::test::RunItAt(kHeld, c.keptOn).runError, 0);
        const size_t mark = instrument->Trace().size();
        RunHost host;
        const RunResult r = host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = c.technique;
            e.m_bCheckConnection = 0;
            e.m_fQuietTime = 0;
            e.m_fSensitivity = 1e-3f, e.m_nSensIndex = 2;
            c.settings(e);
            e.m_bPrecondition = 1;
            e.m_fPrecondE[0] = kLevel1, e.m_fPrecondE[1] = kLevel2, e.m_fPrecondE[2] = 0.8f;
            e.m_fPrecondT[0] = e.m_fPrecondT[1] = 0.05f, e.m_fPrecondT[2] = 0;
            e.m_bCellOnBetweenRuns = c.keptOn;
        });
        ASSERT_EQ(r.runError, 0);
        // Up to the run's own start.
        std::vector<vnk::test::TraceEntry> trace = instrument->Trace();
        size_t end = mark;
        while (end < trace.size() && trace[end].kind != "STREAM") ++end;
        ASSERT_LT(end, trace.size()) << "the run never started";
        trace.resize(end);
        std::vector<double> allowed{kLevel1, kLevel2};
        if (c.keptOn) allowed.push_back(kHeld);
        const vnk::test::CellAway away = vnk::test::ConnectedOutside(trace, mark, allowed);
        EXPECT_TRUE(away.text.empty()) << "connected away from the levels " << away.ms << " ms, "
                                       << away.frames << " frames:" << away.text;
        TearDown();
    }
}

} // namespace
