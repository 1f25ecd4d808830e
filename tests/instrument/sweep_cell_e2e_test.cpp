// A sweep run through the serial link against vnk-instrument reads the cell at the potential
// the sweep applies: Ohm's law on the resistor cell at every point, the internal dummy cell
// (and no faradaic current) when the run leaves the cell switched off, and, in the real-time
// mode that reports one reading per sample interval, the group's mean at the potential the
// program puts the point at.
#include "run/CRunEngine.h"

#include "link/LinkState.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentFixture.h"
#include "support/PromptRecorder.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

using vnk::test::InstrumentProcess;
using vnk::test::Select;

namespace {

class SweepOnCell : public vnk::test::InstrumentTest {
protected:
    void Start(std::vector<std::string> args)
    {
        StartInstrument(std::move(args));
        vnk::test::PointRunAt(false);
    }
    // A linear sweep from -0.8 to +0.8 V on 1e-4 A/V, then what `more` changes. No
    // connection check: with the cell off the cells' potential inputs read their rest, far
    // from -0.8 V.
    RunResult Sweep(const std::function<void(CRunEngine&)>& more = {})
    {
        RunHost host;
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_fInitE = e.m_fLowE = -0.8f;
            e.m_fHighE = 0.8f;
            e.m_fSegments = e.m_fCycles = 1;
            e.m_fSensitivity = 1e-4f;
            e.m_nSensIndex = 3;
            e.m_bCheckConnection = 0;
            if (more) more(e);
            e.m_link.OpenPort();
        });
    }
};

TEST_F(SweepOnCell, ResistorCellGivesOhmsLawAtEveryPoint)
{
    constexpr double kOhms = 10000;
    Start({"--resistor", "10000", "--speed", "25"});
    const RunResult r = Sweep();
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(r.points, 1600);
    const double full = 0.8 / kOhms;
    for (int k = 0; k < r.points; ++k)
        ASSERT_NEAR(r.y[size_t(k)], r.x[size_t(k)] / kOhms, 1e-3 * full)
            << "E = " << r.x[size_t(k)];
}

TEST_F(SweepOnCell, CellLeftOffReadsTheInternalDummyAndNoFaradaicCurrent)
{
    Start({"--redox", "--cdl", "0", "--speed", "25"});
    const RunResult r = Sweep([](CRunEngine& e) {
        e.m_bInternalDummyCell = 1;
        e.m_fInitE = e.m_fLowE = -0.4f;
        e.m_fHighE = 0.6f; // through the couple's wave at 0.2 V
        e.m_fSensitivity = 1e-3f;
        e.m_nSensIndex = 2;
    });
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 2).empty()); // the cell was never switched on
    ASSERT_EQ(r.points, 1000);
    // The couple's 19 uA peak would stand 3 % above the dummy's 0.6 mA.
    for (int k = 0; k < r.points; ++k)
        ASSERT_NEAR(r.y[size_t(k)], r.x[size_t(k)] / 1000.0, 1e-3 * 0.6e-3)
            << "E = " << r.x[size_t(k)];
}

TEST_F(SweepOnCell, CellLeftOffReadsTheDummyOnTheWorkingLeadInTheTwoElectrodeModes)
{
    // With the cell off the working-electrode lead sits on the 1 kOhm dummy at the potential
    // its own converters hold, and electrode 2, in a cell that is not connected, carries
    // nothing: in the two-channel sweep the lead sweeps, in the swapped one it holds still
    // while electrode 2 sweeps (the program stores electrode 2's channel first).
    Start({"--redox", "--cdl", "0", "--speed", "25"});
    for (const bool swap : {false, true}) {
        SCOPED_TRACE(swap ? "swapped" : "two-channel");
        const size_t mark = instrument->Trace().size();
        const RunResult r = Sweep([swap](CRunEngine& e) {
            e.m_bInternalDummyCell = 1;
            e.m_bE2On = 1;
            e.m_fSecondE = e.m_fStepE[1] = 0.3f;
            e.m_bSwapElectrodes = swap;
            e.m_fInitE = e.m_fLowE = -0.4f;
            e.m_fHighE = 0.6f;
            e.m_fSensitivity = e.m_fSensitivity2 = 1e-3f;
            e.m_nSensIndex = e.m_nSensIndex2 = 2;
        });
        ASSERT_EQ(r.returned, 1) << ::testing::PrintToString(boxes.Texts());
        ASSERT_GT(r.points, 500);
        ASSERT_EQ(r.y2.size(), size_t(r.points));
        // The lead's potential when the sweep started, from the instrument's CELL lines.
        const auto trace = instrument->Trace();
        double lead = 0;
        for (size_t i = 0; i < trace.size(); ++i) {
            if (trace[i].kind == "CELL") lead = std::stod(trace[i].Field("e"));
            if (i >= mark && trace[i].kind == "STREAM" && trace[i].Has("start")) break;
        }
        // 2 % of the dummy's 0.6 mA: the couple's collector current (0.12 mA at 0.3 V) and the
        // dummy on the sweeping electrode (up to 0.6 mA) lie far outside.
        constexpr double kWithin = 0.02 * 0.6e-3;
        const std::vector<float>& onLead = swap ? r.y2 : r.y;
        const std::vector<float>& second = swap ? r.y : r.y2;
        for (int k = 0; k < r.points; ++k) {
            const double e = swap ? lead : r.x[size_t(k)];
            ASSERT_NEAR(onLead[size_t(k)], e / 1000.0, kWithin) << "E = " << r.x[size_t(k)];
            ASSERT_NEAR(second[size_t(k)], 0.0, kWithin) << "E = " << r.x[size_t(k)];
        }
    }
}

TEST_F(SweepOnCell, SummedGroupReadsTheMeanAtThePointsPotential)
{
    constexpr double kOhms = 10000;
    Start({"--resistor", "10000", "--speed", "10"});
    const RunResult r = Sweep([](CRunEngine& e) {
        e.m_fScanRate = 1.0f; // beyond the slow link's real-time rate: one reading a point
        e.m_fSampleInterval2 = 0.01f;
    });
    ASSERT_EQ(r.returned, 1);
    ASSERT_EQ(r.acqMode, 3);
    ASSERT_GT(r.points, 150);
    std::vector<vnk::test::TraceEntry> groups;
    for (const auto& e : Select(instrument->Trace(), "SWEEP"))
        if (e.Has("point")) groups.push_back(e);
    ASSERT_GE(groups.size(), size_t(r.points));
    for (int k = 0; k < r.points; ++k) {
        const double applied = std::stod(groups[size_t(k)].Field("E"));
        ASSERT_NEAR(r.x[size_t(k)], applied, 1e-4) << k; // the axis at the group's mean
        ASSERT_NEAR(r.y[size_t(k)] * kOhms, applied, 1e-3 * 0.8) << k; // the reading its mean
    }
}

} // namespace
