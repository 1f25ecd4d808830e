// The couple of the README (0.25 mM, 1 uF of double layer) run through the program's step
// and pulse techniques over the serial link, each read at its own sampling, against the exact
// currents of its waveform: superposition of the Cottrell currents of its steps
// (support/EmulatedCouple.h). Chronoamperometry (a step, currents from 1 ms to 10 s, and the
// double step's reverse), chronocoulometry on the integrator (the charge and Anson's line),
// normal and differential pulses of 5, 10 and 50 ms, square waves at 10 and 100 Hz: within
// 1 % of the exact value (and one converter step) from 1 ms after a step.
#include "run/CRunEngine.h"

#include "run/PulseRunFixture.h"
#include "support/CoupleHistory.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using pulsetest::Long;

namespace {

constexpr double kConc = 2.5e-7;  // mol/cm3: the README's 0.25 mM
constexpr double kCdl = 1e-6;     // F: the instrument's own double layer
constexpr double kFullScale = 10; // V at the converter

constexpr double kSpeed = 50;

// Within 1 % of the exact value and one converter step of the range (A/V or C/V).
void ExpectNear(double got, double exact, double sensitivity, const std::string& where,
                double besides = 0)
{
    const double lsb = kFullScale * sensitivity / 32768;
    EXPECT_NEAR(got, exact, 0.01 * std::fabs(exact) + lsb + besides) << where;
}

// The span (s) a step stream's reading stands for (start command 16's block): its
// conversions of 2 us at the interval's end, a sum's word 23 x 65536 + word 22 of them, an
// averaged word's word 22; 0 for a single conversion.
double ReadingWindow(const std::vector<int>& w)
{
    const int mode = w[19] % 10;
    if (mode == 0) return 0;
    if (mode == 1) return std::max(w[21], 1) * 2e-6;
    return (uint32_t(w[22]) * 65536 + uint32_t(w[21])) * 2e-6;
}

class CoupleSteps : public pulsetest::PulseOnInstrument {
protected:
    // A fresh instrument, its solution at the bulk: each run reads against the exact solution
    // of its own history (the couple remembers what a run before gave it).
    void StartCouple()
    {
        StartInstrument({"--redox", "--conc", "2.5e-7", "--speed", "50"});
        vnk::test::PointRunAt(false);
    }
    // The exact solution of what the cell was given before the start command `code`.
    couple::Superposition History(int code) const
    {
        couple::Superposition exact(kConc);
        EXPECT_TRUE(couple::HistoryBefore(instrument->Trace(), code, kSpeed, exact));
        return exact;
    }
    // Steps from -0.2 V (where R is untouched) to 0.5 V (the diffusion limit), `width`
    // seconds each, read every `interval`, anodic currents positive.
    RunResult RunSteps(RunHost& host, int technique, int steps, float width, float interval,
                       int sensIndex, float sensitivity)
    {
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_nTechnique = technique;
            e.m_fInitE = e.m_fLowE = -0.2f;
            e.m_fHighE = e.m_fFinalE = 0.5f;
            e.m_fInitPN = 1;
            e.m_fSegments = e.m_fCycles = float(steps);
            e.m_fPulseWidth = width;
            e.m_fSampleInterval2 = interval;
            e.m_fSensitivity = sensitivity;
            e.m_nSensIndex = sensIndex;
            e.m_bCathodicPositive = 0;
            e.m_bCheckConnection = 0;
            e.m_link.OpenPort();
        });
    }
};

TEST_F(CoupleSteps, StepAndDoubleStepFollowTheExactCurrentFromTheFirstMillisecond)
{
    struct Case {
        int steps;
        float width, interval;
    };
    for (const Case c : {Case{1, 10.0f, 0.001f}, Case{2, 0.25f, 0.001f}}) {
        SCOPED_TRACE(c.steps);
        StartCouple();
        RunHost host;
        const RunResult r = RunSteps(host, 4, c.steps, c.width, c.interval, 4, 1e-5f);
        ASSERT_EQ(r.returned, 1);
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        ASSERT_EQ(r.points, int(std::lround(c.steps * c.width / c.interval)));
        const double window = ReadingWindow(StartWords(16));
        ASSERT_GT(window, 0);
        ASSERT_LT(window, c.interval); // averaged words: the window ends each interval
        couple::Superposition exact = History(16);
        exact.StepTo(0, 0.5);
        if (c.steps == 2) exact.StepTo(c.width, -0.2);
        for (int k = 0; k < r.points; ++k) {
            const double t = r.x[size_t(k)];
            const double since = c.steps == 2 && t > c.width + 1e-9 ? t - c.width : t;
            if (since < 0.001 - 1e-9) continue;
            // The converter clips what lies past its full scale (1e-4 A on 1e-5 A/V).
            const double fullScale = kFullScale * 1e-5;
            const double want = std::clamp(exact.Mean(t, window), -fullScale, fullScale);
            ExpectNear(r.y[size_t(k)], want, 1e-5, "t = " + std::to_string(t));
        }
    }
}

// With Ru in series the step charges the double layer through it: on a step where the couple
// draws nothing (-0.5 to -0.4 V, R alone far below E0) the readings follow
// dE / Ru exp(-t / (Ru Cdl)), Ru 100 ohm and Cdl 1 uF; the series RC circuit cell of the same
// parts (--rc) the same from its first reading, its capacitor charged to -0.5 V by the hold
// before the step.
TEST_F(CoupleSteps, AStepThroughRuChargesTheDoubleLayerAsExpOfMinusTOverRC)
{
    const std::vector<std::vector<std::string>> cells = {
        // R alone (no trace of O to reduce), so the couple draws nothing at either potential.
        {"--redox", "--conc", "2.5e-7", "--ru", "100", "--ratio", "1e-12", "--speed", "25"},
        {"--rc", "100,1e-6", "--speed", "25"},
    };
    for (const std::vector<std::string>& cell : cells) {
        SCOPED_TRACE(cell.front());
        StartInstrument(cell);
        vnk::test::PointRunAt(false);
        RunHost host;
        const RunResult r = host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_nTechnique = 4;
            e.m_fInitE = e.m_fLowE = -0.5f;
            e.m_fHighE = e.m_fFinalE = -0.4f;
            e.m_fInitPN = 1;
            e.m_fSegments = e.m_fCycles = 1;
            e.m_fPulseWidth = 0.001f;
            e.m_fSampleInterval2 = 1e-5f;
            e.m_fSensitivity = 1e-4f;
            e.m_nSensIndex = 3;
            e.m_bCathodicPositive = 0;
            e.m_bCheckConnection = 0;
            e.m_link.OpenPort();
        });
        ASSERT_EQ(r.returned, 1);
        ASSERT_EQ(r.points, 100);
        const double rc = 100 * kCdl;
        const double window = ReadingWindow(StartWords(16));
        // The exact reading: the decay's mean over the reading's window (its value at the end
        // for a single conversion).
        auto reading = [&](double t) {
            const double i0 = 0.1 / 100;
            if (!(window > 0)) return i0 * std::exp(-t / rc);
            return i0 * rc / window * (std::exp(-(t - window) / rc) - std::exp(-t / rc));
        };
        for (int k = 0; k < 50; ++k) {
            const double t = r.x[size_t(k)];
            ExpectNear(r.y[size_t(k)], reading(t), 1e-4, "t = " + std::to_string(t));
        }
    }
}

// The charge since the step: the double layer's Cdl x 0.7 V at once, then the Cottrell
// charge; Anson's line Q against sqrt(t) has the slope 2 F A C sqrt(D / pi) and the double
// layer's charge for its intercept. On a charge range the integrator holds it. On a current
// range the program sums the readings times the interval, each reading the mean over its
// conversions at the interval's end (3799 of 2 us in each 10 ms), which never see the double
// layer's charge at the step: the sum of the exact means over those windows, whose Anson line
// has the same slope and the intercept of that sum.
TEST_F(CoupleSteps, ChronocoulometryGivesTheChargeAndAnsonsLine)
{
    struct Case {
        const char* name;
        float interval;
        int sensIndex;
        float sensitivity;
        int points;
        double lsb; // one converter step of the charge (C)
    };
    const Case cases[] = {
        {"charge range", 0.001f, 12, 1e-6f, 1000, kFullScale * 1e-6 / 32768},
        {"current range", 0.01f, 3, 1e-4f, 100, kFullScale * 1e-4 / 32768 * 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartCouple();
        RunHost host;
        const RunResult r = RunSteps(host, 5, 1, 1.0f, c.interval, c.sensIndex, c.sensitivity);
        ASSERT_EQ(r.returned, 1);
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        ASSERT_EQ(r.points, c.points);
        const bool integrator = c.sensIndex >= 12;
        couple::Superposition exact = History(integrator ? 17 : 16);
        exact.StepTo(0, 0.5);
        const double window = integrator ? 0 : ReadingWindow(StartWords(16));
        if (!integrator) {
            ASSERT_LT(window, c.interval);
        }
        const double qdl = kCdl * 0.7;
        double summed = 0, sx = 0, sy = 0, sxx = 0, sxy = 0, wy = 0, wxy = 0;
        for (int k = 0; k < r.points; ++k) {
            const double t = r.x[size_t(k)], q = r.y[size_t(k)];
            summed += exact.Mean(t, window) * c.interval;
            const double want = integrator ? qdl + exact.Charge(t) - exact.Charge(0) : summed;
            // A sum carries each reading's step: k + 1 of them by the k-th.
            const double lsb = integrator ? c.lsb : c.lsb * (k + 1);
            if (k > 0) {
                EXPECT_NEAR(q, want, 0.01 * want + lsb) << "t = " << t;
            }
            const double x = std::sqrt(t);
            sx += x, sy += q, sxx += x * x, sxy += x * q;
            wy += want, wxy += x * want;
        }
        const double n = r.points, slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        const double intercept = (sy - slope * sx) / n;
        const double anson =
            2 * couple::kFaraday * couple::kArea * kConc * std::sqrt(couple::kDiff / M_PI);
        EXPECT_NEAR(slope, anson, 0.01 * anson);
        if (integrator) {
            EXPECT_NEAR(intercept, qdl, 0.03 * qdl);
        } else {
            const double wantSlope = (n * wxy - sx * wy) / (n * sxx - sx * sx);
            EXPECT_NEAR(intercept, (wy - wantSlope * sx) / n, 0.05 * qdl);
        }
    }
}

// Normal and differential pulses: the waveform from the start block as the instrument holds
// it (base, pulse, their timers, the sampling window of the conversions), every point's
// reading against the exact means over the windows. Last, a DPV far past E0 (2.0 to
// 2.04 V) after 2 s of quiet time at 2.0 V: the couple at its limit at base and pulse alike,
// each point reads what the limit's decay lost between the two windows, a fraction of a uA.
TEST_F(CoupleSteps, PulsesOf5To50MsGiveTheExactSampledCurrents)
{
    struct Case {
        int technique; // 6 DPV, 7 NPV
        float width, sample, period;
        float init = 0, final = 0.4f, quiet = 0;
    };
    const Case cases[] = {
        {6, 0.005f, 0.002f, 0.05f},
        {6, 0.01f, 0.004f, 0.1f},
        {6, 0.05f, 0.0167f, 0.2f},
        {7, 0.005f, 0.002f, 0.05f},
        {7, 0.01f, 0.004f, 0.1f},
        {7, 0.05f, 0.0167f, 0.2f},
        {6, 0.05f, 0.0167f, 0.2f, 2.0f, 2.04f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "technique " << c.technique << ", " << c.width
                                        << " s from " << c.init << " V");
        StartCouple();
        RunHost host;
        const RunResult r = Run(host, c.technique, c.init, c.final, 0.004f, [&](CRunEngine& e) {
            e.m_fAmplitude = 0.05f;
            e.m_fPulseWidth = c.width;
            e.m_fSampleWidth = c.sample;
            e.m_fPulsePeriod = c.period;
            e.m_fQuietTime = c.quiet;
        });
        ASSERT_EQ(r.returned, 1);
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        ASSERT_EQ(r.points, int(std::lround((c.final - c.init) / 0.004f)));
        const std::vector<int> w = StartWords(19);
        ASSERT_EQ(w.size(), 37u);
        const double eStep = 1e-4; // V per scan-converter unit at 1e-4 V steps
        const double base = (w[0] - 32768) * eStep;
        ASSERT_NEAR(base, c.init, 0.005);
        const double first = Long(w, 5) / 65536.0 * eStep, second = Long(w, 3) / 65536.0 * eStep;
        const double between = c.period - c.width;
        const double window = (uint32_t(w[22]) * 65536 + uint32_t(w[21])) * 2e-6;
        const bool normal = w[20] == 1;
        ASSERT_EQ(normal, c.technique == 7);
        couple::Superposition exact = History(19);
        double t = 0;
        for (int k = 0; k < r.points; ++k) {
            const double e = normal ? base : base + k * (first + second);
            const double pulse = normal ? base + (k + 1) * first : e + first;
            exact.StepTo(t, e);
            const double baseMean = exact.Mean(t + between, window);
            t += between;
            exact.StepTo(t, pulse);
            t += c.width;
            const double pulseMean = exact.Mean(t, window);
            const double want = normal ? pulseMean : pulseMean - baseMean;
            ExpectNear(r.y[size_t(k)], want, 1e-5, "point " + std::to_string(k));
        }
    }
}

// Square waves: each half period sampled over the window of its conversions; the forward
// and reverse curves packed behind the net one, each against the exact means.
TEST_F(CoupleSteps, SquareWavesAt10And100HzGiveTheExactSampledCurrents)
{
    for (const float frequency : {10.0f, 100.0f}) {
        SCOPED_TRACE(frequency);
        StartCouple();
        RunHost host;
        std::vector<float> y;
        host.onFinished = [&](const CRunEngine& e) {
            y.assign(e.m_pfY, e.m_pfY + 3 * e.m_nPoints);
        };
        const RunResult r = Run(host, 8, 0.0f, 0.4f, 0.004f, [&](CRunEngine& e) {
            e.m_fAmplitude = 0.025f;
            e.m_fFrequency = frequency;
        });
        ASSERT_EQ(r.returned, 1);
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        const int n = r.points;
        ASSERT_EQ(n, 100);
        const std::vector<int> w = StartWords(22);
        ASSERT_EQ(w.size(), 37u);
        const double eStep = 1e-4;
        const double start = (w[0] - 32768) * eStep;
        const double first = Long(w, 6) / 65536.0 * eStep, second = Long(w, 4) / 65536.0 * eStep;
        const double half = 0.5 / frequency;
        const int mode = w[19] % 20;
        const double conversions = mode == 0   ? 0
                                   : mode == 1 ? double(w[21])
                                               : double(uint32_t(w[22]) * 65536 + uint32_t(w[21]));
        ASSERT_GT(conversions, 0);
        const double window = conversions * 2e-6;
        couple::Superposition exact = History(22);
        double t = 0;
        for (int k = 0; k < n; ++k) {
            const double e = start + k * (first + second);
            exact.StepTo(t, e);
            t += half;
            const double forward = exact.Mean(t, window);
            exact.StepTo(t, e + first);
            t += half;
            const double reverse = exact.Mean(t, window);
            const std::string at = "point " + std::to_string(k);
            // Where a half's current crosses zero 1 % of it is nothing: there it is held to
            // 0.1 % of the wave's swing, the net current, besides.
            const double swing = 0.001 * std::fabs(forward - reverse);
            ExpectNear(y[size_t(n + k)], forward, 1e-5, at + " forward", swing);
            ExpectNear(y[size_t(2 * n + k)], reverse, 1e-5, at + " reverse", swing);
            ExpectNear(r.y[size_t(k)], forward - reverse, 1e-5, at + " net");
        }
    }
}

} // namespace
