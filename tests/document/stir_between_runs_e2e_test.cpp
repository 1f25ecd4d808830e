// "Stir Between Runs" through the document's runs on the emulated couple: with the option
// ticked (as for a new user) every run's end leaves the stirrer on, the next run's start
// stops it before its quiet time, and the run after the stirred pause reads the renewed
// solution; with it cleared the run reads the layer the last one left. Each i-t reads against
// the exact solution of the history the instrument's trace shows (support/DiffusionHistory.h,
// a stir renewing the solution), and the ticked one against a fresh solution's.
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "link/InstrumentProtocol.h"
#include "settings/SettingsGlobals.h"
#include "support/CoupleHistory.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

namespace {

constexpr double kSpeed = 5;

class StirBetweenRuns : public vnk::test::DocumentOnInstrument {
protected:
    void Run()
    {
        doc->OnRunExperiment();
        if (doc->m_bRunning) doc->DoRunExperiment(nullptr);
        ASSERT_EQ(doc->m_bRunFailed, 0);
    }
};

TEST_F(StirBetweenRuns, ARunAfterAStirredPauseReadsTheRenewedSolution)
{
    for (const int stir : {1, 0}) {
        SCOPED_TRACE(stir);
        StartFound({"--redox", "--cdl", "0", "--speed", "5"}); // a fresh solution
        ASSERT_EQ(g_bLinkOk, 1);
        EXPECT_EQ(g_bStirBetweenRuns, 1) << "ticked for a new user";
        g_bStirBetweenRuns = stir;
        // An LSV 0 -> 0.5 V at 0.1 V/s oxidises the layer...
        doc->m_nTechnique = TECH_LSV;
        doc->m_fInitE = 0;
        doc->m_fFinalE = 0.5f;
        doc->m_fScanRate = 0.1f;
        doc->m_fSampleInterval = 0.001f;
        doc->m_fQuietTime = 0;
        doc->m_bAutoSens = 0;
        doc->m_nSensitivityIndex = 3; // 1e-4 A/V
        doc->m_fSensitivity = 1e-4f;
        Run();
        // ... then i-t at 0.3 V: its first reading 10 ms after the step.
        doc->m_nTechnique = TECH_IT;
        doc->m_fInitE = 0.3f;
        doc->m_fRunTime = 0.3f;
        doc->m_fSampleInterval = 0.01f;
        Run();
        const int n = doc->m_nPoints;
        ASSERT_GE(n, 20);

        const auto trace = instrument->Trace();
        int starts = 0, stirsBetween = 0, stirOffAfter = 0;
        for (const auto& c : trace) {
            if (c.kind != "CMD") continue;
            const int code = c.Int("code");
            if (code == kCmdStartSweep || code == kCmdStartIt) ++starts;
            if (starts == 1 && code == kCmdStirOn) ++stirsBetween;
            if (starts == 1 && stirsBetween && code == kCmdStirOff) ++stirOffAfter;
        }
        EXPECT_EQ(starts, 2);
        EXPECT_EQ(stirsBetween, stir) << "the stirrer on after the LSV";
        EXPECT_EQ(stirOffAfter, stir) << "and off before the i-t";

        // The solution renewed when the sweep's cell went off: the trace's history from there
        // (the i-t's cell on at 0.3 V before its start among it).
        std::vector<vnk::test::TraceEntry> renewed = trace;
        for (size_t k = 0, sweeps = 0; k < renewed.size(); ++k) {
            if (renewed[k].kind != "CMD") continue;
            if (renewed[k].Int("code") == kCmdStartSweep) ++sweeps;
            if (sweeps == 1 && renewed[k].Int("code") == kCmdCellOff) {
                vnk::test::TraceEntry stirred = renewed[k];
                stirred.fields["code"] = std::to_string(int(kCmdStirOn));
                renewed.insert(renewed.begin() + std::ptrdiff_t(k) + 1, stirred);
                break;
            }
        }
        couple::DiffusionHistory exact;
        ASSERT_TRUE(couple::HistoryBefore(renewed, kCmdStartIt, kSpeed, exact));
        const double lsb = 10 * 1e-4 / 32768;
        double t = 0;
        for (int k = 0; k < n; ++k) {
            exact.Hold(0.3, doc->m_pfX[k] - t);
            t = doc->m_pfX[k];
            const double i = std::fabs(doc->m_pfY[k]), want = exact.Current();
            if (stir) EXPECT_NEAR(i, want, 0.01 * want + lsb) << "t = " << t;
            else EXPECT_LT(i, 0.9 * want) << "the sweep's layer, t = " << t;
        }
    }
}

} // namespace
