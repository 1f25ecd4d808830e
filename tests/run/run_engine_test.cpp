// The run engine object: constructor values, buffers, the retrieve-file primitive, the
// payload table of its frame, the axis rules, and the bounded open-circuit read.
#include "run/CRunEngine.h"

#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "control/RunRequests.h"
#include "link/InstrumentCommand.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "link/RdeCal.h"
#include "platform/RecordingSurface.h"
#include "platform/Ticks.h"
#include "run/AdcCalibration.h"
#include "settings/ProcessGlobals.h"
#include "support/LoopbackInstrument.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <sys/stat.h>
#include <vector>

using vnk::test::LoopbackInstrument;
using vnk::test::Select;

TEST(RunEngine, ConstructorValues)
{
    // The constructor reads this global, so it is set before the object is made; a value left by
    // another test would shift m_fDacGainCal.
    g_fRdeCal = 1.0f;
    CRunEngine e;
    // A positive g_nDataLength decides the buffer length; zero or less falls back to
    // kDataLengthBase.
    EXPECT_EQ(e.m_nDataLength, g_nDataLength > 0 ? g_nDataLength : kDataLengthBase);
    EXPECT_FLOAT_EQ(e.m_fScanRate, 0.1f);
    EXPECT_FLOAT_EQ(e.m_fIncrE, 0.004f);
    EXPECT_FLOAT_EQ(e.m_fCycles, 2);
    EXPECT_FLOAT_EQ(e.m_fSampleWidth, 0.0167f);
    EXPECT_FLOAT_EQ(e.m_fHighFreq, 100000);
    EXPECT_FLOAT_EQ(e.m_fAdcPeriod, 2e-6f);
    EXPECT_FLOAT_EQ(e.m_fDacHalfRange, 32767 * 0.0001f);
    EXPECT_FLOAT_EQ(e.m_fDacGainCal, 1.02564f);
    // This is 98 percent of 10 V, the converter range that belongs to the range code 1 checked
    // below.
    EXPECT_FLOAT_EQ(e.m_fOverflowLevel, 9.8f);
    EXPECT_FLOAT_EQ(e.m_fYRange, -9);
    EXPECT_FLOAT_EQ(e.m_fRemainingShown, 1000000);
    EXPECT_EQ(e.m_nLineFrequency, 60);
    EXPECT_EQ(e.m_nStatusY3, 10000);
    EXPECT_EQ(e.m_nRangeCode, 1);
    EXPECT_EQ(e.m_wAdcRangeCode[0], 1);
    EXPECT_EQ(e.m_wAdcRangeCode[1], 1);
    EXPECT_EQ(e.m_bCheckConnection, 1);
    EXPECT_EQ(e.m_bPurgeDuringDeposition, 1);
    EXPECT_EQ(e.m_bPurgeAfterRun, 0);
    EXPECT_EQ(e.m_anImpBandPoints[5], 1);
    EXPECT_EQ(e.m_anImpBandPoints[6], 10);

    // The calibration multiplies the nominal factor at construction: 1.02564 * 1.01 is about
    // 1.0359.
    g_fRdeCal = 1.01f;
    CRunEngine calibrated;
    EXPECT_FLOAT_EQ(calibrated.m_fDacGainCal, static_cast<float>(1.02564 * 1.01f));
    // The global outlives this test, and engines built later in the process would take up the
    // 1.01.
    g_fRdeCal = 1.0f;
}

TEST(RunEngine, BuffersAreAllocatedAndZeroed)
{
    CRunEngine e;
    // ASSERT is used for the pointers because the lines below read through them.
    ASSERT_NE(e.m_pfX, nullptr);
    ASSERT_NE(e.m_pfY, nullptr);
    ASSERT_NE(e.m_pfImage2, nullptr);
    ASSERT_NE(e.m_pfTable2, nullptr);
    for (int i = 0; i < 4; ++i) ASSERT_NE(e.m_pfWork[i], nullptr);
    EXPECT_EQ(e.m_pfX[0], 0.0f);
    // The last element is read as well as the first, so zeroing that stops short of the full
    // length is noticed.
    EXPECT_EQ(e.m_pfY[e.m_nDataLength - 1], 0.0f);
    EXPECT_EQ(e.m_pfImage[CRunEngine::kImageSide * CRunEngine::kImageSide - 1], 0.0f);
    EXPECT_EQ(e.m_pfWork[3][CRunEngine::kWorkLength - 1], 0.0f);
    EXPECT_EQ(e.m_pfTable1[CRunEngine::kTableLength - 1], 0.0f);
}

TEST(RunEngine, WriteLogFieldWritesFourBytesOnlyWhileTheLogIsOpen)
{
    vnk::test::TempFolder folder;
    const std::string path = folder.Path() + "/log.tmp";
    {
        // The inner scope ends the engine's life before the file is read back; closing it writes
        // out what stdio still holds.
        CRunEngine e;
        // The engine takes over the handle, so the test must not close it too.
        e.m_fileLog = std::fopen(path.c_str(), "wb");
        ASSERT_NE(e.m_fileLog, nullptr);
        const int32_t header = 105;
        const float value = 1.5f;
        e.WriteLogField(&header); // m_bLogOpen clear: nothing
        e.m_bLogOpen = 1;
        e.WriteLogField(&header);
        e.WriteLogField(&value);
    } // the destructor closes the file
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // The buffer is larger than the 8 bytes expected, so that a surplus field would show in the
    // count: a write made while the flag was clear would give 12.
    uint8_t bytes[16];
    const size_t n = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    ASSERT_EQ(n, 8u);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 4), (std::vector<uint8_t>{105, 0, 0, 0}));
    // 1.5f is 0x3FC00000, stored with its low byte first.
    EXPECT_EQ(std::vector<uint8_t>(bytes + 4, bytes + 8), (std::vector<uint8_t>{0, 0, 0xC0, 0x3F}));
}

// What a killed run leaves on disk: whole records only, and a slow run's last record at once.
TEST(RunEngine, RetrieveFileReachesTheDiskInWholeRecords)
{
    vnk::test::TempFolder folder;
    const std::string path = folder.Path() + "/log.tmp";
    CRunEngine e;
    e.m_fileLog = std::fopen(path.c_str(), "wb");
    ASSERT_NE(e.m_fileLog, nullptr);
    e.m_bLogOpen = 1;
    // Three floats make a record of 12 bytes, so each size on disk below must be a multiple of 12.
    e.m_nRecordFloats = 3;
    // stat sees what has left the stdio buffer, not what was written to the stream, which is how a
    // held-back record shows. A failed stat gives -1 and matches no expected size.
    const auto onDisk = [&] {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1L;
    };
    const float v = 1;
    const auto record = [&] {
        for (int k = 0; k < 3; ++k) e.WriteLogField(&v);
    };
    e.WriteLogField(&v);
    EXPECT_EQ(onDisk(), 0) << "a torn record";
    e.WriteLogField(&v);
    e.WriteLogField(&v);
    EXPECT_EQ(onDisk(), 12);
    // The engine's record and flush ticks are set here as a run would have left them, so
    // what is checked is the rule, not how fast this machine runs the loop.
    const auto ago = [](uint32_t ms) { return vnk::GetTickCount() - ms; };
    // Slow records (a tenth of a second apart or more) are each on disk when they end.
    for (int n = 2; n <= 3; ++n) {
        // 150 ms is past the tenth of a second that makes a record slow, so the size grows to 24
        // and then 36.
        e.m_dwLastLogRecord = ago(150);
        record();
        EXPECT_EQ(onDisk(), 12 * n);
    }
    // Fast ones wait for the half-second flush, which comes at a record's end.
    e.m_dwLastFlush = e.m_dwLastLogRecord = ago(0);
    record();
    EXPECT_EQ(onDisk(), 36);
    // 400 ms is short of the half second. The record tick is set to now so that the rule for slow
    // records cannot cause the flush instead.
    e.m_dwLastFlush = ago(400);
    e.m_dwLastLogRecord = ago(0);
    record();
    EXPECT_EQ(onDisk(), 36) << "flushed before its half second";
    // The half second is now reached, but the flush still waits for the third field.
    e.m_dwLastFlush = ago(500);
    e.m_dwLastLogRecord = ago(0);
    e.WriteLogField(&v);
    e.WriteLogField(&v);
    EXPECT_EQ(onDisk(), 36) << "a torn record";
    e.WriteLogField(&v);
    // Three records were on disk, two were held back and this one completes the sixth: 6 * 12 =
    // 72.
    EXPECT_EQ(onDisk(), 72);
}

// The engine's payload table and the link's word counts are kept apart, so a command added to one
// must be added to the other with the same length.
TEST(RunEngine, PayloadCountsMatchTheCommandList)
{
    CRunEngine e;
    // 152 words is the length of the longest block checked here, that of code 81.
    int32_t words[152];
    // The loop also covers codes without an entry, for which both sides must give the same answer;
    // BuildPayload returns -1 for 42.
    for (unsigned code = 0; code <= 150; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(e.BuildPayload(code, words), CommandWordCount(static_cast<uint16_t>(code)));
    }
}

TEST(RunEngine, StartBlocksCarryTheWordsInTheirSlots)
{
    CRunEngine e;
    // Every slot gets a different value, so two swapped words cannot cancel out.
    e.m_wScanDac = 101;
    e.m_wBiasDacHigh = 102;
    e.m_wBiasDacLow = 103;
    e.m_wStepLow = 104;
    e.m_wStepHigh = 105;
    e.m_wLevel[0] = 106;
    e.m_wLevel[1] = 107;
    e.m_wSensitivity = 108;
    e.m_wGainSwitch[0] = 109;
    e.m_wTimerReload = 110;
    e.m_wTimerMode = 111;
    // The 32-bit values travel low half first: this one gives 6 in slot 11 and 7 in slot 12, and
    // the point count gives 8 and 9 in slots 15 and 16.
    e.m_dwTimerDivider = 0x00070006;
    e.m_dwPointCount = 0x00090008;
    e.m_wAcqMode = 120;
    e.m_fCycles = 2.999999f; // + 0.001 then truncated: 3
    // Truncated, not rounded: slot 25 carries 1.
    e.m_fInitPN = 1.7f;
    e.m_bOptionWord27 = 1;
    e.m_wTriggerMode = 2;
    for (int i = 0; i < 8; ++i) e.m_wAcqOption[i] = 200 + i;
    int32_t w[152];
    ASSERT_EQ(e.BuildPayload(13, w), 37);
    EXPECT_EQ(std::vector<int32_t>(w, w + 13),
              (std::vector<int32_t>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 6, 7}));
    EXPECT_EQ(w[15], 8);
    EXPECT_EQ(w[16], 9);
    EXPECT_EQ(w[19], 120);
    EXPECT_EQ(w[24], 3);
    EXPECT_EQ(w[25], 1);
    EXPECT_EQ(w[26], 1);
    EXPECT_EQ(w[27], 2);
    EXPECT_EQ(w[28], 200);
    EXPECT_EQ(w[35], 207);
    EXPECT_EQ(w[36], 0);

    ASSERT_EQ(e.BuildPayload(19, w), 37);
    EXPECT_EQ(w[1], 102);
    EXPECT_EQ(w[2], 104); // no bias low word in the pulse block
    EXPECT_EQ(w[24], 2);  // m_fCycles truncated without the 0.001

    ASSERT_EQ(e.BuildPayload(81, w), 152);
    // Code 81 wraps a whole start block: 114 words come first, then the block's length, then its
    // 37 words, 152 in all.
    EXPECT_EQ(w[114], 37);
    EXPECT_EQ(w[115], 101); // then the start block
    EXPECT_EQ(w[151], 0);

    for (int i = 0; i < 5; ++i) e.m_wStage[i] = 10 + i;
    // With axis 3, block 132 leaves out stage word 3, which is 13, and block 133 carries that
    // word.
    e.m_nProbeAxis = 3;
    ASSERT_EQ(e.BuildPayload(132, w), 9);
    EXPECT_EQ(std::vector<int32_t>(w + 5, w + 9), (std::vector<int32_t>{10, 11, 12, 14}));
    ASSERT_EQ(e.BuildPayload(133, w), 6);
    EXPECT_EQ(w[4], 13);

    EXPECT_EQ(e.BuildPayload(33, w), 1);
    EXPECT_EQ(w[0], 0);
    // The word follows this flag: 0 for code 33 while it is clear, 1 for code 34 once it is set.
    e.m_bStirActiveHigh = 1;
    e.BuildPayload(34, w);
    EXPECT_EQ(w[0], 1);
    EXPECT_EQ(e.BuildPayload(42, w), -1); // no entry: the code word alone

    // The sine words are not copied in array order: element 0 lands in slot 2 and element 2 in
    // slot 3.
    e.m_wSine[0] = 1;
    e.m_wSine[2] = 5368;
    ASSERT_EQ(e.BuildPayload(98, w), 7);
    EXPECT_EQ(std::vector<int32_t>(w, w + 7), (std::vector<int32_t>{0, 0, 1, 5368, 0, 0, 0}));
}

TEST(RunEngine, StepWordsAndTheirHalves)
{
    CRunEngine e;
    // Steps are fixed point with 16 fraction bits, so minus one step is 0xFFFF0000 and its low
    // half is 0.
    e.SetStepWords(-e.m_fEStep);
    EXPECT_EQ(e.m_wStepHigh, 0xFFFF);
    EXPECT_EQ(e.m_wStepLow, 0);
    e.SetStepWords2(2 * e.m_fEStep);
    EXPECT_EQ(e.m_wLevel[0], 2); // high half first
    EXPECT_EQ(e.m_wLevel[1], 0);
    // A factor of 1 takes the calibration out of the numbers below.
    e.m_fDacGainCal = 1.0f;
    e.SetBiasDacValue(0.0f);
    EXPECT_EQ(e.m_wBiasDacHigh, 0x8000);
    EXPECT_EQ(e.m_wBiasDacLow, 0);
    // Zero volts sits at mid-scale, 0x8000. At the full 10 V the high word stops at 0xFFFF instead
    // of wrapping to 0.
    e.SetBiasDacValue(10.0f);
    EXPECT_EQ(e.m_wBiasDacHigh, 0xFFFF);
    EXPECT_EQ(e.m_wBiasDacLow, 0);
    // At 0.0001 V per code, -0.1 V is 1000 codes below the middle: 32768 - 1000.
    EXPECT_EQ(e.PotentialToDacWord(-0.1f), 31768u);
    e.m_nAccessory = 3;
    EXPECT_FLOAT_EQ(e.SensitivityToScale(0), 2.0f);
}

TEST(RunEngine, AxisDirectionsOfTheLivePlot)
{
    struct Case {
        int technique;
        // Some techniques change axes with their parameters: 19 has potential on X only with an
        // increment, and 27 only in sub-mode 0.
        float incrE;
        int subMode;
        bool potentialOnX, currentOnY;
    };
    // clang-format off
    const Case cases[] = {
        {0, 0, 0, true, true},   {2, 0, 0, true, true},    {4, 0, 0, false, true},
        {5, 0, 0, false, false}, {19, 0.01f, 0, true, true}, {19, 0, 0, false, true},
        {27, 0, 0, true, false}, {27, 0, 1, false, false}, {41, 0, 0, true, true},
        {14, 0, 0, false, false}, {42, 0, 0, false, false},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.technique);
        CRunEngine e;
        e.m_nTechnique = c.technique;
        e.m_fIncrE = c.incrE;
        e.m_nSubMode = c.subMode;
        // The X option acts only where potential is on X; elsewhere it has no effect.
        e.m_bPotentialAxisFlip = 1;
        EXPECT_EQ(e.IsXAxisReversed(), c.potentialOnX ? 1 : 0);
        e.m_bPotentialAxisFlip = 0;
        EXPECT_EQ(e.IsXAxisReversed(), 0);
        // The current option works the other way round: Y is reversed while the flag is clear, and
        // only where current is on Y.
        e.m_bCurrentAxisFlip = 0;
        EXPECT_EQ(e.IsYAxisReversed(), c.currentOnY ? 1 : 0);
        e.m_bCurrentAxisFlip = 1;
        EXPECT_EQ(e.IsYAxisReversed(), 0);
        // This option reverses Y for every technique in the table, even those without current on
        // Y.
        e.m_bYReverseOpt = 1;
        EXPECT_EQ(e.IsYAxisReversed(), 1);
    }
}

TEST(RunEngine, FftAndPeakBinOnTheWorkBuffers)
{
    CRunEngine e;
    const int n = 256;
    // Eight whole periods fit into 256 points, so the cosine falls into bins 8 and 248 alone, with
    // half of n, 128, in each.
    for (int j = 0; j < n; ++j)
        e.m_pfWork[0][j] = static_cast<float>(std::cos(2 * M_PI * 8 * j / n));
    e.FFT(n);
    EXPECT_NEAR(e.m_pfWork[0][8], n / 2.0, 1e-3);
    EXPECT_NEAR(e.m_pfWork[0][n - 8], n / 2.0, 1e-3);
    // With 9 set here, the value picked is that of array index 8.
    e.m_nPeakBin = 9;
    e.PickPeakBin();
    EXPECT_NEAR(e.m_fPeakRe, n / 2.0, 1e-3);
    EXPECT_NEAR(e.m_fPeakIm, 0.0, 1e-3);
    e.FFT(300); // not a power of two: left alone
    EXPECT_NEAR(e.m_pfWork[0][8], n / 2.0, 1e-3);
}

namespace {

// Replaces the converter-sum handler of the in-process instrument for one test.
class SilentSums {
public:
    explicit SilentSums(std::atomic<bool>& asked)
    {
        // The entry is copied before Register replaces it, so that the destructor can put it back;
        // code 7 with two words must already be registered.
        m_saved = *CommandRegistry::Instance().Find(7, 2);
        CommandRegistry::Instance().Register(
            7, 2, "converter sum (silent)",
            [&asked](InstrumentSession&, const CommandFrame&) { asked = true; });
    }
    // The registry is shared by the whole process, so without this the tests that follow would get
    // no converter sums.
    ~SilentSums() { CommandRegistry::Instance().Register(7, 2, m_saved.name, m_saved.handler); }

private:
    CommandRegistry::Entry m_saved;
};

std::vector<int> Codes(const LoopbackInstrument& instrument)
{
    std::vector<int> codes;
    for (const auto& e : Select(instrument.Trace(), "CMD")) codes.push_back(e.Int("code"));
    return codes;
}

} // namespace

TEST(RunEngine, UnansweredOpenCircuitSumIsALinkFailureAndStopIsHonoured)
{
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stop requested" : "silent");
        LoopbackInstrument instrument;
        std::atomic<bool> asked{false};
        SilentSums silent(asked);
        g_bStopRequest = 0;
        auto oldPump = vnk::SetMessagePump([&] {
            // The stop is raised only once the sum has been asked for, so it falls into the wait
            // for the answer and not into the commands before it.
            if (stop && asked) g_bStopRequest = 1;
        });
        CRunEngine e;
        e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        const uint32_t t0 = vnk::GetTickCount();
        EXPECT_EQ(e.MeasureOpenCircuitPotential(), 0.0f);
        const uint32_t ms = vnk::GetTickCount() - t0;
        EXPECT_FALSE(e.m_bLinkOk);
        EXPECT_LT(ms, 4000u); // bounded
        // The lambda refers to locals of this pass, so the old pump goes back before they end.
        vnk::SetMessagePump(oldPump);
        g_bStopRequest = 0;
        // The instrument traces each frame once it has handled it: wait for the last one.
        std::vector<int> codes = Codes(instrument);
        // Just the stop case waits, since 47 is the last command it sends; the silent case sends
        // nothing after 7.
        for (int i = 0; i < 3000 && stop && (codes.empty() || codes.back() != 47); ++i) { // 30 s
            vnk::Sleep(10);
            codes = Codes(instrument);
        }
        ASSERT_FALSE(codes.empty());
        auto seven = std::find(codes.begin(), codes.end(), 7);
        // Without a 7 in the list, the range starting at seven + 1 would begin past the end.
        ASSERT_NE(seven, codes.end());
        const std::vector<int> after(seven + 1, codes.end());
        // After a stop the relays are put back; a silent instrument is left alone.
        EXPECT_EQ(after, stop ? (std::vector<int>{92, 91, 47}) : std::vector<int>{});
    }
}

TEST(RunEngine, StopDuringABlockingReadEndsTheRun)
{
    LoopbackInstrument instrument;
    CRunEngine e;
    // Nothing has been asked of the instrument, so no byte is due and the read can end only
    // through the stop.
    g_bStopRequest = 1;
    EXPECT_EQ(e.ReadByte(nullptr), 0);
    EXPECT_EQ(e.m_bStopped, 1);
    // Cleared so that the next check shows ReadSum40 setting the flag itself.
    e.m_bStopped = 0;
    EXPECT_EQ(e.ReadSum40(nullptr), 0.0f);
    EXPECT_EQ(e.m_bStopped, 1);
    g_bStopRequest = 0;
}

TEST(RunEngine, WaitDisplayCountsDownInTenthsOfASecond)
{
    vnk::RecordingSurface dc;
    CRunEngine e;
    e.m_nTechnique = 0;
    e.m_fRunTotal = 100;
    // With the start at this moment, the full 100 s remain, and a few milliseconds vanish in the
    // rounding to tenths.
    e.m_dwStartTick = vnk::GetTickCount();
    e.UpdateWaitDisplay(&dc);
    e.UpdateWaitDisplay(&dc); // less than 0.1 s later: nothing new
    const std::vector<vnk::DrawOp> texts = dc.OpsOf(vnk::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "100.0s remaining     ");
    EXPECT_EQ(texts[0].pts[0].x, 7500);
    // The height is the m_nStatusY3 value that the constructor sets.
    EXPECT_EQ(texts[0].pts[0].y, 10000);

    dc.Clear();
    CRunEngine bulk;
    bulk.m_nTechnique = 12; // bulk electrolysis shows no countdown
    bulk.UpdateWaitDisplay(&dc);
    EXPECT_TRUE(dc.OpsOf(vnk::DrawOp::Text).empty());
}
