// The potential a run puts on the cell before its procedure starts, on the wire of
// vnk-instrument: the starting potential split between the scan converter (command 3, one
// step a count around 32768) and the bias converter (command 4), by technique. The held
// techniques (i-t, impedance, impedance against time, the sampling scheme) put their Init E
// on the bias converter alone whatever their Final E; a chronoamperogram whose Init E lies
// beyond its window and beyond the scan converter's reach starts at the window's edge; the
// staircase keeps 267 counts of the scan converter's reach in hand. A cell kept on between
// runs is left where the run started, and the next run carries it from there to its own
// starting potential without a potential outside the span of the two, whatever the
// converters' split and the potential range do on the way: the instrument's CELL lines give
// the potential its setting words hold on the working electrode after every frame.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "run/RunConversions.h"
#include "support/CalibrationRead.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The bias converter's word for e volts (the converter's calibration divisor, no RDE trim).
int BiasWord(double e) { return int(std::floor(e * 32767 / 10 / 1.02564 + 32768 + 1e-6)); }

struct RunSpec {
    int technique;
    float initE, finalE, highE, lowE;
    int impMode = 0;
};

// A short run of every technique the tests start, the cell kept on between runs.
void ConfigureStart(CRunEngine& e, const RunSpec& s)
{
    vnk::test::RedoxCvParameters(e);
    e.m_bCheckConnection = 0;
    e.m_nTechnique = s.technique;
    e.m_fInitE = s.initE;
    e.m_fFinalE = s.finalE;
    e.m_fHighE = s.highE;
    e.m_fLowE = s.lowE;
    e.m_nImpMode = s.impMode;
    e.m_fScanRate = 1;
    e.m_fSampleInterval = e.m_fSampleIntervalParam = 0.01f;
    e.m_fRunTime = 1;
    e.m_fPulseWidth = 0.25f;
    e.m_fIncrE = 0.004f;
    e.m_fHighFreq = 1000;
    e.m_fLowFreq = 100;
    e.m_fAmplitude = 0.005f;
    e.m_fFrequency = 100;
    e.m_nSamplingPoints = 100;
    e.m_bCellOnBetweenRuns = 1;
}

struct StartCase {
    const char* name;
    RunSpec run;
    int scanWord, biasWord; // the first potentials the run sends
};

class StartPotentialOnInstrument : public vnk::test::InstrumentTest {};

TEST_F(StartPotentialOnInstrument, TheStartingPotentialSplitByTechnique)
{
    // Worked by hand: the fine step is 0.1 mV (reach 3.2767 V), the coarse one 0.2 mV.
    // clang-format off
    const StartCase cases[] = {
        // Held at Init E, a Final E 7 V away (and one that would take the scan part past
        // the converter's 16 bits) changes nothing.
        {"i-t, Final E 7 V below",             {11, 0.0f,  -7.0f, 0, 0}, 32768, BiasWord(0.0)},
        {"i-t at 0.3 V, Final E 7 V above",    {11, 0.3f,   7.3f, 0, 0}, 32768, BiasWord(0.3)},
        {"impedance, Final E 7 V below",       {14, 0.2f,  -6.8f, 0, 0}, 32768, BiasWord(0.2)},
        {"impedance-time, Final E 7 V above",  {17, -0.1f,  6.9f, 0, 0}, 32768, BiasWord(-0.1)},
        {"sampling scheme, Final E 7 V below", {38, 0.25f, -6.75f, 0, 0}, 32768, BiasWord(0.25)},
        {"i-t beyond the bias range",          {11, 12.0f,  0.0f, 0, 0}, 32768, BiasWord(10.0)},
        // Chronoamperometry, Init E 9 V over a +-0.5 V window (coarse step, reach 6.5534 V):
        // the run starts at High E (0.5 V = 2500 coarse counts), or at Low E from -9 V.
        {"CA, Init E above the window",         {4,  9.0f,  0.0f, 0.5f, -0.5f}, 32768 + 2500, 32768},
        {"CA, Init E below the window",         {4, -9.0f,  0.0f, 0.5f, -0.5f}, 32768 - 2500, 32768},
        // Within reach (fine step) the window's edge is not taken: 3 V on the scan converter.
        {"CA, Init E above the window in reach", {4, 3.0f,  0.0f, 0.5f, -0.5f}, 32768 + 30000, 32768},
        // Staircase 0 -> 5 V: the shift leaves High E at 32500 counts, s = 5 - 3.25 = 1.75 V.
        {"SCV up to 5 V",                       {2,  0.0f,  5.0f, 0, 0}, 32768 - 17500, BiasWord(1.75)},
        {"SCV down to -5 V",                    {2,  0.0f, -5.0f, 0, 0}, 32768 + 17500, BiasWord(-1.75)},
    };
    // clang-format on
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartCell();
        RunHost host;
        const vnk::test::CalibrationRead calibrated;
        host.onPump = [](const CRunEngine&) { g_bStopRequest = 1; }; // the start is all we need
        const RunResult r = host.Run([&](CRunEngine& e) {
            ConfigureStart(e, c.run);
            e.m_link.OpenPort();
        });
        EXPECT_EQ(r.runError, 0);
        const std::vector<int> scan = FrameWords(kCmdScanDac, 0);
        const std::vector<int> bias = FrameWords(kCmdBiasDac, 0);
        ASSERT_FALSE(scan.empty());
        ASSERT_FALSE(bias.empty());
        EXPECT_EQ(scan[0], c.scanWord);
        EXPECT_EQ(bias[0], c.biasWord);
        // Kept on between runs, the cell is left at the same potential.
        EXPECT_EQ(LastFrame(kCmdScanDac), scan);
        EXPECT_EQ(LastFrame(kCmdBiasDac), bias);
        TearDown();
    }
}

struct PairCase {
    const char* name;
    RunSpec first, second;
    bool opens; // the cell waits on the internal dummy while the words change
};

using vnk::test::CellPoint;
using vnk::test::CellPoints;

class CellKeptOnBetweenRuns : public vnk::test::InstrumentTest {
protected:
    // Runs one run with the cell kept on, up to its first point; the port opened only for
    // the first run of a pair, as a program keeps it open between runs.
    RunResult RunUntilFirstPoint(const RunSpec& s, bool openPort)
    {
        g_bStopRequest = 0; // the last run's stop is spent
        RunHost host;
        host.onPump = [](const CRunEngine& e) {
            if (e.m_nPoints > 0) g_bStopRequest = 1;
        };
        return host.Run([&](CRunEngine& e) {
            ConfigureStart(e, s);
            if (openPort) e.m_link.OpenPort();
        });
    }
};

TEST_F(CellKeptOnBetweenRuns, TheNextRunCarriesTheCellWithinTheSpanOfTheTwoPotentials)
{
    const RunSpec lsvDown{1, 0.0f, -10.0f, 0, 0}, lsvUp{1, 0.0f, 10.0f, 0, 0};
    const RunSpec lsvTo7{1, 0.0f, -7.0f, 0, 0}, lsvTo68{1, 0.0f, -6.8f, 0, 0};
    const RunSpec it0{11, 0.0f, 0.0f, 0, 0}, it03{11, 0.3f, 0.3f, 0, 0}, it02{11, 0.2f, 0.2f, 0, 0};
    const RunSpec scvDown{2, 0.0f, -10.0f, 0, 0};
    const RunSpec caWide{4, 0.0f, 0.0f, 9.0f, -3.0f};
    const RunSpec sampling{38, -0.4f, -0.4f, 0, 0};
    const RunSpec impFt{14, 0.2f, 0.2f, 0, 0, 0}, impSingle{14, -0.3f, -0.3f, 0, 0, 1};
    // clang-format off
    const PairCase cases[] = {
        {"LSV 0 -> -10 V, then i-t at 0 V",   lsvDown, it0, true},
        {"i-t at 0 V, then LSV 0 -> -10 V",   it0, lsvDown, true},
        {"LSV 0 -> +10 V, then i-t at 0 V",   lsvUp, it0, true},
        {"i-t at 0.3 V, then SCV 0 -> -10 V", it03, scvDown, true},
        {"LSV 0 -> -7 V, then i-t at 0 V",    lsvTo7, it0, true},
        {"LSV 0 -> -6.8 V, then i-t at 0 V",  lsvTo68, it0, true},
        {"i-t at 0.2 V, then impedance (transform) at 0.2 V", it02, impFt, true},
        {"LSV 0 -> -10 V, then impedance (single frequencies) at -0.3 V", lsvDown, impSingle, true},
        {"SCV 0 -> -10 V, then CA over -3 .. 9 V", scvDown, caWide, true},
        {"CA over -3 .. 9 V, then sampling at -0.4 V", caWide, sampling, true},
        // One part moving, or none: the cell stays connected all along.
        {"i-t at 0 V, then i-t at 0.3 V",     it0, it03, false},
        {"LSV 0 -> -10 V, then the same LSV", lsvDown, lsvDown, false},
        {"i-t at 0.3 V, then sampling at -0.4 V", it03, sampling, false},
    };
    // clang-format on
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartCell();
        const RunResult first = RunUntilFirstPoint(c.first, true);
        ASSERT_EQ(first.runError, 0);
        ASSERT_GT(first.points, 0);
        const size_t mark = instrument->Trace().size();
        const std::vector<CellPoint> before = CellPoints(instrument->Trace(), 0);
        ASSERT_FALSE(before.empty());
        ASSERT_TRUE(before.back().on) << "the first run left the cell off";
        const RunResult second = RunUntilFirstPoint(c.second, false);
        EXPECT_EQ(second.runError, 0);
        // Nothing changed, no line: the cell is where the first run left it.
        std::vector<CellPoint> after = CellPoints(instrument->Trace(), mark);
        if (after.empty()) after.push_back(before.back());
        const double e0 = before.back().e, e1 = after.back().e;
        EXPECT_TRUE(after.back().on) << "the second run left the cell off";
        EXPECT_NEAR(e1, c.second.initE, 0.001) << "the second run's start";
        const double lo = std::min(e0, e1) - 1e-5, hi = std::max(e0, e1) + 1e-5;
        std::ostringstream outside;
        for (size_t k = 0; k < after.size(); ++k) {
            const CellPoint& p = after[k];
            if (!p.on || (p.e >= lo && p.e <= hi)) continue;
            const double until = k + 1 < after.size() ? after[k + 1].ms : p.ms;
            outside << " " << p.e << " V for " << until - p.ms << " ms;";
        }
        const bool opened =
            std::any_of(after.begin(), after.end(), [](const CellPoint& p) { return !p.on; });
        EXPECT_EQ(opened, c.opens);
        EXPECT_TRUE(outside.str().empty())
            << "from " << e0 << " V to " << e1 << " V the connected cell passed" << outside.str();
        TearDown();
    }
}

} // namespace
