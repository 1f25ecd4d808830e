// The CV fitter against curves made by the simulator: known constants fitted back from a
// noisy curve, the held and stopped fits, and the clamping of trial vectors.
#include "CvTheoryReference.h"
#include "SimTestSupport.h"

#include "platform/RecordingSurface.h"
#include "sim/CCvFitter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>

using namespace vnk::test;

namespace {

constexpr float kE0 = 0.02f, kK0 = 0.005f, kAlpha = 0.4f;

// A fitter holding a quasi-reversible CV of A + e = B with 1 % rms noise.
std::unique_ptr<CCvFitter> NoisyFitter()
{
    CSimMechanism m = PreparedSetup("A + e = B", 0.3f, 0.3f, -0.3f);
    m.m_setup.afKoKf[1] = kK0;
    m.m_setup.afEoKb[1] = kE0;
    m.m_setup.afAlpha[1] = kAlpha;
    SimResult r = Simulate(m);
    double peak = 0;
    for (float v : r.i) peak = std::max(peak, std::fabs(double(v)));
    std::mt19937 gen(7);
    std::normal_distribution<double> noise(0.0, 0.01 * peak);
    auto f = std::make_unique<CCvFitter>();
    f->m_mech = m;
    f->m_afCurrent = r.i;
    for (float& v : f->m_afCurrent) v = float(v + noise(gen));
    f->m_nPoints = r.points;
    f->m_fInitE = 0.3f;
    f->m_fHighE = 0.3f;
    f->m_fLowE = -0.3f;
    f->m_fScanRate = 0.1f;
    f->m_fSegments = 2;
    f->m_fSampleInterval = 0.001f;
    f->m_afDocAlpha[1] = 0.5f;
    f->m_bStopRequest = 0; // the fit starts
    return f;
}

} // namespace

TEST(CvFitter, NoisySimulatedCurveGivesBackItsConstants)
{
    auto f = NoisyFitter();
    ASSERT_EQ(f->RefusalText(), nullptr);
    // The noise leaves an rms error near 0.0105 of the peak: stop just above it.
    f->m_dTolerance = 0.011;
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(f->Fit(), 1);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    RecordProperty("fit_ms", static_cast<int>(ms));
    std::printf("fit: %.0f ms, %d evaluations, %d iterations, error %.3g\n", ms, f->m_nEvaluations,
                f->m_nIterations, f->m_dError);
    EXPECT_NEAR(f->m_adEoKb[1], kE0, 0.002);
    EXPECT_NEAR(std::log10(f->m_adKoKf[1]), std::log10(kK0), 0.1);
    EXPECT_NEAR(f->m_adAlpha[1], kAlpha, 0.05);
    EXPECT_LT(f->m_dError, 0.02);
    // A quasi-reversible wave (ko / sqrt(D f v) about 0.25) shows all three constants, and the
    // fit reached its tolerance: nothing to say. The noise is read off the curve: 1 % of it.
    EXPECT_EQ(f->m_eEnd, CCvFitter::EFitEnd::Converged);
    EXPECT_NEAR(f->m_dNoise, 0.01, 0.002);
    EXPECT_EQ(f->FitReport(), "");
}

TEST(CvFitter, AllHeldComputesTheCurveWithoutIterating)
{
    auto f = NoisyFitter();
    ASSERT_EQ(f->BeginFit(), 1);
    f->OfferFitParameters();
    f->m_afUserKoKf[1] = kK0;
    f->m_afUserEoKb[1] = kE0;
    f->m_afUserAlpha[1] = kAlpha;
    f->m_abHeldKoKf[1] = f->m_abHeldEoKb[1] = f->m_abHeldAlpha[1] = 1;
    EXPECT_EQ(f->AcceptFitParameters(), 3);
    EXPECT_EQ(f->m_nIterations, 0);
    EXPECT_LT(f->m_dError, 0.02); // only the noise is left
    EXPECT_FLOAT_EQ(float(f->m_adEoKb[1]), kE0);
}

TEST(CvFitter, StopKeepsTheBestVectorFound)
{
    auto f = NoisyFitter();
    ASSERT_EQ(f->BeginFit(), 1);
    f->OfferFitParameters();
    ASSERT_EQ(f->AcceptFitParameters(), 1);
    const double start = f->m_dError;
    int calls = 0;
    f->m_onProgress = [&](int, double) {
        if (++calls == 2) f->m_bStopRequest = 1;
    };
    f->RunSearch();
    EXPECT_LT(f->m_nIterations, 200);
    EXPECT_LE(f->m_dError, start);
    EXPECT_DOUBLE_EQ(f->m_dError, f->Evaluate(f->m_adParams, true));
}

// A stop requested by another thread while the search runs on its worker ends the search at
// its next iteration. The worker holds in its first progress report until the request is set,
// so the iteration the request came at is known. (How soon it ends is in bench/.)
TEST(CvFitter, SearchOnAWorkerThreadStopsOnRequest)
{
    auto f = NoisyFitter();
    ASSERT_EQ(f->BeginFit(), 1);
    f->OfferFitParameters();
    ASSERT_EQ(f->AcceptFitParameters(), 1);
    f->m_dTolerance = 1e-12; // runs until stopped
    std::mutex lock;
    std::condition_variable changed;
    int reportedAt = 0; // the iteration of the first progress report
    bool stopSet = false;
    f->m_onProgress = [&](int iteration, double) {
        std::unique_lock<std::mutex> hold(lock);
        if (reportedAt) return;
        reportedAt = iteration;
        changed.notify_all();
        changed.wait(hold, [&] { return stopSet; });
    };
    std::thread worker([&] { f->RunSearch(); });
    {
        std::unique_lock<std::mutex> hold(lock);
        EXPECT_TRUE(changed.wait_for(hold, std::chrono::seconds(30), [&] {
            return reportedAt > 0;
        })) << "the search made no progress report within 30 s";
        f->m_bStopRequest = 1;
        stopSet = true;
        changed.notify_all();
    }
    worker.join();
    EXPECT_GT(reportedAt, 0);
    EXPECT_LE(f->m_nIterations, reportedAt + 1) << "the search went on after the stop request";
    EXPECT_LT(f->m_dError, 1e20);
}

// While the search runs on its worker, the progress line under the time names its pass; the
// finished fit shows the time alone.
TEST(CvFitter, RunningSearchShowsItsPassUnderTheTime)
{
    auto f = NoisyFitter();
    ASSERT_EQ(f->BeginFit(), 1);
    f->OfferFitParameters();
    ASSERT_EQ(f->AcceptFitParameters(), 1);
    f->m_dTolerance = 1e-12; // runs until stopped
    auto passTexts = [&f] {
        vnk::RecordingSurface dc(800, 600);
        f->DrawElapsedTime(&dc, true);
        std::vector<std::string> texts;
        for (const vnk::DrawOp& op : dc.Ops())
            if (op.kind == vnk::DrawOp::Text && op.text.rfind("Pass = ", 0) == 0)
                texts.push_back(op.text);
        return texts;
    };
    f->StartSearch();
    const std::vector<std::string> running = passTexts();
    f->m_bStopRequest = 1;
    f->JoinSearch();
    ASSERT_EQ(running.size(), 1u);
    EXPECT_EQ(running[0], "Pass = 1    ");
    EXPECT_TRUE(passTexts().empty());
}

TEST(CvFitter, TrialVectorsAreClampedAndWrittenBack)
{
    auto f = NoisyFitter();
    ASSERT_EQ(f->BeginFit(), 1);
    const struct {
        double ko, eo, alpha, koOut, eoOut, alphaOut;
    } cases[] = {{-0.01, 12, 0.2, 0.01, 6.18, 0.382},
                 {0.01, -12, 0.8, 0.01, -6.18, 0.618},
                 {0.01, 1e-22, 0.5, 0.01, 0.0, 0.5}};
    for (const auto& c : cases) {
        double P[CCvFitter::kVector] = {0, c.ko, c.eo, c.alpha, 1.0};
        f->Evaluate(P, true);
        EXPECT_DOUBLE_EQ(P[1], c.koOut);
        EXPECT_DOUBLE_EQ(P[2], c.eoOut);
        EXPECT_DOUBLE_EQ(P[3], c.alphaOut);
    }
}

TEST(CvFitter, RefusesDataItCannotHold)
{
    auto f = NoisyFitter();
    f->m_nPoints = CCvFitter::kMaxPoints + 1;
    EXPECT_NE(f->RefusalText(), nullptr);
    f->m_nPoints = 5;
    EXPECT_NE(f->RefusalText(), nullptr);
}

// The error compares shapes, so the set-up's D's and area only set the scale ko and the curve's
// height are read against. Curves the simulator made with D 1e-5 for both species and an area
// of 1 cm2, fitted with set-ups that are off: the height gives the D of the species the wave
// draws on, a species the set-up gives the same D follows it, one it gives its own D keeps it
// and the couple's Eo and ko move to the values that go with it. Eo (and ko) found with a
// wrong ratio of D's are off by (RT/2F) ln of that ratio, as the report says.
TEST(CvFitter, TheCurvesHeightGivesWhatTheSetUpHasWrong)
{
    const double rt2f = 0.5 / kFRT;
    const struct {
        const char* name;
        const char* mechanism;
        float dA, dB, area;
        // What the report and the set-up must say, worked from the curve's own values.
        double wantDA, wantDB;
        bool changed;    // the height changes the set-up's D's
        double wantArea; // the area that gives the height with the set-up's D of A
        double eoBefore; // Eo the search finds with the set-up's ratio of D's
    } cases[] = {
        {"D right", "A + e = B", 1e-5f, 1e-5f, 1.0f, 1e-5, 1e-5, false, 1.0, kE0},
        {"D of A off", "A + e = B", 2.25e-5f, 1e-5f, 1.0f, 1e-5, 1e-5, true, 1.0 / 1.5,
         kE0 + rt2f * std::log(2.25)},
        {"D of A off, oxidation", "A - e = B", 2.25e-5f, 1e-5f, 1.0f, 1e-5, 1e-5, true, 1.0 / 1.5,
         kE0 - rt2f * std::log(2.25)},
        {"both D off alike", "A + e = B", 2e-5f, 2e-5f, 1.0f, 1e-5, 1e-5, true,
         1.0 / std::sqrt(2.0), kE0},
        {"area 14 times too large", "A + e = B", 1e-5f, 1e-5f, 14.0f, 1e-5 / 196, 1e-5 / 196, true,
         1.0, kE0},
        // 1.96e-3 cm2/s is beyond what a set-up holds: nothing changes, and the box says why.
        {"area 14 times too small", "A + e = B", 1e-5f, 1e-5f, 1.0f / 14, 1e-5, 1e-5, false, 1.0,
         kE0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool oxidation = c.mechanism[2] == '-';
        const float start = oxidation ? -0.3f : 0.3f;
        CSimMechanism m = PreparedSetup(c.mechanism, start, 0.3f, -0.3f);
        m.m_setup.afKoKf[1] = kK0;
        m.m_setup.afEoKb[1] = kE0;
        m.m_setup.afAlpha[1] = kAlpha;
        m.m_setup.fInitPolarity = oxidation ? 1.0f : 0.0f;
        const SimResult r = Simulate(m);
        auto f = std::make_unique<CCvFitter>();
        f->m_mech = m;
        f->m_mech.m_setup.afDiffusion[1] = c.dA;
        f->m_mech.m_setup.afDiffusion[2] = c.dB;
        f->m_mech.m_setup.fArea = c.area;
        f->m_afCurrent = r.i;
        f->m_nPoints = r.points;
        f->m_fInitE = start;
        f->m_fHighE = 0.3f;
        f->m_fLowE = -0.3f;
        f->m_fInitPolarity = m.m_setup.fInitPolarity;
        f->m_fScanRate = 0.1f;
        f->m_fSegments = 2;
        f->m_fSampleInterval = 0.001f;
        f->m_afDocAlpha[1] = 0.5f;
        f->m_bDimensionless = 0; // a current in amperes
        f->m_dTolerance = 2e-4;
        f->m_bStopRequest = 0;
        ASSERT_EQ(f->BeginFit(), 1);
        f->OfferFitParameters();
        f->m_afUserKoKf[1] = 0.003f;
        f->m_afUserEoKb[1] = 0.0f;
        f->m_fUserCapacitance = 1e-6f; // the curve has no charging current
        f->m_bHeldCapacitance = 1;
        ASSERT_EQ(f->AcceptFitParameters(), 1);
        f->RunSearch();
        f->DeriveAmplitudeConstants();
        ASSERT_LT(f->m_dError, 1e-3);
        const std::string report = f->FitReport();
        EXPECT_NEAR(f->m_dHeightArea / c.wantArea, 1.0, 0.02) << report;
        EXPECT_NEAR(f->m_adAlpha[1], kAlpha, 0.02);
        if (!c.changed) {
            EXPECT_NEAR(f->m_adEoKb[1], c.eoBefore, 0.001);
            if (c.area < 1) {
                EXPECT_EQ(f->m_bAmplitudeFitted, 0);
                EXPECT_NEAR(f->m_dHeightD / 1.96e-3, 1.0, 0.02);
                char need[400];
                std::snprintf(need, sizeof need,
                              "The curve's height, with the set-up's Electrode Area of %.3g "
                              "cm2 and concentrations, would need D of A = %.3g cm2/s, outside "
                              "the 1e-20 to 0.001 cm2/s the set-up can hold: the D's stay as in "
                              "the set-up.\nThe same height comes from the set-up's D of A with "
                              "an Electrode Area of %.3g cm2.",
                              double(c.area), f->m_dHeightD, f->m_dHeightArea);
                EXPECT_NE(report.find(need), std::string::npos) << report;
            } else {
                EXPECT_EQ(report.find("height"), std::string::npos) << report;
            }
            continue;
        }
        ASSERT_EQ(f->m_bAmplitudeFitted, 1) << report;
        EXPECT_NEAR(f->m_adFitDiffusion[1] / c.wantDA, 1.0, 0.03);
        EXPECT_NEAR(f->m_adFitDiffusion[2] / c.wantDB, 1.0, 0.03);
        EXPECT_NEAR(f->m_adEoKb[1], kE0, 0.001);
        // ko / sqrt(D) is what the shape holds.
        EXPECT_NEAR(f->m_adKoKf[1] / (kK0 * std::sqrt(c.wantDA / 1e-5)), 1.0, 0.05);
        EXPECT_NEAR(f->m_dEoBeforeHeight, c.eoBefore, 0.001);
        char line[200];
        std::snprintf(line, sizeof line,
                      "The curve's height, with the set-up's Electrode Area of %.3g cm2 and "
                      "concentrations, gives D of A = %.3g cm2/s (%.3g in the set-up)",
                      double(c.area), f->m_adFitDiffusion[1], double(c.dA));
        EXPECT_NE(report.find(line), std::string::npos) << report;
        if (c.dA == c.dB) {
            std::snprintf(line, sizeof line,
                          "\nD of B = %.3g cm2/s (%.3g in the set-up): the set-up gives it "
                          "the same as D of A.",
                          f->m_adFitDiffusion[2], double(c.dB));
        } else {
            std::snprintf(line, sizeof line,
                          "\nD of B stays %.3g cm2/s as in the set-up: the curve does not tell "
                          "it apart from Eo. With it, Eo of line 1 = %.3g V (%.3g V with the "
                          "set-up's D of A, %+.1f mV)",
                          double(c.dB), f->m_adEoKb[1], f->m_dEoBeforeHeight,
                          1000 * (f->m_adEoKb[1] - f->m_dEoBeforeHeight));
        }
        EXPECT_NE(report.find(line), std::string::npos) << report;
    }
}

// A height gives a D only from a fit that converged, and only a change its printed digits
// show: a curve made with D 1e-5, fitted with a set-up D of A of 2.25e-5 but the search ended
// on its restart limit, names no D; fitted with 1.0026e-5 (0.26 % off, "1e-05" printed either
// way) it names none either, nor a D of B "unlike" it, and the set-up keeps its D.
TEST(CvFitter, AHeightGivesADOnlyFromAConvergedFitAndAChangeItsDigitsShow)
{
    const struct {
        const char* name;
        float dA;
        bool restartLimit;
    } cases[] = {
        {"fit ended on its restart limit", 2.25e-5f, true},
        {"a change below the printed digits", 1.0026e-5f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSimMechanism m = PreparedSetup("A + e = B", 0.3f, 0.3f, -0.3f);
        m.m_setup.afKoKf[1] = kK0;
        m.m_setup.afEoKb[1] = kE0;
        m.m_setup.afAlpha[1] = kAlpha;
        m.m_setup.fInitPolarity = 0;
        const SimResult r = Simulate(m);
        auto f = std::make_unique<CCvFitter>();
        f->m_mech = m;
        f->m_mech.m_setup.afDiffusion[1] = c.dA;
        f->m_mech.m_setup.afDiffusion[2] = 1e-5f;
        f->m_mech.m_setup.fArea = 1;
        f->m_afCurrent = r.i;
        f->m_nPoints = r.points;
        f->m_fInitE = 0.3f;
        f->m_fHighE = 0.3f;
        f->m_fLowE = -0.3f;
        f->m_fScanRate = 0.1f;
        f->m_fSegments = 2;
        f->m_fSampleInterval = 0.001f;
        f->m_afDocAlpha[1] = 0.5f;
        f->m_bDimensionless = 0;
        f->m_dTolerance = 2e-4;
        f->m_bStopRequest = 0;
        ASSERT_EQ(f->BeginFit(), 1);
        f->OfferFitParameters();
        f->m_afUserKoKf[1] = 0.003f;
        f->m_afUserEoKb[1] = 0.0f;
        f->m_fUserCapacitance = 1e-6f;
        f->m_bHeldCapacitance = 1;
        ASSERT_EQ(f->AcceptFitParameters(), 1);
        f->RunSearch();
        ASSERT_EQ(f->m_eEnd, CCvFitter::EFitEnd::Converged);
        // The end a search that could not reach its tolerance would have had, on this curve.
        if (c.restartLimit) f->m_eEnd = CCvFitter::EFitEnd::RestartLimit;
        f->DeriveAmplitudeConstants();
        if (c.restartLimit) EXPECT_EQ(f->m_bAmplitudeFitted, 0);
        else EXPECT_EQ(f->m_adFitDiffusion[1], double(c.dA)); // the set-up's, as it was
        EXPECT_EQ(f->HeightReport(), "");
        EXPECT_EQ(f->FitReport().find("D of A ="), std::string::npos) << f->FitReport();
    }
}

// The couple of the emulated cell (A + e = B, E0 0.2 V, 0.25 mM, D 1e-5 cm2/s for both,
// 0.0707 cm2, ko 0.01 cm/s, alpha 0.5), the reduced form B in solution swept up from -0.1 V,
// or A in solution swept down from 0.5 V, fitted with a set-up that gives the species not in
// solution a D of 2.25e-5. The height gives the D of the species in solution, right as it
// is, and the curve sees the other D only with Eo and ko: fitted with the set-up's D's, Eo
// stands (RT/2F) ln 2.25 = 10.4 mV off 0.2 V, above it for the oxidation of B and below for
// the reduction of A, and ko off 0.01 by 2.25^(1/4). The report names that D with the Eo and
// ko it moves: with it the same as the other species' D, the truth, 0.2 V and 0.01 cm/s. No
// D is given a new value for a change within the fit's tolerance.
TEST(CvFitter, TheCouplesOtherDIsNamedWithTheEoAndKoItMoves)
{
    const double rt2f = 0.5 / kFRT, e0 = 0.2, k0 = 0.01;
    const struct {
        const char* name;
        int inSolution; // 1 A, 2 B
        float start, polarity;
        const char *wrong, *right; // the species whose D the set-up has wrong, the other
        double eoWithSetUp;
    } cases[] = {
        {"B in solution, D of A wrong", 2, -0.1f, 1, "A", "B", e0 + rt2f * std::log(2.25)},
        {"A in solution, D of B wrong", 1, 0.5f, 0, "B", "A", e0 - rt2f * std::log(2.25)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSimMechanism m = PreparedSetup("A + e = B", c.start, 0.5f, -0.1f);
        m.m_setup.afConc[1] = c.inSolution == 1 ? 2.5e-4f : 0.0f;
        m.m_setup.afConc[2] = c.inSolution == 2 ? 2.5e-4f : 0.0f;
        m.m_setup.afDiffusion[1] = m.m_setup.afDiffusion[2] = 1e-5f;
        m.m_setup.fArea = 0.0707f;
        m.m_setup.afKoKf[1] = float(k0);
        m.m_setup.afEoKb[1] = float(e0);
        m.m_setup.afAlpha[1] = 0.5f;
        m.m_setup.fInitPolarity = c.polarity;
        const SimResult r = Simulate(m);
        auto f = std::make_unique<CCvFitter>();
        f->m_mech = m;
        f->m_mech.m_setup.afDiffusion[c.inSolution == 1 ? 2 : 1] = 2.25e-5f;
        f->m_afCurrent = r.i;
        f->m_nPoints = r.points;
        f->m_fInitE = c.start;
        f->m_fHighE = 0.5f;
        f->m_fLowE = -0.1f;
        f->m_fInitPolarity = c.polarity;
        f->m_fScanRate = 0.1f;
        f->m_fSegments = 2;
        f->m_fSampleInterval = 0.001f;
        f->m_afDocAlpha[1] = 0.5f;
        f->m_bDimensionless = 0;
        f->m_dTolerance = 2e-4;
        f->m_bStopRequest = 0;
        ASSERT_EQ(f->BeginFit(), 1);
        f->OfferFitParameters();
        f->m_afUserKoKf[1] = 0.003f;
        f->m_afUserEoKb[1] = 0.15f;
        f->m_fUserCapacitance = 1e-6f;
        f->m_bHeldCapacitance = 1;
        ASSERT_EQ(f->AcceptFitParameters(), 1);
        f->RunSearch();
        f->DeriveAmplitudeConstants();
        ASSERT_LT(f->m_dError, 1e-3);
        const std::string report = f->FitReport();
        // The search's own result, with the set-up's D's.
        EXPECT_NEAR(f->m_adEoKb[1], c.eoWithSetUp, 0.001) << report;
        EXPECT_NEAR(f->m_adKoKf[1] / (k0 * std::pow(2.25, 0.25)), 1.0, 0.05) << report;
        // No D moved: the height is that of the set-up's D of the species in solution.
        EXPECT_EQ(report.find("The curve's height"), std::string::npos) << report;
        EXPECT_FLOAT_EQ(float(f->m_adFitDiffusion[1]), f->m_mech.m_setup.afDiffusion[1]);
        EXPECT_FLOAT_EQ(float(f->m_adFitDiffusion[2]), f->m_mech.m_setup.afDiffusion[2]);
        // The D named, with the Eo and ko it moves; with the D's alike, the truth.
        const std::string named = std::string("D of ") + c.wrong + " = 2.25e-05 cm2/s";
        EXPECT_NE(report.find(named), std::string::npos) << report;
        const std::string alike = std::string("with D of ") + c.wrong + " the same as D of " +
                                  c.right + " (1e-05 cm2/s), Eo of line 1 = ";
        const size_t at = report.find(alike);
        ASSERT_NE(at, std::string::npos) << report;
        const double eo = std::atof(report.c_str() + at + alike.size());
        EXPECT_NEAR(eo, e0, 0.001) << report;
        const std::string ko = " V and ko of line 1 = ";
        const size_t kat = report.find(ko, at);
        ASSERT_NE(kat, std::string::npos) << report;
        EXPECT_NEAR(std::atof(report.c_str() + kat + ko.size()) / k0, 1.0, 0.05) << report;
    }
}

namespace {

// A reversible couple with its charging current (ko 1 cm/s, Eo 0.05 V, alpha 0.5, 2 uF).
constexpr double kRevKo = 1.0, kRevEo = 0.05, kRevAlpha = 0.5, kRevCdl = 2.0;

std::unique_ptr<CCvFitter> ReversibleFitter(const std::vector<float>& curve)
{
    auto f = std::make_unique<CCvFitter>();
    f->m_mech = PreparedSetup("A + e = B", 0.25f, 0.25f, -0.25f);
    f->m_afCurrent = curve;
    f->m_nPoints = static_cast<int>(curve.size());
    f->m_fInitE = f->m_fHighE = 0.25f;
    f->m_fLowE = -0.25f;
    f->m_fScanRate = 0.1f;
    f->m_fSegments = 2;
    f->m_fSampleInterval = 0.001f;
    f->m_bDimensionless = 0;
    f->m_bStopRequest = 0;
    return f;
}

// The couple's curve with the alpha given: all constants held, the fitter computes it
// without a search.
std::vector<float> CoupleCurve(double alpha)
{
    auto maker = ReversibleFitter(std::vector<float>(1000, 1e-6f));
    for (int k = 0; k < 1000; ++k) maker->m_afCurrent[k] = float(1e-5 * std::sin(0.0063 * k));
    EXPECT_EQ(maker->BeginFit(), 1);
    maker->OfferFitParameters();
    maker->m_afUserKoKf[1] = float(kRevKo);
    maker->m_afUserEoKb[1] = float(kRevEo);
    maker->m_afUserAlpha[1] = float(alpha);
    maker->m_fUserCapacitance = float(kRevCdl);
    maker->m_abHeldKoKf[1] = maker->m_abHeldEoKb[1] = maker->m_abHeldAlpha[1] = 1;
    maker->m_bHeldCapacitance = 1;
    EXPECT_EQ(maker->AcceptFitParameters(), 3);
    return maker->m_afSimCurrent;
}

const std::vector<float>& ReversibleCurve()
{
    static const std::vector<float> curve = CoupleCurve(kRevAlpha);
    return curve;
}

// Everything free, from starts off by the fraction given (ko, alpha and the capacitance above,
// Eo below), with the default tolerance.
std::unique_ptr<CCvFitter> FitReversibleFrom(double off)
{
    auto f = ReversibleFitter(ReversibleCurve());
    EXPECT_EQ(f->BeginFit(), 1);
    f->OfferFitParameters();
    f->m_afUserKoKf[1] = float(kRevKo * (1 + off));
    f->m_afUserEoKb[1] = float(kRevEo * (1 - off));
    f->m_afUserAlpha[1] = float(kRevAlpha * (1 + off / 2));
    f->m_fUserCapacitance = float(kRevCdl * (1 + off));
    EXPECT_EQ(f->AcceptFitParameters(), 1);
    EXPECT_EQ(f->m_nFree, 4);
    f->RunSearch();
    return f;
}

} // namespace

// From starts 35 % off the search reaches the tolerance, and the constants it reports are
// those that made the curve.
TEST(CvFitter, ReversibleCurveWithChargingGivesBackItsConstantsFromStartsOff)
{
    auto f = FitReversibleFrom(0.35);
    EXPECT_LE(f->m_dError, f->m_dTolerance);
    EXPECT_NEAR(f->m_adEoKb[1], kRevEo, 5e-5); // shown as 0.0500
    EXPECT_NEAR(f->m_adKoKf[1] / kRevKo, 1.0, 1e-3);
    EXPECT_NEAR(f->m_adAlpha[1], kRevAlpha, 1e-3); // shown as 0.500
    EXPECT_NEAR(f->m_dCapacitance / kRevCdl, 1.0, 1e-3);
    // Yet at ko / sqrt(D f v) of about 50 the wave is a reversible one (above 15): ten times
    // the ko gives the same curve, and alpha leaves no mark on it. A tenth of ko (about 5,
    // quasi-reversible) widens the peaks, and 10 mV moves them: ko is only a lower limit,
    // alpha not determined, Eo and the capacitance are.
    EXPECT_EQ(f->m_eEnd, CCvFitter::EFitEnd::Converged);
    EXPECT_DOUBLE_EQ(f->m_dNoise, 1e-3); // no noise on the curve: the least a curve shows
    const std::string report = f->FitReport();
    const std::string head = "The data do not determine these constants: moved as shown, each "
                             "changes the fitted curve by less than the data's noise or the fit "
                             "error (0.001 of the peak current).\nko of line 1 = 1: 10 fits as "
                             "well\nalpha of line 1 = 0.5: 0.4 and 0.6 fit as well";
    EXPECT_EQ(report, head);
}

// Alpha, which a reversible wave does not show, is moved by 0.1 either way to see whether the
// curve tells; a move past 0.74 or below 0.26, which every evaluation folds back into the
// range, stops at the range's end, so both moves lie outward of the fitted value.
TEST(CvFitter, TheDeterminacyCheckMovesAlphaOutwardToTheEndOfItsRange)
{
    const struct {
        double alpha, down, up;
    } cases[] = {{0.68, 0.58, 0.74}, {0.32, 0.26, 0.42}, {0.5, 0.4, 0.6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alpha);
        auto f = ReversibleFitter(CoupleCurve(c.alpha));
        ASSERT_EQ(f->BeginFit(), 1);
        f->OfferFitParameters();
        f->m_afUserKoKf[1] = float(kRevKo);
        f->m_afUserEoKb[1] = float(kRevEo);
        f->m_afUserAlpha[1] = float(c.alpha);
        f->m_fUserCapacitance = float(kRevCdl);
        f->m_abHeldKoKf[1] = f->m_abHeldEoKb[1] = 1;
        f->m_bHeldCapacitance = 1;
        ASSERT_EQ(f->AcceptFitParameters(), 1);
        ASSERT_EQ(f->m_nFree, 1);
        f->RunSearch();
        ASSERT_NEAR(f->m_adAlpha[1], c.alpha, 1e-6) << "the search moved alpha";
        ASSERT_EQ(f->m_aLoose.size(), 1u) << f->FitReport();
        ASSERT_EQ(f->m_aLoose[0].moved.size(), 2u) << f->FitReport();
        EXPECT_NEAR(f->m_aLoose[0].moved[0], c.down, 1e-6);
        EXPECT_NEAR(f->m_aLoose[0].moved[1], c.up, 1e-6);
    }
}

// Stop Run or Esc pressed while the fit checks which constants the data determine ends the
// check before its next trial curve, and says nothing of the constants it had looked at.
TEST(CvFitter, AStopEndsTheDeterminacyCheckBeforeItsNextCurve)
{
    auto f = NoisyFitter();
    f->m_dTolerance = 0.011;
    ASSERT_EQ(f->Fit(), 1);
    // The check computes the fitted curve at its start and again at its end; in between
    // two trial curves for each free constant.
    const int evaluated = f->m_nEvaluations;
    f->m_bStopRequest = 1;
    f->CheckDeterminacy();
    EXPECT_EQ(f->m_nEvaluations, evaluated + 2);
    EXPECT_TRUE(f->m_aLoose.empty());
    f->m_bStopRequest = 0;
    f->CheckDeterminacy();
    EXPECT_EQ(f->m_nEvaluations, evaluated + 2 + 2 + 2 * f->m_nFree);
}

// A Nernstian couple's curve, worked by the integral-equation reference (ko / sqrt(D f v) of
// 1e9), fitted with ko, Eo and alpha free from ko 1 cm/s: the fit finds Eo and says that
// the data determine neither ko, which a tenfold larger value fits as well, nor alpha.
TEST(CvFitter, ANernstianCurveLeavesKoAndAlphaOpen)
{
    const vnk::test::TheoryCv th = vnk::test::SolveTheoryCv(0.25, -0.25, 1e9, 0.5, 0.0001);
    std::vector<float> curve; // every millivolt, as the fitter's set-up samples
    for (size_t k = 10; k < th.chi.size() && curve.size() < 1000; k += 10)
        curve.push_back(float(1e-5 * th.chi[k]));
    ASSERT_EQ(curve.size(), 1000u);
    auto f = ReversibleFitter(curve);
    ASSERT_EQ(f->BeginFit(), 1);
    f->OfferFitParameters();
    f->m_afUserKoKf[1] = 1.0f;
    f->m_afUserEoKb[1] = 0.0f;
    f->m_afUserAlpha[1] = 0.5f;
    f->m_fUserCapacitance = 0; // the curve has no charging current
    f->m_bHeldCapacitance = 1;
    f->m_dTolerance = 1e-3;
    ASSERT_EQ(f->AcceptFitParameters(), 1);
    f->RunSearch();
    EXPECT_NEAR(f->m_adEoKb[1], 0.0, 0.001);
    bool koOpen = false, alphaOpen = false;
    for (const auto& c : f->m_aLoose) {
        koOpen |= c.param == 1 && !c.moved.empty() && c.moved.back() > c.value;
        alphaOpen |= c.param == 3;
    }
    EXPECT_TRUE(koOpen) << f->FitReport();
    EXPECT_TRUE(alphaOpen) << f->FitReport();
}

// The same couple from starts nearer and farther off. Both take twenty restarts and more, so
// the steps of the late restarts, past the first dozen, must still be ones the curve can
// answer. The constants are checked to the digits the fit shows (Eo 0.0500, alpha 0.500) and
// ko to two in its fourth digit, as far as an error of 1e-7 pins it.
class ReversibleFitFromStartsOff : public testing::TestWithParam<int> {};

TEST_P(ReversibleFitFromStartsOff, ReachesTheToleranceWithTheCurvesConstants)
{
    auto f = FitReversibleFrom(GetParam() / 100.0);
    EXPECT_LE(f->m_dError, f->m_dTolerance);
    EXPECT_NEAR(f->m_adEoKb[1], kRevEo, 5e-5);
    EXPECT_NEAR(f->m_adAlpha[1], kRevAlpha, 5e-4);
    EXPECT_NEAR(f->m_adKoKf[1] / kRevKo, 1.0, 2e-4);
    EXPECT_NEAR(f->m_dCapacitance / kRevCdl, 1.0, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(CvFitter, ReversibleFitFromStartsOff, testing::Values(20, 40),
                         [](const testing::TestParamInfo<int>& p) {
                             return std::to_string(p.param) + "PercentOff";
                         });

// A stop asked for before the search has begun is not lost when it begins: the search ends at
// its first step with the start vector and its error.
TEST(CvFitter, StopAskedBeforeTheSearchBeginsEndsIt)
{
    auto f = NoisyFitter();
    ASSERT_EQ(f->BeginFit(), 1);
    f->OfferFitParameters();
    ASSERT_EQ(f->AcceptFitParameters(), 1);
    const double start = f->m_dError;
    f->m_bStopRequest = 1;
    f->RunSearch();
    EXPECT_LE(f->m_nIterations, 1);
    EXPECT_LE(f->m_dError, start);
    EXPECT_DOUBLE_EQ(f->m_dError, f->Evaluate(f->m_adParams, true));
}

// A search that cannot reach its tolerance ends on its limit of restarts, and says so with its
// error: here the capacitance alone is free, with a tolerance below what the float curve can
// reach.
TEST(CvFitter, AFitEndingOnItsRestartLimitSaysSo)
{
    auto f = ReversibleFitter(ReversibleCurve());
    ASSERT_EQ(f->BeginFit(), 1);
    f->OfferFitParameters();
    f->m_afUserKoKf[1] = float(kRevKo);
    f->m_afUserEoKb[1] = float(kRevEo);
    f->m_afUserAlpha[1] = float(kRevAlpha);
    f->m_abHeldKoKf[1] = f->m_abHeldEoKb[1] = f->m_abHeldAlpha[1] = 1;
    f->m_fUserCapacitance = float(kRevCdl * 1.5);
    ASSERT_EQ(f->AcceptFitParameters(), 1);
    f->m_dTolerance = 1e-12;
    f->RunSearch();
    EXPECT_EQ(f->m_eEnd, CCvFitter::EFitEnd::RestartLimit);
    EXPECT_EQ(f->m_nRestarts, 36);
    EXPECT_GT(f->m_dError, f->m_dTolerance);
    char error[32];
    std::snprintf(error, sizeof error, "%.3g", f->m_dError);
    EXPECT_EQ(f->FitReport(), "The fit ended on its limit of 35 restarts before its error reached "
                              "the tolerance (error " +
                                  std::string(error) +
                                  ", tolerance 1e-12). The constants are the best it found, not "
                                  "a converged fit.");
    // A stop by the user is no limit, and leaves no word either.
    auto stopped = NoisyFitter();
    ASSERT_EQ(stopped->BeginFit(), 1);
    stopped->OfferFitParameters();
    ASSERT_EQ(stopped->AcceptFitParameters(), 1);
    stopped->m_bStopRequest = 1;
    stopped->RunSearch();
    EXPECT_EQ(stopped->m_eEnd, CCvFitter::EFitEnd::Stopped);
    EXPECT_EQ(stopped->FitReport(), "");
}
