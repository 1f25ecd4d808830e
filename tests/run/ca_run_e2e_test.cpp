// Chronoamperometry and chronocoulometry against vnk-instrument's redox couple: the start
// block of the steps, the times of the points, the Cottrell decay and the Anson line, the
// second channel behind the first, the charge ranges' integrator, Stop, the retrieve file.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/LinkState.h"
#include "platform/Paths.h"
#include "platform/RecordingSurface.h"
#include "run/RetrieveFile.h"
#include "settings/SettingsGlobals.h"
#include "support/CoupleHistory.h"
#include "support/EmulatedCouple.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using vnk::test::Select;

namespace {

// i sqrt(t) of the Cottrell decay, and the Anson slope dQ / d sqrt(t), for a concentration.
double Cottrell(double conc)
{
    return couple::kFaraday * couple::kArea * conc * std::sqrt(couple::kDiff / M_PI);
}

// Least-squares slope and the largest residual relative to the span of y.
struct Line {
    double slope = 0, worst = 0;
};
Line Fit(const std::vector<double>& x, const std::vector<double>& y)
{
    const size_t n = x.size();
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (size_t k = 0; k < n; ++k) sx += x[k], sy += y[k], sxx += x[k] * x[k], sxy += x[k] * y[k];
    Line l;
    l.slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    const double a = (sy - l.slope * sx) / n;
    for (size_t k = 0; k < n; ++k)
        l.worst = std::max(l.worst,
                           std::fabs(y[k] - a - l.slope * x[k]) / std::fabs(y.back() - y.front()));
    return l;
}

// y (times sign) against sqrt(t), or against 1 / sqrt(t), from point first on.
Line FitAgainstRoot(const RunResult& r, int first, bool inverse, double sign = 1)
{
    std::vector<double> x, y;
    for (int k = first; k < r.points; ++k) {
        x.push_back(inverse ? 1 / std::sqrt(r.x[k]) : std::sqrt(r.x[k]));
        y.push_back(sign * r.y[k]);
    }
    return Fit(x, y);
}

class StepsOnInstrument : public vnk::test::InstrumentTest {
protected:
    void Start(std::vector<std::string> extra = {}) { StartCell(std::move(extra)); }
    // One step of 1 s from -0.2 V (well below the couple's E0 of 0.2 V) to 0.5 V (well
    // above), 10 ms apart, 1e-4 A/V.
    RunResult Run(RunHost& host, int technique, const std::function<void(CRunEngine&)>& more = {})
    {
        return host.Run([&](CRunEngine& e) {
            vnk::test::RedoxCvParameters(e);
            e.m_nTechnique = technique;
            e.m_fInitE = e.m_fLowE = -0.2f;
            e.m_fHighE = e.m_fFinalE = 0.5f;
            e.m_fInitPN = 1;
            e.m_fSegments = e.m_fCycles = 1;
            e.m_fPulseWidth = 1;
            e.m_fSampleInterval2 = 0.01f;
            e.m_fSensitivity = 1e-4f;
            e.m_nSensIndex = 3;
            e.m_bCathodicPositive = 1;
            e.m_bCheckConnection = 0; // the couple's rest reading is not Init E
            if (more) more(e);
            e.m_link.OpenPort();
        });
    }
    int Aborts() const
    {
        int n = 0;
        for (const auto& e : Select(instrument->Trace(), "STREAM"))
            if (e.Field("rx") == "1B") ++n;
        return n;
    }
};

TEST_F(StepsOnInstrument, StepGivesTheCottrellDecayAtTheIntervalsTimes)
{
    Start();
    vnk::test::TempFolder folder;
    g_bRetrieveEnabled = 1;
    RunHost host;
    const RunResult r = Run(host, 4);
    ASSERT_EQ(r.returned, 1);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(r.points, 100);
    EXPECT_FLOAT_EQ(r.x[0], 0.01f);
    EXPECT_NEAR(r.x[99], 1.0, 1e-6);
    // Cathodic positive: the oxidation current is stored negative; i sqrt(t) stays at
    // nFAC sqrt(D / pi) once the first instants have passed.
    const Line l = FitAgainstRoot(r, 19, true, -1);
    EXPECT_NEAR(l.slope, Cottrell(1e-6), 0.03 * Cottrell(1e-6));
    EXPECT_LT(l.worst, 0.02);
    EXPECT_EQ(Aborts(), 0); // the instrument ended by itself

    const std::vector<int> w = OnlyFrame(16);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[5], 32768 + 5000); // first step: High E
    EXPECT_EQ(w[6], 32768 - 2000); // second step: Low E
    EXPECT_EQ(w[15] + 65536 * w[16], 100);
    EXPECT_EQ(w[17], 100); // points per step
    EXPECT_EQ(w[19], 4);   // 32-bit sums
    EXPECT_EQ(w[21], 3799);
    EXPECT_EQ(w[24], 1); // steps
    EXPECT_EQ(w[25], 1); // to High E first
    EXPECT_EQ(w[34], 0); // no second input

    RetrieveContents file;
    ASSERT_TRUE(ReadRetrieveFile(vnk::SettingsFile(".tmp"), file));
    ASSERT_EQ(file.records.size(), 100u);
    EXPECT_EQ(file.records[42][0], r.x[42]);
    EXPECT_EQ(file.records[42][1], r.y[42]);
}

TEST_F(StepsOnInstrument, StepsAlternateAndStopKeepsThePoints)
{
    // Three steps of 1 s, a point every 10 ms: the run is held after 200 points (2 s of its
    // clock), so the stop after 150 lands with the third step still to come, however late
    // a loaded machine gets round to the pump.
    Start({"--speed", "2"});
    ASSERT_TRUE(instrument->Control("hold 2"));
    RunHost host;
    host.onPump = [](const CRunEngine& e) {
        if (e.m_nPoints > 150) g_bStopRequest = 1;
    };
    const RunResult r = Run(host, 4, [](CRunEngine& e) {
        e.m_fSegments = e.m_fCycles = 3;
        e.m_fInitE = 0.5f; // resting at High E, so the first step goes to Low E
    });
    EXPECT_TRUE(r.stopped);
    ASSERT_GT(r.points, 150);
    EXPECT_LT(r.points, 300);
    EXPECT_GE(Aborts(), 1);
    // First step at Low E: the cell held at High E before it oxidised a layer, which the
    // step reduces back, a cathodic current (stored positive) of the exact solution of that
    // history (--speed 2; a reading is the interval's mean); the second at High E: the
    // anodic decay.
    couple::Superposition exact;
    ASSERT_TRUE(couple::HistoryBefore(instrument->Trace(), 16, 2, exact));
    exact.StepTo(0, -0.2);
    const double cathodic = -exact.Mean(r.x[50], 0.01);
    EXPECT_GT(cathodic, 1e-7);
    EXPECT_NEAR(r.y[50], cathodic, 0.02 * cathodic);
    EXPECT_LT(r.y[110], -1e-6);
    const std::vector<int> w = OnlyFrame(16);
    ASSERT_EQ(w.size(), 37u);
    EXPECT_EQ(w[5], 32768 - 2000);
    EXPECT_EQ(w[6], 32768 + 5000);
    EXPECT_EQ(w[25], 0);
}

TEST_F(StepsOnInstrument, SecondChannelFollowsBehindTheFirst)
{
    Start();
    struct Case {
        const char* what;
        bool aux;
    };
    for (const Case c :
         {Case{"second electrode collects", false}, Case{"auxiliary voltage", true}}) {
        SCOPED_TRACE(c.what);
        RunHost host;
        const RunResult r = Run(host, 4, [&](CRunEngine& e) {
            if (c.aux) {
                e.m_bAuxRecording = 1;
            } else {
                e.m_bE2On = 1;
                e.m_fSecondE = e.m_fStepE[1] = -0.2f;
                e.m_fSensitivity2 = 1e-5f;
                e.m_nSensIndex2 = 4;
            }
        });
        ASSERT_EQ(r.points, 100);
        ASSERT_EQ(r.x2.size(), 100u);
        EXPECT_EQ(r.x2, r.x);
        EXPECT_EQ(r.acqMode, 24);
        if (c.aux) {
            EXPECT_NEAR(r.y2[50], -0.5, 0.01); // the step potential, stored as -V
        } else {
            // The collector below E0 reduces what the generator makes: cathodic.
            EXPECT_GT(r.y2[99], 1e-8);
        }
        const auto starts = Select(instrument->Trace(), "CMD", 16);
        ASSERT_FALSE(starts.empty());
        EXPECT_EQ(starts.back().Words()[34], c.aux ? 2 : 1);
    }
}

TEST_F(StepsOnInstrument, TwoChannelOverflowNamesEachChannel)
{
    Start();
    RunHost host;
    const RunResult r = Run(host, 4, [](CRunEngine& e) {
        e.m_fSensitivity = 1e-7f; // the step's current is far beyond 1e-7 A/V
        e.m_nSensIndex = 6;
        e.m_bE2On = 1; // and the collector's beyond 1e-9 A/V
        e.m_fSecondE = e.m_fStepE[1] = -0.2f;
        e.m_fSensitivity2 = 1e-9f;
        e.m_nSensIndex2 = 8;
    });
    EXPECT_TRUE(r.overflow);
    const auto texts = static_cast<vnk::RecordingSurface&>(host.SurfaceInUse()).Texts();
    const auto count = [&](const char* t) { return std::count(texts.begin(), texts.end(), t); };
    EXPECT_GT(count("Ch 1 Overflow!"), 0);
    EXPECT_GT(count("Ch 2 Overflow!"), 0);
    EXPECT_EQ(count("Overflow!"), 0); // never the one-channel text
}

TEST_F(StepsOnInstrument, ChargeRangesReadTheIntegrator)
{
    Start({"--conc", "1e-8"});
    struct Case {
        int index;
        int config, resetMark;
        double scale;
    };
    for (const Case c : {Case{13, 74, 0, 1e-7}, Case{12, 10, 1, 1e-6}}) {
        SCOPED_TRACE(c.index);
        const size_t before = Select(instrument->Trace(), "CMD", 120).size();
        RunHost host;
        const RunResult r = Run(host, 5, [&](CRunEngine& e) {
            e.m_nSensIndex = c.index;
            e.m_fSensitivity = static_cast<float>(c.scale);
        });
        ASSERT_EQ(r.points, 100);
        // The Anson line: Q against sqrt(t), slope 2 nFAC sqrt(D / pi), negative for the
        // oxidation when cathodic is positive.
        const Line l = FitAgainstRoot(r, 4, false);
        EXPECT_NEAR(l.slope, -2 * Cottrell(1e-8), 0.04 * 2 * Cottrell(1e-8));
        EXPECT_LT(l.worst, 0.02);

        const auto configs = Select(instrument->Trace(), "CMD", 120);
        ASSERT_EQ(configs.size(), before + 2);
        EXPECT_EQ(configs[before].Words(), std::vector<int>{4});            // before the cell is on
        EXPECT_EQ(configs[before + 1].Words(), std::vector<int>{c.config}); // after the quiet time
        const auto starts = Select(instrument->Trace(), "CMD", 17);
        ASSERT_FALSE(starts.empty());
        const std::vector<int> w = starts.back().Words();
        EXPECT_EQ(w[7], 4);   // sensitivity code of the integrator
        EXPECT_EQ(w[19], 12); // mode 4 raised to the integrator's
        EXPECT_EQ(w[29], c.resetMark);
    }
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 16).empty());
}

TEST_F(StepsOnInstrument, CurrentRangeChargeIsTheIntegralOfTheCurrent)
{
    Start();
    RunHost host;
    const RunResult r = Run(host, 5);
    ASSERT_EQ(r.points, 100);
    const Line l = FitAgainstRoot(r, 19, false);
    EXPECT_NEAR(l.slope, -2 * Cottrell(1e-6), 0.05 * 2 * Cottrell(1e-6));
    EXPECT_EQ(OnlyFrame(16).size(), 37u);
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 17).empty());
    EXPECT_TRUE(Select(instrument->Trace(), "CMD", 120).empty());
}

} // namespace
