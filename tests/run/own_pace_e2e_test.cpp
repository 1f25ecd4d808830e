// Runs of the families whose readings come slowly, at the instrument's own pace (--speed 1):
// each short run goes to its end, says nothing and keeps every point its parameters ask for.
// A read limit shorter than the technique's real spacing of readings ends such a run with
// "Link failed."; at a faster instrument clock it cannot show.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Family {
    const char* name;
    std::vector<std::string> instrument; // beyond --speed 1; empty: the redox couple
    std::function<void(CRunEngine&)> set;
    int points; // worked from the parameters
};
void PrintTo(const Family& f, std::ostream* os) { *os << f.name; }

// The couple's CV parameters, then the family's.
std::function<void(CRunEngine&)> OnCouple(std::function<void(CRunEngine&)> set)
{
    return [set](CRunEngine& e) {
        vnk::test::RedoxCvParameters(e);
        e.m_bCheckConnection = 0;
        set(e);
    };
}

// A pulse train of `technique` from 0 V at 1e-4 A/V, its steps given as level and time.
std::function<void(CRunEngine&)> Pulses(int technique, std::vector<std::pair<float, float>> steps,
                                        std::function<void(CRunEngine&)> more = {})
{
    return [=](CRunEngine& e) {
        e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        e.m_nTechnique = technique;
        e.m_fInitE = e.m_fFinalE = e.m_fIncrE = 0;
        e.m_fQuietTime = 0;
        e.m_fSensitivity = 1e-4f;
        e.m_nSensIndex = 3;
        e.m_fCycles = 1;
        for (size_t k = 0; k < steps.size(); ++k)
            e.m_fStepE[k] = steps[k].first, e.m_fStepTime[k] = steps[k].second;
        if (more) more(e);
    };
}

std::vector<Family> Families()
{
    const std::vector<std::string> couple;
    return {
        // 0 to 20 mV in 4 mV steps of 0.25 s: 5 steps.
        {"ScvQuarterSecondSteps", couple, OnCouple([](CRunEngine& e) {
             e.m_nTechnique = 2;
             e.m_fInitE = 0;
             e.m_fFinalE = 0.02f;
             e.m_fIncrE = 0.004f;
             e.m_fPulsePeriod = 0.25f;
             e.m_fSampleWidth = 0.1f;
             e.m_fCycles = e.m_fSegments = 1;
         }),
         5},
        // A reading a millivolt, a second apart at 1 mV/s: 10.5 mV (the least span the run
        // takes) gives 10.
        {"TafelAtOneMillivoltASecond", couple, OnCouple([](CRunEngine& e) {
             e.m_nTechnique = 3;
             e.m_fInitE = e.m_fLowE = 0;
             e.m_fFinalE = e.m_fHighE = 0.0105f;
             e.m_fScanRate = 0.001f;
             e.m_fSampleInterval = 0.001f;
             e.m_fSegments = e.m_fCycles = 1;
             e.m_fPreelecTime = 0;
         }),
         10},
        // -0.1 to -0.05 V in 10 mV steps, a 5 Hz modulation cycle each: 5 points.
        {"HmvAt5Hz", couple, OnCouple([](CRunEngine& e) {
             e.m_nTechnique = 13;
             e.m_fInitE = -0.1f;
             e.m_fFinalE = -0.05f;
             e.m_fIncrE = 0.01f;
             e.m_fRdeRate = 2500;
             e.m_fAmplitude = 400;
             e.m_fFrequency = 5;
             e.m_fCycles = 1;
             e.m_fSensitivity = 1e-4f;
             e.m_nSensIndex = 3;
         }),
         5},
        // 4 to 20 mV in 4 mV steps, a pulse pair every 0.4 s: 5 points.
        {"DnpvPeriodsOf0p4s", couple, OnCouple([](CRunEngine& e) {
             e.m_nTechnique = 22;
             e.m_fInitE = 0;
             e.m_fFinalE = 0.02f;
             e.m_fIncrE = 0.004f;
             e.m_fAmplitude = 0.05f;
             e.m_fPulseWidth = e.m_fPulseWidth2 = 0.15f;
             e.m_fSampleWidth = 0.0167f;
             e.m_fPulsePeriod = 0.4f;
         }),
         5},
        // A point a cycle, each with a pulse longer than the read margin.
        {"DpaPulseOf1p5s", {}, Pulses(18, {{0, 0.1f}, {0.6f, 1.5f}, {0, 0.1f}}), 1},
        {"DdpaPulsesOf0p6s",
         {},
         Pulses(20, {{0, 0.2f}, {0.6f, 0.6f}, {0, 0.6f}, {0, 0.2f}, {0, 0.6f}, {0.6f, 0.6f}},
                [](CRunEngine& e) { e.m_bOpenCircuit2 = 1; }),
         1},
        {"TpaStepOf1p4s", {}, Pulses(19, {{0, 0.1f}, {0, 0.1f}, {0.6f, 1.4f}}), 1},
        // 1024 points of 16 a sine at 50 Hz: 1.28 s.
        {"Ftacv1024Points", couple, OnCouple([](CRunEngine& e) {
             e.m_nTechnique = 41;
             e.m_fInitE = 0;
             e.m_fFinalE = 0.4f;
             e.m_fAmplitude = 0.05f;
             e.m_fFrequency = 50;
             e.m_fRunTime = 16;
             e.m_fTolerance = 1024;
             e.m_fCycles = 2;
             e.m_fSensitivity = 1e-4f;
             e.m_nSensIndex = 3;
         }),
         1024},
        // Steps of 1 s and 0.5 s, a reading every 0.05 s: 30 points.
        {"StepReadEvery50ms", couple, OnCouple([](CRunEngine& e) {
             e.m_nTechnique = 29;
             e.m_fInitE = e.m_fFinalE = 0;
             e.m_fStepE[0] = 0.6f, e.m_fStepTime[0] = 1;
             e.m_fStepE[1] = 0, e.m_fStepTime[1] = 0.5f;
             e.m_fCycles = 1;
             e.m_fSampleInterval2 = 0.05f;
         }),
         30},
        // A 50 mV sweep at 0.1 V/s (a point a mV), then a 1 s hold read every 0.25 s.
        {"SsfHoldReadEvery0p25s", couple, OnCouple([](CRunEngine& e) {
             e.m_nTechnique = 27;
             e.m_fInitE = e.m_fSweepStartE[0] = 0;
             e.m_fFinalE = e.m_fSweepEndE[0] = 0.05f;
             for (int i = 0; i < 6; ++i) e.m_fSweepRate[i] = 0.1f;
             e.m_fStepE[0] = 0.05f, e.m_fStepTime[0] = 1;
             e.m_fSampleInterval2 = 0.001f;
             e.m_fRunTime = 0.25f;
         }),
         54},
        // A summed reading every 0.25 s for 2 s.
        {"EcnReadEvery0p25s",
         {"--resistor", "10000", "--ocp", "0.25"},
         [](CRunEngine& e) {
             e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
             e.m_nTechnique = 37;
             e.m_nNoiseMode = 0;
             e.m_fSampleInterval = 0.25f;
             e.m_fRunTime = 2;
             e.m_fQuietTime = 0;
             e.m_bCheckConnection = 0;
             e.m_fSensitivity = 1e-8f;
             e.m_nSensIndex = 7;
         },
         8},
        // A reading every 0.5 s until the run time of 2 s; the current stays far above the end
        // ratio.
        {"BeReadEvery0p5s",
         {"--volume", "0.01"},
         OnCouple([](CRunEngine& e) {
             e.m_nTechnique = 12;
             e.m_fInitE = 0.6f;
             e.m_fSampleInterval = 0.5f;
             e.m_fRunTime = 2;
             e.m_fEndCurrentRatio = 0.01f;
             e.m_fPreelecTime = 0;
         }),
         4},
        {"OcptReadEvery0p25s", couple, OnCouple([](CRunEngine& e) {
             e.m_nTechnique = 26;
             e.m_fSampleInterval = 0.25f;
             e.m_fRunTime = 2;
             e.m_fHighE = 1;
             e.m_fLowE = -1;
         }),
         8},
        // Substrate 0 -> 20 mV -> 0 at 20 mV/s, then the probe 0 -> 20 mV: a point a mV, the
        // substrate's 40 kept as the run's points.
        {"SisecmAt20mVs", couple,
         [](CRunEngine& e) {
             e.m_nModel = 2;
             e.m_nTechnique = 39;
             e.m_fSweepStartE[0] = 0, e.m_fSweepEndE[0] = 0.02f, e.m_fSweepRate[0] = 0.02f;
             e.m_fSweepStartE[1] = 0, e.m_fSweepEndE[1] = 0.02f, e.m_fSweepRate[1] = 0.02f;
             e.m_fCycles = 2;
             e.m_afImpBandCycles[6] = 1;
             e.m_fSampleInterval = e.m_fSampleWidth = 0.001f;
             e.m_fSensitivity = e.m_fSensitivity2 = 1e-4f;
             e.m_nSensIndex = e.m_nSensIndex2 = 3;
             e.m_fQuietTime = e.m_fRunTime = 0;
             e.m_nScanDirection = e.m_nSiMode = 0;
             e.m_nPositioner = 0;
             e.m_fDelayTime = 0;
             e.m_fStepTime[0] = e.m_fStepTime[1] = 0.01f;
         },
         40},
    };
}

class OwnPace : public vnk::test::InstrumentTest, public ::testing::WithParamInterface<Family> {};

TEST_P(OwnPace, RunsWholeAndKeepsEveryPoint)
{
    const Family& f = GetParam();
    std::vector<std::string> args = f.instrument;
    args.insert(args.end(), {"--speed", "1"});
    if (f.instrument.empty() || f.instrument[0] != "--resistor") {
        StartCell(args);
    } else {
        StartInstrument(args);
        vnk::test::PointRunAt(false);
    }
    RunHost host;
    const RunResult r = host.Run([&](CRunEngine& e) {
        f.set(e);
        e.m_link.OpenPort();
    });
    EXPECT_EQ(r.returned, 1);
    EXPECT_FALSE(r.readTimedOut);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
    EXPECT_EQ(r.points, f.points);
}

INSTANTIATE_TEST_SUITE_P(SlowFamilies, OwnPace, ::testing::ValuesIn(Families()),
                         [](const ::testing::TestParamInfo<Family>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
