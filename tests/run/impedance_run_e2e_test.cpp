// A.C. impedance frequency by frequency against vnk-instrument's dummy cells: a resistor
// reads R with no phase in every band, a Randles circuit (with and without its Warburg term)
// follows its analytic spectrum, the stored layout is frequencies twice and Z' then Z'', the
// sine table goes to the instrument once, and Stop keeps the points measured.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "platform/RecordingSurface.h"
#include "settings/SettingsGlobals.h"
#include "support/EmulatedCouple.h"
#include "support/EndSmoothing.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"
#include "view/ViewGlobals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <complex>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using vnk::test::InstrumentProcess;
using vnk::test::Select;

namespace {

class ImpedanceOnInstrument : public vnk::test::InstrumentTest {
protected:
    void Start(std::vector<std::string> cell)
    {
        std::vector<std::string> args = {"--speed", "25", "--baud", "115200"};
        args.insert(args.end(), cell.begin(), cell.end());
        StartInstrument(args);
        vnk::test::PointRunAt(true);
    }
    RunResult Run(RunHost& host, float high, float low, int pointsPerDecade = 10, int mode = 1,
                  float initE = 0)
    {
        return host.Run([&](CRunEngine& e) {
            e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            e.m_nTechnique = 14;
            e.m_nImpMode = mode;
            e.m_fInitE = initE;
            e.m_fHighFreq = high;
            e.m_fLowFreq = low;
            e.m_fAmplitude = 0.005f;
            e.m_fQuietTime = 0;
            for (int b = 0; b < 11; ++b) {
                e.m_anImpBandPoints[b] = pointsPerDecade;
                e.m_afImpBandCycles[b] = 1;
            }
            e.m_link.OpenPort();
        });
    }
};

std::complex<double> Randles(double f, double rs, double rct, double cdl, double sigma)
{
    const double w = 2 * M_PI * f;
    const std::complex<double> branch =
        rct + (sigma > 0 ? std::complex<double>(sigma, -sigma) / std::sqrt(w) : 0.0);
    return rs + 1.0 / (std::complex<double>(0, w * cdl) + 1.0 / branch);
}

// The circuit's values at the measured frequencies as the run stores them: each point
// end-smoothed with the ones before it as it arrives.
std::vector<std::complex<double>>
StoredReference(const RunResult& r, const std::function<std::complex<double>(double)>& z)
{
    std::vector<double> re, im;
    for (int k = 0; k < r.points; ++k) {
        const std::complex<double> v = z(r.x[k]);
        re.push_back(v.real());
        im.push_back(v.imag());
    }
    re = vnk::test::SmoothedAsArriving(re);
    im = vnk::test::SmoothedAsArriving(im);
    std::vector<std::complex<double>> out;
    for (int k = 0; k < r.points; ++k) out.emplace_back(re[k], im[k]);
    return out;
}

// Each stored point against the circuit: |Z| within `magnitude` (relative) and the phase
// within `degrees`, or within the tolerance `allowance` gives the point (magnitude, degrees).
using Allowance = std::function<std::pair<double, double>(double f)>;
void ExpectSpectrum(const RunResult& r, const std::function<std::complex<double>(double)>& z,
                    double magnitude = 0.01, double degrees = 1.0, const Allowance& allowance = {})
{
    ASSERT_EQ(r.y2.size(), r.y.size());
    const std::vector<std::complex<double>> want = StoredReference(r, z);
    for (int k = 0; k < r.points; ++k) {
        SCOPED_TRACE("point " + std::to_string(k) + " at " + std::to_string(r.x[k]) + " Hz");
        const std::complex<double> got(r.y[k], r.y2[k]);
        const std::pair<double, double> extra =
            allowance ? allowance(r.x[k]) : std::pair<double, double>{0, 0};
        EXPECT_NEAR(std::abs(got) / std::abs(want[k]), 1.0, magnitude + extra.first);
        EXPECT_NEAR(std::arg(got) * 180 / M_PI, std::arg(want[k]) * 180 / M_PI,
                    degrees + extra.second);
    }
}

TEST_F(ImpedanceOnInstrument, ResistorReadsItsResistanceWithNoPhaseInEveryBand)
{
    Start({"--resistor", "1000"});
    RunHost host;
    const RunResult r = Run(host, 100000, 1, 3);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    // Three points in each of the bands from 10 kHz down to 1 Hz, the last just below 1 Hz.
    ASSERT_GE(r.points, 15);
    EXPECT_NEAR(r.x[0], 100000 * std::pow(10.0, -1.0 / 3), 100);
    ExpectSpectrum(r, [](double) { return std::complex<double>(1000, 0); });
    // The stored layout: the frequencies twice, Z' then Z''.
    for (int k = 0; k < r.points; ++k) EXPECT_EQ(r.x2[k], r.x[k]);
}

// The countdown follows the run's own pace: whatever the grid's estimate said at the start,
// the time left it shows near the end is close to none, and never below none.
TEST_F(ImpedanceOnInstrument, CountdownFollowsTheRunsPaceAndNeverGoesBelowZero)
{
    Start({"--resistor", "1000"});
    RunHost host;
    const auto begun = std::chrono::steady_clock::now();
    const RunResult r = Run(host, 100000, 1, 3);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    ASSERT_EQ(r.returned, 1);
    auto* rec = dynamic_cast<vnk::RecordingSurface*>(&host.SurfaceInUse());
    ASSERT_NE(rec, nullptr);
    std::vector<double> shown;
    for (const std::string& t : rec->Texts())
        if (t.find("s remaining") != std::string::npos) shown.push_back(std::atof(t.c_str()));
    ASSERT_GE(shown.size(), 3u);
    for (double v : shown) EXPECT_GE(v, 0.0);
    EXPECT_LE(shown.back(), std::max(1.5, 0.3 * seconds))
        << "first " << shown.front() << " s; the run took " << seconds << " s";
}

TEST_F(ImpedanceOnInstrument, RandlesSpectrumFromHundredKilohertzToATenthOfAHertz)
{
    // At three points a decade the smoothing moves the stored points by up to 9 % in |Z|
    // and 5 degrees in phase off the circuit's own values.
    struct Case {
        const char* name;
        double sigma;
        int pointsPerDecade;
    };
    for (const Case c : {Case{"without Warburg", 0.0, 10}, Case{"with Warburg", 200.0, 10},
                         Case{"three points a decade", 0.0, 3}}) {
        SCOPED_TRACE(c.name);
        std::string parts = "100,1000,1e-6";
        if (c.sigma > 0) parts += "," + std::to_string(c.sigma);
        Start({"--randles", parts});
        RunHost host;
        const RunResult r = Run(host, 100000, 0.1f, c.pointsPerDecade);
        ASSERT_EQ(r.returned, 1);
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        ASSERT_GE(r.points, 6 * c.pointsPerDecade);
        // The grid meets the Low Frequency exactly: the run ends on it.
        EXPECT_FLOAT_EQ(r.x[r.points - 1], 0.1f);
        ExpectSpectrum(r, [&](double f) { return Randles(f, 100, 1000, 1e-6, c.sigma); });
        instrument.reset();
        CloseComPort();
    }
}

// The emulated couple (0.25 mM) held at its formal potential 0.2 V, where the dialog's 5 mV
// swing sees both forms: from 100 kHz to 1 Hz the spectrum is the equivalent circuit its own
// parameters give, a 45-degree diffusion tail at the low frequencies. The reversible couple
// without a solution resistance shows the double layer and the tail; a slower one behind
// 50 ohm shows all four elements.
TEST_F(ImpedanceOnInstrument, CoupleAtItsFormalPotentialReadsItsEquivalentCircuit)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
        double ru, k0;
    };
    const Case cases[] = {
        {"reversible, no solution resistance", {"--redox", "--conc", "2.5e-7"}, 0, 1e4},
        {"k0 0.05 cm/s behind 50 ohm",
         {"--redox", "--conc", "2.5e-7", "--ru", "50", "--k0", "0.05"},
         50,
         0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.args);
        RunHost host;
        const RunResult r = Run(host, 100000, 1, 10, 1, 0.2f);
        ASSERT_EQ(r.returned, 1);
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        ASSERT_GE(r.points, 50);
        ExpectSpectrum(
            r, [&](double f) { return couple::ImpedanceAtE0(f, 2.5e-7, c.ru, c.k0, 1e-6); }, 0.03,
            2.0);
        instrument.reset();
        CloseComPort();
    }
}

TEST_F(ImpedanceOnInstrument, SecondRunSkipsTheTableAndStopKeepsThePoints)
{
    Start({"--randles", "100,1000,1e-6"});
    {
        // A double-click while the run goes switches the live display to the Nyquist form,
        // both axes on the same limits.
        RunHost host;
        bool asked = false;
        host.onPump = [&](const CRunEngine& e) {
            if (!asked && e.m_nPoints >= 2) asked = true, g_bAltLiveView = 1;
        };
        int bode = -1;
        float limits[4] = {};
        host.onFinished = [&](const CRunEngine& e) {
            bode = e.m_bImpBodeView;
            limits[0] = e.m_fPlot1XMin, limits[1] = e.m_fPlot1YMin, limits[2] = e.m_fPlot1XMax,
            limits[3] = e.m_fPlot1YMax;
        };
        const RunResult r = Run(host, 1000, 10, 4);
        ASSERT_EQ(r.returned, 1);
        ASSERT_GE(r.points, 8);
        EXPECT_EQ(bode, 0);
        EXPECT_EQ(limits[0], limits[1]);
        EXPECT_EQ(limits[2], limits[3]);
        EXPECT_GT(limits[2], 1000); // Z' of the Randles cell reaches past 1 kohm at 10 Hz
    }
    EXPECT_EQ(Select(instrument->Trace(), "CMD", 23).size(), 1u);
    EXPECT_EQ(Select(instrument->Trace(), "CMD", 67).size(), 1u);
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nPoints >= 3) g_bStopRequest = 1;
    };
    const RunResult r = Run(host, 1000, 10, 4);
    ASSERT_EQ(r.returned, 1);
    EXPECT_EQ(Select(instrument->Trace(), "CMD", 23).size(), 1u) << "the table went out again";
    EXPECT_EQ(Select(instrument->Trace(), "CMD", 67).size(), 2u);
    EXPECT_GE(r.points, 3);
    EXPECT_LT(r.points, 8);
    EXPECT_EQ(r.stopped, 1);
    ExpectSpectrum(r, [](double f) { return Randles(f, 100, 1000, 1e-6, 0); });
}

struct SingleFrequency {
    int technique = 17;
    float frequency = 1000;
    float runTime = 6, sampleInterval = 1;
    float initE = 0, finalE = 0, incrE = 0.005f;
};

RunResult RunSingleFrequency(RunHost& host, const SingleFrequency& p)
{
    return host.Run([&](CRunEngine& e) {
        e.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        e.m_nTechnique = p.technique;
        e.m_nImpMode = 0; // what technique 14 last ran in does not matter
        e.m_fFrequency = p.frequency;
        e.m_fAmplitude = 0.005f;
        e.m_fQuietTime = 0;
        e.m_fRunTime = p.runTime;
        e.m_fImpSampleInterval = p.sampleInterval;
        e.m_fInitE = p.initE, e.m_fFinalE = p.finalE, e.m_fIncrE = p.incrE;
        e.m_fLowE = -0.1f, e.m_fHighE = 0.1f;
        e.m_afImpBandCycles[5] = 1;
        e.m_link.OpenPort();
    });
}

TEST_F(ImpedanceOnInstrument, ImpedanceAgainstTimeInWholeSecondsHalfASecondEarly)
{
    Start({"--resistor", "1000"});
    for (const float f : {1000.0f, 10.0f}) {
        SCOPED_TRACE(f);
        RunHost host;
        const RunResult r = RunSingleFrequency(host, {17, f, 4, 1});
        ASSERT_EQ(r.returned, 1);
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        // Points due at 0, 0.5, 1.5, 2.5, 3.5 and 4.5 s, each stamped with the whole seconds
        // passed when it was measured: never before k - 1 s, in whole seconds. The first is
        // stamped 1 s when its measurement (the range search included) outlasts a second, as
        // it may on a loaded machine.
        ASSERT_GE(r.points, 5);
        ASSERT_LE(r.points, 7);
        EXPECT_EQ(r.x[0], std::trunc(r.x[0]));
        EXPECT_LE(r.x[0], 1);
        int early = 0;
        for (int k = 1; k < r.points; ++k) {
            EXPECT_EQ(r.x[k], std::trunc(r.x[k])) << k;
            EXPECT_GE(r.x[k], float(k - 1)) << k;
            EXPECT_GE(r.x[k], r.x[k - 1]) << k;
            if (r.x[k] == float(k - 1)) ++early;
        }
        EXPECT_GT(early, 0) << "no point started half a second before its time";
        ExpectSpectrum(r, [](double) { return std::complex<double>(1000, 0); });
        // The run's point interval is the one asked for, whatever the readings' sampling.
        EXPECT_EQ(r.sampleInterval, 1.0f);
    }
}

TEST_F(ImpedanceOnInstrument, ImpedanceAgainstPotentialStepsToFinalEEitherWay)
{
    Start({"--resistor", "1000"});
    struct Case {
        float init, final;
        int points;
    };
    for (const Case c : {Case{0, 0.02f, 5}, Case{0.02f, -0.003f, 5}}) {
        SCOPED_TRACE(c.final);
        SingleFrequency p;
        p.technique = 28;
        p.initE = c.init, p.finalE = c.final;
        RunHost host;
        const RunResult r = RunSingleFrequency(host, p);
        ASSERT_EQ(r.returned, 1);
        ASSERT_EQ(r.points, c.points);
        EXPECT_FLOAT_EQ(r.x[0], c.init);
        const float last = r.x[r.points - 1], step = c.final > c.init ? 0.005f : -0.005f;
        if (c.points > 1) {
            EXPECT_NEAR(r.x[1] - r.x[0], step, 1e-6);
            EXPECT_LE(std::fabs(last - c.final), 0.005f);
            EXPECT_LE(c.final > c.init ? last - c.final : c.final - last,
                      0.0001f); // at most 0.1 mV beyond
        }
        ExpectSpectrum(r, [](double) { return std::complex<double>(1000, 0); });
    }
}

} // namespace

// ---- The Fourier-transform mode ----

TEST_F(ImpedanceOnInstrument, TransformModeMeasuresTwelvePointsPerDecadeOnTheRandlesCell)
{
    struct Case {
        const char* cell;
        std::vector<std::string> args;
        std::function<std::complex<double>(double)> z;
    };
    const std::vector<Case> cases = {
        {"resistor", {"--resistor", "1000"}, [](double) { return std::complex<double>(1000, 0); }},
        {"Randles",
         {"--randles", "100,1000,1e-6"},
         [](double f) { return Randles(f, 100, 1000, 1e-6, 0); }},
    };
    static const int kHarmonic[12] = {99, 83, 68, 56, 47, 38, 32, 26, 22, 18, 15, 12};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        Start(c.args);
        RunHost host;
        const RunResult r = Run(host, 200000, 1, 10, 0);
        ASSERT_EQ(r.returned, 1);
        EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
        // Three transform decades of twelve (none above 96.7 kHz), then the bands 4 and 5.
        ASSERT_GE(r.points, 36 + 12 + 12);
        for (int d = 0; d < 3; ++d)
            for (int i = 0; i < 12; ++i)
                EXPECT_FLOAT_EQ(r.x[12 * d + i],
                                float(kHarmonic[i] * std::pow(10.0, 3 - d) / 1.024))
                    << d << " " << i;
        // Below 100 Hz the sine's own frequency is stored: 97.656 / 1.21 Hz, not 97.656 / 1.2.
        EXPECT_FLOAT_EQ(r.x[37], float(97.656242 / 1.21f));
        // A Low Frequency of 1 Hz leaves band 6 out (it is entered below 0.99 Hz): the run ends
        // on band 5's lowest component.
        EXPECT_EQ(r.points, 60);
        EXPECT_FLOAT_EQ(r.x[r.points - 1], float(9.765625 / 8.25f));
        ExpectSpectrum(r, c.z, 0.02, 1.5);
        instrument.reset();
        CloseComPort();
    }
}

TEST_F(ImpedanceOnInstrument, TransformModeKeepsItsTablesUntilAnotherModeWritesThere)
{
    Start({"--randles", "100,1000,1e-6"});
    auto downloads = [&] { return Select(instrument->Trace(), "CMD", 23).size(); };
    {
        RunHost host;
        ASSERT_EQ(Run(host, 10000, 1000, 10, 0).returned, 1);
    }
    EXPECT_EQ(downloads(), 4u); // the multi-sine, the sine and the two mid-scale blocks
    {
        RunHost host;
        const RunResult r = Run(host, 10000, 1000, 10, 0);
        ASSERT_EQ(r.returned, 1);
        EXPECT_EQ(r.points, 12);
    }
    EXPECT_EQ(downloads(), 4u) << "the same tables went out again";
    {
        // Frequency by frequency below 100 Hz writes its own sine over them ...
        RunHost host;
        ASSERT_EQ(Run(host, 100, 50, 10, 1).returned, 1);
    }
    const size_t afterSine = downloads();
    EXPECT_GT(afterSine, 4u);
    RunHost host;
    ASSERT_EQ(Run(host, 10000, 1000, 10, 0).returned, 1);
    EXPECT_EQ(downloads(), afterSine + 4) << "... so the transform mode sends its set again";
}

// ---- The galvanostatic mode ----

TEST_F(ImpedanceOnInstrument, GalvanostaticModeFromTenKilohertzDownCalibratedOnTheReference)
{
    Start({"--randles", "100,1000,1e-6"});
    RunHost host;
    const RunResult r = Run(host, 100000, 1, 5, 2);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    // The High Frequency is lowered to 10 kHz: the first point is the grid's 6.3 kHz as the
    // 400-point timer makes it.
    ASSERT_GE(r.points, 20);
    EXPECT_LE(r.x[0], 10000);
    EXPECT_GT(r.x[0], 5000);
    EXPECT_LT(r.x[r.points - 1], 1.01);
    // Above 100 Hz the mode adds its front end's phase and magnitude corrections, which the
    // instrument has no need of: each point agrees within its correction.
    ExpectSpectrum(
        r, [](double f) { return Randles(f, 100, 1000, 1e-6, 0); }, 0.02, 1.5,
        [](double f) {
            float added = 0, divisor = 1;
            impft::GalvanostaticCorrection(f > 1000 ? 2 : 3, float(f), 5, added, divisor);
            float added2 = 0, divisor2 = 1;
            impft::GalvanostaticCorrection(f > 1000 ? 2 : 3, float(f), 7, added2, divisor2);
            return std::pair<double, double>{std::max(divisor, divisor2) - 1.0,
                                             std::max(std::fabs(added), std::fabs(added2))};
        });
    // The calibration ran on the reference before the cell was switched on.
    const auto trace = instrument->Trace();
    const auto firstCellOn = Select(trace, "CMD", 2);
    const auto sums = Select(trace, "CMD", 59);
    ASSERT_FALSE(firstCellOn.empty());
    ASSERT_FALSE(sums.empty());
    EXPECT_LT(sums.front().ms, firstCellOn.back().ms);
}

TEST_F(ImpedanceOnInstrument, GalvanostaticModeReadsAResistorAndStopKeepsThePoints)
{
    Start({"--resistor", "1000"});
    {
        RunHost host;
        const RunResult r = Run(host, 100, 1, 4, 2);
        ASSERT_EQ(r.returned, 1);
        ASSERT_GE(r.points, 8);
        ExpectSpectrum(
            r, [](double) { return std::complex<double>(1000, 0); }, 0.02, 1.0);
    }
    const size_t downloads = Select(instrument->Trace(), "CMD", 23).size();
    EXPECT_EQ(downloads, 4u);
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nPoints >= 2) g_bStopRequest = 1;
    };
    const RunResult r = Run(host, 100, 1, 4, 2);
    ASSERT_EQ(r.returned, 1);
    EXPECT_EQ(r.stopped, 1);
    EXPECT_GE(r.points, 2);
    EXPECT_LT(r.points, 8);
    EXPECT_EQ(Select(instrument->Trace(), "CMD", 23).size(), downloads)
        << "the tables went out again";
    ExpectSpectrum(
        r, [](double) { return std::complex<double>(1000, 0); }, 0.02, 1.0);
}

TEST_F(ImpedanceOnInstrument, GalvanostaticCalibrationWithoutAReadingEndsWithItsMessage)
{
    Start({"--randles", "100,1000,1e-6", "--reference-short"});
    RunHost host;
    const RunResult r = Run(host, 1000, 100, 4, 2);
    ASSERT_EQ(r.returned, 1);
    EXPECT_EQ(r.points, 0);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_NE(boxes.Texts().front().find("galvanostatic calibration failed"), std::string::npos);
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 58).empty()) << "a measurement followed";
}
