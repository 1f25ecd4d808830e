// The run engine's setting commands, open-circuit measurement and AC helpers against
// vnk-instrument on a pseudo-terminal, checked in the instrument's frame trace.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/CSerialLink.h"
#include "link/HeldCell.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "link/RdeCal.h"
#include "platform/Ticks.h"
#include "run/AdcCalibration.h"
#include "run/ImpedanceBands.h"
#include "run/RunConversions.h"
#include "support/InstrumentFixture.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using vnk::test::InstrumentProcess;
using vnk::test::Select;

namespace {

using Frame = std::pair<int, std::vector<int>>;

std::vector<Frame> WireFrames(const InstrumentProcess& instrument)
{
    std::vector<Frame> out;
    for (const auto& e : Select(instrument.Trace(), "CMD"))
        out.emplace_back(e.Int("code"), e.Words());
    return out;
}

std::string Dump(const std::vector<Frame>& frames)
{
    std::string s;
    for (const auto& f : frames) {
        s += std::to_string(f.first) + "[";
        for (size_t i = 0; i < f.second.size(); ++i)
            s += (i ? "," : "") + std::to_string(f.second[i]);
        s += "] ";
    }
    return s;
}

void ResetCalibration()
{
    for (int i = 0; i < 4; ++i) {
        g_fAdcOffset[i] = 0;
        g_fAdcGain[i] = 1;
        g_afRangeCal[i] = 1;
    }
    g_fRdeCal = 1;
}

// A 10 kOhm resistor cell whose open-circuit potential is 0.25 V, on COM3.
class EngineOnInstrument : public vnk::test::InstrumentTest {
protected:
    void Start(std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"--baud", "115200", "--resistor",
                                         "10000",  "--ocp",  "0.25"};
        args.insert(args.end(), extra.begin(), extra.end());
        StartInstrument(args);
        ResetCalibration();
        g_bStopRequest = 0;
        g_bRdeOn = 0;
        g_nComPort = 3;
        g_bFastBaud = 1;
        engine = std::make_unique<CRunEngine>();
        engine->m_nModel = vnk::protocol::kModelClosedLoopProbe;
        ASSERT_TRUE(engine->m_link.OpenPort());
    }
    void TearDown() override
    {
        engine.reset();
        InstrumentTest::TearDown();
    }
    // The frames received since the last call; waits until at least atLeast have come, up to
    // 30 s (the instrument writes its trace after it has handled each frame).
    std::vector<Frame> NewFrames(size_t atLeast = 0)
    {
        std::vector<Frame> all = WireFrames(*instrument);
        for (int i = 0; i < 3000 && all.size() < seen + atLeast; ++i) {
            vnk::Sleep(10);
            all = WireFrames(*instrument);
        }
        std::vector<Frame> fresh(all.begin() + std::min(seen, all.size()), all.end());
        seen = all.size();
        return fresh;
    }

    std::unique_ptr<CRunEngine> engine;
    size_t seen = 0;
};

} // namespace

TEST_F(EngineOnInstrument, OpenCircuitMeasurementSequenceAndValue)
{
    Start();
    const float e = engine->MeasureOpenCircuitPotential();
    EXPECT_TRUE(engine->m_bLinkOk);
    EXPECT_NEAR(e, 0.25, 0.001); // the potential input reads -E; the result is +E
    // clang-format off
    const std::vector<Frame> expected = {
        {120, {3}},       {112, {136, 4}}, {112, {0, 4}}, {112, {0, 72}}, {11, {32768}},
        {6, {3, 0, 3}},   {63, {}},        {93, {0}},     {91, {1}},      {92, {1}},
        {48, {}},         {7, {9, 50000}}, {92, {0}},     {91, {0}},      {47, {}},
    };
    // clang-format on
    const std::vector<Frame> got = NewFrames(expected.size());
    EXPECT_EQ(got, expected) << Dump(got);
    // The calibration was read from the instrument's record (true offset of 2 codes).
    EXPECT_NEAR(g_fAdcOffset[0], 2 * 10.0 / 32768, 1e-6);
    EXPECT_NEAR(g_fAdcGain[0], 1.0, 1e-3);
    EXPECT_NEAR(g_afRangeCal[3], 1.0, 2e-3);
    EXPECT_EQ(g_fRdeCal, 1.0f);
}

TEST_F(EngineOnInstrument, OpenCircuitWithTheBoosterReadsChannelZero)
{
    Start({"--accessory", "3"});
    EXPECT_NEAR(engine->MeasureOpenCircuitPotential(), 0.25, 0.001); // channel 1 after 48
    EXPECT_EQ(engine->m_nAccessory, 3);
    bool found = false;
    for (const Frame& f : NewFrames(15))
        if (f.first == 7) {
            EXPECT_EQ(f.second, (std::vector<int>{0, 50000}));
            found = true;
        }
    EXPECT_TRUE(found);
}

TEST_F(EngineOnInstrument, ErasedCalibrationOffersToCalibrate)
{
    Start({"--erased-calibration"});
    boxes.Answer(vnk::IDCANCEL);
    engine->LoadAdcCalibration();
    EXPECT_TRUE(engine->m_bLinkOk);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests()[0].text,
              "No ADC calibration data is stored. \nDo you want to calibrate now?");
    EXPECT_EQ(boxes.Requests()[0].caption, "Error");
    EXPECT_EQ(boxes.Requests()[0].type, vnk::MB_OKCANCEL | vnk::MB_ICONQUESTION);
    EXPECT_EQ(g_fAdcOffset[0], 0.0f); // nothing loaded
}

TEST_F(EngineOnInstrument, FilterFoldingOnTheWire)
{
    Start();
    engine->m_nTechnique = 0; // cyclic voltammetry
    engine->SetFilters(8, 8, 8);
    engine->SetFilters(4, 4, 4);
    engine->m_nTechnique = 14; // A.C. impedance: no folding
    engine->SetFilters(8, 8, 8);
    engine->SetPotentialAndSignalFilters(4, 8); // folded for every technique
    engine->SetIEFilter(8);
    engine->SetSecondFilters(8, 4);
    const std::vector<Frame> expected = {{6, {7, 8, 7}}, {6, {3, 4, 3}}, {6, {8, 8, 8}}, {116, {3}},
                                         {118, {7}},     {117, {8}},     {126, {8, 4}}};
    const std::vector<Frame> got = NewFrames(expected.size());
    EXPECT_EQ(got, expected) << Dump(got);
}

TEST_F(EngineOnInstrument, ConverterRangesAndOverflowLevels)
{
    Start();
    engine->LoadAdcCalibration();
    NewFrames(3);
    engine->SetAdcRanges(1, 2);
    EXPECT_FLOAT_EQ(engine->m_fOverflowLevel, 2.45f);
    EXPECT_FLOAT_EQ(engine->m_fOverflowLevel2, 2.45f);
    EXPECT_EQ(engine->m_fAdcRange1, 10.0f);
    EXPECT_EQ(engine->m_fAdcRange2, 2.5f);
    EXPECT_EQ(engine->m_fAdcOffset1, g_fAdcOffset[0]);
    EXPECT_EQ(engine->m_fAdcOffset2, g_fAdcOffset[3]);
    EXPECT_EQ(engine->m_fAdcGain2, g_fAdcGain[3]);
    engine->SetAdcRanges(1, 1);
    EXPECT_FLOAT_EQ(engine->m_fOverflowLevel, 9.8f);
    engine->SetAdcRanges(0, 1);
    EXPECT_EQ(engine->m_fAdcOffset1, g_fAdcOffset[1]);
    EXPECT_FLOAT_EQ(engine->m_fOverflowLevel, 2.45f);
    EXPECT_FLOAT_EQ(engine->m_fOverflowLevel2, 9.8f);
    const std::vector<Frame> expected = {{9, {1, 2}}, {9, {1, 1}}, {9, {0, 1}}};
    EXPECT_EQ(NewFrames(expected.size()), expected);
}

TEST_F(EngineOnInstrument, PotentialsRangesAndSwitchesOnTheWire)
{
    Start();
    engine->SetPotentials(0.1f, 0.0f);
    engine->SetBiasDac(10.0f * 1.02564f); // full scale through the calibration divisor
    engine->SetSecondPotential(0.5f);
    engine->SetSecondPotentialDirect(0.5f);
    engine->SetAuxPotential(0.0f);
    engine->SetSensitivity(6);
    engine->SendCmd121(5);
    engine->SendCmd8(1, 0, 1);
    engine->SendCmd123(0, 1, 1);
    engine->SetInputConfig(9, 1, 1, 1);
    engine->SetPotentialRange(3);
    engine->StirOn(); // stir line active low: word 0
    const int32_t second = static_cast<int32_t>(runconv::BiasDacValue(-0.5f, 1.02564f) >> 16);
    const int32_t secondDirect = static_cast<int32_t>(runconv::BiasDacValue(0.5f, 1.02564f) >> 16);
    // The cell goes off before the first potential: a fresh port does not know its switch.
    // clang-format off
    const std::vector<Frame> expected = {
        {1, {}},
        {3, {33768}},      {4, {32768}},     {4, {65535}},  {5, {second, 0}},
        {5, {secondDirect, 1}}, {11, {32768}}, {0, {6}},     {121, {5}},
        {8, {1, 0, 1}},    {123, {0, 1, 1}}, {120, {121}},  {74, {3}},
        {33, {0}},
    };
    // clang-format on
    const std::vector<Frame> got = NewFrames(expected.size());
    EXPECT_EQ(got, expected) << Dump(got);
    EXPECT_FLOAT_EQ(engine->m_fEStep, 0.1f / 32768);
    // The stored gain words are put back after 8 and 123.
    EXPECT_EQ(engine->m_wGainSwitch[0], 0);
    EXPECT_EQ(engine->m_wWords123[2], 0);
}

TEST_F(EngineOnInstrument, RepeatedSwitchingSendsOnlyChanges)
{
    Start();
    engine->PurgeOff();
    engine->PurgeOn();
    engine->PurgeOn();
    engine->PurgeOff();
    engine->PurgeOff();
    engine->m_fRdeRate = 10000;
    engine->RdeOff(); // not on: nothing
    engine->RdeOn();
    engine->RdeOff();
    engine->RdeOff();
    const std::vector<Frame> expected = {{31, {}}, {32, {}}, {84, {64715}}, {84, {32768}}};
    const std::vector<Frame> got = NewFrames(expected.size());
    EXPECT_EQ(got, expected) << Dump(got);
}

TEST_F(EngineOnInstrument, CellOnAndOffSequences)
{
    Start();
    engine->m_bFourElectrode = 1;
    engine->CellOn();
    engine->m_bFourElectrode = 0;
    engine->m_bElectrode2 = 1;
    engine->m_bE2On = 1;
    engine->CellOn();
    engine->m_bElectrode2 = 0;
    engine->m_bSwapElectrodes = 1;
    engine->CellOn();
    engine->m_bE2HoldOn = 1;
    engine->CellOff();
    engine->m_bCellOnBetweenRuns = 1;
    engine->CellOff(); // kept on between runs: nothing
    engine->m_bInternalDummyCell = 1;
    engine->CellOn(); // internal dummy cell: nothing
    const int32_t zero2 = static_cast<int32_t>(runconv::BiasDacValue(0.0f, 1.02564f) >> 16);
    const std::vector<Frame> expected = {
        {95, {1}}, {2, {}},   {2, {}},         {94, {1}}, {93, {1}},
        {92, {1}}, {94, {1}}, {5, {zero2, 0}}, {1, {}},
    };
    const std::vector<Frame> got = NewFrames(expected.size());
    EXPECT_EQ(got, expected) << Dump(got);
}

TEST_F(EngineOnInstrument, SensitivityAtFrequencySetsStagesAndTheIEFilter)
{
    Start();
    engine->SetSensitivityAtFrequency(12, 50.0f); // range 9 with all three stages
    engine->SetSensitivityAtFrequency(3, 1000.0f);
    EXPECT_EQ(engine->m_nAcSensCode, 3);
    EXPECT_EQ(engine->m_nIEFilter, 3); // band 6 minus range 3
    EXPECT_FLOAT_EQ(engine->m_fCurrentScale, 1e-3f);
    const std::vector<Frame> expected = {{120, {121}}, {117, {0}}, {120, {3}}, {117, {3}}};
    const std::vector<Frame> got = NewFrames(expected.size());
    EXPECT_EQ(got, expected) << Dump(got);
}

TEST_F(EngineOnInstrument, PotentialRangeAndImpedanceGainSelection)
{
    Start();
    g_afRangeCal[2] = 1.5f; // out of 0.9..1.1: reset to 1 before use
    engine->SelectPotentialRange(0.045f);
    EXPECT_EQ(engine->m_nRangeCode, 4);
    EXPECT_EQ(g_afRangeCal[2], 1.0f);
    EXPECT_FLOAT_EQ(engine->m_fEStep, 0.05f / 32768);
    engine->m_nImpMode = 0;
    engine->m_fAmplitude = 0.005f;
    EXPECT_EQ(engine->SelectImpedanceGain(0.0f, 1000.0f), 10.0f);
    engine->m_nImpMode = 1;
    EXPECT_EQ(engine->SelectImpedanceGain(0.0f, 1000.0f), 100.0f);
    const int32_t direct0 = static_cast<int32_t>(runconv::BiasDacValue(0.0f, 1.02564f) >> 16);
    const std::vector<Frame> expected = {
        {74, {4}}, {11, {32768}}, {8, {0, 0, 1}}, {5, {direct0, 1}}, {123, {0, 1, 1}}};
    const std::vector<Frame> got = NewFrames(expected.size());
    EXPECT_EQ(got, expected) << Dump(got);
}

TEST_F(EngineOnInstrument, DcOffsetIsCancelledOnTheAuxiliaryConverter)
{
    Start();
    engine->LoadAdcCalibration();
    engine->SetAdcRanges(1, 1);
    engine->m_bOffsetCompensation = 1;
    AskCellPotentials({0.45});          // the test is the sender here
    engine->SetPotentials(0.45f, 0.0f); // 0.2 V from the cell's rest potential
    engine->CellOn();
    engine->SetSensitivity(4); // 2e-5 A at 1e-4 A/V: 0.2 V, below the 0.5 V threshold
    NewFrames(8);
    EXPECT_EQ(engine->AdjustDCOffset(), 0.0f);
    EXPECT_EQ(NewFrames(1), (std::vector<Frame>{{7, {0, 8333}}}));

    engine->SetSensitivity(5); // 2 V: cancelled with -2 V
    engine->m_nLineFrequency = 50;
    NewFrames(1);
    const float offset = engine->AdjustDCOffset();
    EXPECT_NEAR(offset, -2.0, 0.002);
    EXPECT_FALSE(engine->m_bOffsetOverflow);
    const std::vector<Frame> got = NewFrames(6);
    // One mains period at 50 Hz: 10000 samples, which fit the count word.
    ASSERT_EQ(got.size(), 6u) << Dump(got);
    EXPECT_EQ(got[0], (Frame{7, {0, 10000}}));
    EXPECT_EQ(got[1], (Frame{11, {32768}}));
    EXPECT_EQ(got[2], (Frame{120, {5}}));
    EXPECT_EQ(got[3], (Frame{7, {0, 10000}}));
    EXPECT_EQ(got[4], (Frame{11, {int(runconv::AuxDacValue(offset, engine->m_fDacGainCal))}}));
    EXPECT_EQ(got[5], (Frame{120, {5}}));

    engine->SetSensitivity(7); // 200 V would be needed: overflow, offset kept
    engine->SetAuxPotential(0);
    EXPECT_EQ(engine->AdjustDCOffset(), offset);
    EXPECT_TRUE(engine->m_bOffsetOverflow);
}

TEST_F(EngineOnInstrument, QuadratureOfADcLevel)
{
    Start();
    AskCellPotentials({0.35}); // the test is the sender here
    engine->SetPotentials(0.35f, 0.0f);
    engine->CellOn();
    engine->SetSensitivity(4); // 1e-5 A: channel 1 at 0.1 V
    engine->m_dwPointCount = 400;
    engine->m_wAcqParam3 = 100; // samples per quarter period
    engine->m_wAcqParam6 = 3;
    NewFrames(4);
    engine->ReadQuadrature(nullptr, 54, 3.0f);
    EXPECT_FALSE(engine->m_bStopped);
    EXPECT_NEAR(engine->m_fQuadSum1, 0.1, 0.002);
    EXPECT_NEAR(engine->m_fQuad1I, 0.0, 1e-6);
    EXPECT_NEAR(engine->m_fQuad1Q, 0.0, 1e-6);
    EXPECT_NEAR(engine->m_fDc1, 0.1, 0.002);
    EXPECT_NEAR(engine->m_fDc2, 0.1, 0.002);
    const std::vector<Frame> got = NewFrames(1);
    ASSERT_EQ(got.size(), 1u) << Dump(got);
    EXPECT_EQ(got[0].first, 54);
    EXPECT_EQ(got[0].second.size(), 10u);
}

TEST_F(EngineOnInstrument, SilentInstrumentGivesZeroWithoutFrames)
{
    Start({"--mute"});
    const uint32_t t0 = vnk::GetTickCount();
    EXPECT_EQ(engine->MeasureOpenCircuitPotential(), 0.0f);
    const uint32_t ms = vnk::GetTickCount() - t0;
    EXPECT_FALSE(engine->m_bLinkOk);
    EXPECT_TRUE(NewFrames().empty());
    // A newly opened port's first conversation tries one handshake and, unanswered, sends the
    // abort pair a stream left running would need; then the command is dropped after eleven
    // handshakes 200 ms apart: twelve in all, and nothing follows.
    EXPECT_GT(ms, 3000u);
    EXPECT_LT(ms, 4500u);
    size_t handshakes = 0;
    for (int i = 0; i < 100 && handshakes < 12; ++i) {
        vnk::Sleep(10);
        handshakes = Select(instrument->Trace(), "HANDSHAKE").size();
    }
    vnk::Sleep(50);
    EXPECT_EQ(Select(instrument->Trace(), "HANDSHAKE").size(), 12u);
    // The abort pair, and after each unanswered sync the ID byte no instrument takes.
    std::map<std::string, int> bytes;
    for (const auto& e : Select(instrument->Trace(), "BYTE")) ++bytes[e.Field("rx")];
    EXPECT_EQ(bytes, (std::map<std::string, int>{{"00", 12}, {"1B", 2}}));
}

// The final reading of the probe's quarter-sum impedance is taken again a range lower when the
// current channel passes its limit: 9.5 V for the pixels of an image below 10 Hz, 9.95 V for
// the first measurement, the scan curve and the band above 10 Hz. The resistor cell gives a DC
// level of 9.7 V or 9.98 V at range index 6 and a tenth of it one range lower.
TEST_F(EngineOnInstrument, ProbeQuadratureRetriesAReadingPastItsBandsLimit)
{
    struct Case {
        const char* what;
        int band;
        float f;
        bool image, first;
        float volts;
        bool retried;
    };
    const Case cases[] = {
        {"image pixel below 10 Hz, 9.7 V", 5, 9, true, false, 9.7f, true},
        {"image pixel below 10 Hz, 9.98 V", 5, 9, true, false, 9.98f, true},
        {"scan curve below 10 Hz, 9.7 V", 5, 9, false, false, 9.7f, false},
        {"first measurement below 10 Hz, 9.7 V", 5, 9, true, true, 9.7f, false},
        {"image pixel above 10 Hz, 9.7 V", 4, 50, true, false, 9.7f, false},
        {"image pixel above 10 Hz, 9.98 V", 4, 50, true, false, 9.98f, true},
    };
    Start();
    std::vector<double> asked; // the test is the sender here
    for (const Case& c : cases) asked.push_back(0.25 + c.volts / 100.0);
    AskCellPotentials(asked);
    engine->CellOn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 10 V at index 6 for 0.1 V across the 10 kOhm cell (open-circuit potential 0.25 V).
        engine->SetPotentials(0.25f + c.volts / 100, 0.0f);
        engine->m_fFrequency = c.f;
        engine->SetUpProbeQuadrature(c.f, c.band);
        engine->SetSensitivityAtFrequency(6, c.f);
        CRunEngine::ProbeImpState st;
        st.k = 6;
        st.cap = 12;
        st.image = c.image;
        impband::Point p;
        ASSERT_TRUE(engine->AcquireProbeQuadrature(nullptr, c.band, c.first, st, p));
        if (c.retried) {
            EXPECT_EQ(st.cap, 5);
            EXPECT_LE(st.k, 5);
            EXPECT_LT(engine->m_fDc1, 1.01f);
        } else {
            EXPECT_EQ(st.cap, 12);
            EXPECT_EQ(st.k, 6);
            EXPECT_NEAR(engine->m_fDc1, c.volts, 0.01f);
        }
    }
}
