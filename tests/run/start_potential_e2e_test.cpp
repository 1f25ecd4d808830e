// The potential a run puts on the cell before its procedure starts, on the wire of
// vnk-instrument: the starting potential split between the scan converter (command 3, one
// step a count around 32768) and the bias converter (command 4), by technique. The held
// techniques (i-t, impedance, impedance against time, the sampling scheme) put their Init E
// on the bias converter alone whatever their Final E; a chronoamperogram whose Init E lies
// beyond its window and beyond the scan converter's reach starts at the window's edge; the
// staircase keeps 267 counts of the scan converter's reach in hand.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "run/RunConversions.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The bias converter's word for e volts (the converter's calibration divisor, no RDE trim).
int BiasWord(double e) { return int(std::floor(e * 32767 / 10 / 1.02564 + 32768 + 1e-6)); }

struct StartCase {
    const char* name;
    int technique;
    float initE, finalE, highE, lowE;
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
        {"i-t, Final E 7 V below",             11, 0.0f,  -7.0f, 0, 0, 32768, BiasWord(0.0)},
        {"i-t at 0.3 V, Final E 7 V above",    11, 0.3f,   7.3f, 0, 0, 32768, BiasWord(0.3)},
        {"impedance, Final E 7 V below",       14, 0.2f,  -6.8f, 0, 0, 32768, BiasWord(0.2)},
        {"impedance-time, Final E 7 V above",  17, -0.1f,  6.9f, 0, 0, 32768, BiasWord(-0.1)},
        {"sampling scheme, Final E 7 V below", 38, 0.25f, -6.75f, 0, 0, 32768, BiasWord(0.25)},
        {"i-t beyond the bias range",          11, 12.0f,  0.0f, 0, 0, 32768, BiasWord(10.0)},
        // Chronoamperometry, Init E 9 V over a +-0.5 V window (coarse step, reach 6.5534 V):
        // the run starts at High E (0.5 V = 2500 coarse counts), or at Low E from -9 V.
        {"CA, Init E above the window",         4,  9.0f,  0.0f, 0.5f, -0.5f, 32768 + 2500, 32768},
        {"CA, Init E below the window",         4, -9.0f,  0.0f, 0.5f, -0.5f, 32768 - 2500, 32768},
        // Within reach (fine step) the window's edge is not taken: 3 V on the scan converter.
        {"CA, Init E above the window in reach", 4, 3.0f,  0.0f, 0.5f, -0.5f, 32768 + 30000, 32768},
        // Staircase 0 -> 5 V: the shift leaves High E at 32500 counts, s = 5 - 3.25 = 1.75 V.
        {"SCV up to 5 V",                       2,  0.0f,  5.0f, 0, 0, 32768 - 17500, BiasWord(1.75)},
        {"SCV down to -5 V",                    2,  0.0f, -5.0f, 0, 0, 32768 + 17500, BiasWord(-1.75)},
    };
    // clang-format on
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        StartCell();
        RunHost host;
        host.onPump = [](const CRunEngine&) { g_bStopRequest = 1; }; // the start is all we need
        const RunResult r = host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_bCheckConnection = 0;
            e.m_nTechnique = c.technique;
            e.m_fInitE = c.initE;
            e.m_fFinalE = c.finalE;
            e.m_fHighE = c.highE;
            e.m_fLowE = c.lowE;
            e.m_fSampleInterval = e.m_fSampleIntervalParam = 0.01f;
            e.m_fRunTime = 1;
            e.m_fPulseWidth = 0.25f;
            e.m_fIncrE = 0.004f;
            e.m_fHighFreq = 1000;
            e.m_fLowFreq = 100;
            e.m_fAmplitude = 0.005f;
            e.m_fFrequency = 100;
            e.m_nSamplingPoints = 100;
            e.m_link.OpenPort();
        });
        EXPECT_EQ(r.runError, 0);
        const std::vector<int> scan = FrameWords(kCmdScanDac, 0);
        const std::vector<int> bias = FrameWords(kCmdBiasDac, 0);
        ASSERT_FALSE(scan.empty());
        ASSERT_FALSE(bias.empty());
        EXPECT_EQ(scan[0], c.scanWord);
        EXPECT_EQ(bias[0], c.biasWord);
        TearDown();
    }
}

} // namespace
