// Fitting recovers the parameters of synthetic spectra, from the inserted values and the
// estimates the spectrum gives, on the worker thread; a stop request ends it early.
#include "CircuitSpectra.h"
#include "platform/RecordingSurface.h"
#include "sim/CircuitEstimate.h"
#include "sim/CircuitFit.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace circuit;
using vnk::test::CircuitBuilder;
using vnk::test::FitCase;

TEST(CircuitFit, RecoversParametersOfSyntheticSpectra)
{
    vnk::test::PromptRecorder boxes;
    const struct {
        const char* name;
        FitCase c;
        double noise, tolerance;
    } cases[] = {
        {"R0-(R1||C1)", FitCase::RC3, 0, 0.005},
        {"R0-(R1||C1), 1% noise", FitCase::RC3, 0.01, 0.05},
        {"Randles with CPE and Warburg", FitCase::Randles5, 0, 0.005},
        {"Randles with CPE and Warburg, 1% noise", FitCase::Randles5, 0.01, 0.05},
        {"two arcs with CPEs", FitCase::TwoArc7, 0, 0.005},
        {"two arcs with CPEs, 1% noise", FitCase::TwoArc7, 0.01, 0.05},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CircuitBuilder b;
        const auto free = vnk::test::BuildFitCase(b, c.c);
        CImpSim& s = b.Sim();
        std::vector<float> truth;
        for (auto [node, k] : free) truth.push_back(s.m_elements[node].fParam[k]);
        vnk::test::FillSpectrum(s, c.noise);
        vnk::test::ResetToInsertedValues(s);
        ASSERT_TRUE(s.StartFit());
        EXPECT_TRUE(s.IsFitRunning());
        s.WaitForFit();
        EXPECT_EQ(s.m_nResultReady, 2);
        EXPECT_FALSE(s.IsFitRunning());
        std::vector<float> got;
        for (auto [node, k] : free) got.push_back(s.m_elements[node].fParam[k]);
        // Two arcs in series fit equally well either way round: compare the smaller first.
        if (c.c == FitCase::TwoArc7 && got[1] > got[4])
            std::swap_ranges(got.begin() + 1, got.begin() + 4, got.begin() + 4);
        for (size_t i = 0; i < free.size(); ++i) {
            EXPECT_NEAR(got[i] / truth[i], 1.0, c.tolerance)
                << "parameter " << i << " = " << got[i];
        }
        // The fitted curve lies beside the measured points.
        EXPECT_NEAR(s.m_fZre[CImpSim::kGrid + 10] / s.m_fZre[10], 1.0, c.noise * 10 + 1e-3);
    }
    EXPECT_TRUE(boxes.Texts().empty());
}

// A stop requested before the first iteration: the search does none and says it was
// stopped, the values are those it started from; the same fit not stopped iterates.
TEST(CircuitFit, StopEndsTheSearchBeforeItsNextIteration)
{
    CircuitBuilder b;
    vnk::test::BuildFitCase(b, FitCase::TwoArc7);
    CImpSim& s = b.Sim();
    vnk::test::FillSpectrum(s, 0.01);
    vnk::test::ResetToInsertedValues(s);
    ASSERT_EQ(s.PrepareFitData(), 1);
    const auto problem = s.MakeFitProblem();
    const std::atomic<bool> stopped{true}, running{false};
    const FitOutcome cut = RunFit(*problem, stopped);
    EXPECT_TRUE(cut.stopped);
    EXPECT_EQ(cut.iterations, 0);
    for (int k = 3; k <= s.m_nNodes; ++k)
        EXPECT_EQ(cut.nodes[k].fParam[0], s.m_elements[k].fParam[0]) << k;
    const FitOutcome whole = RunFit(*problem, running);
    EXPECT_FALSE(whole.stopped);
    EXPECT_GT(whole.iterations, 10);
    EXPECT_LT(whole.residual, cut.residual);
}

// Values that already fit the data end the fit at once, unchanged. An element open on one
// side and a shorted one are frozen: their values come back exactly, their bounds collapse.
TEST(CircuitFit, ConvergedStartAndFrozenElements)
{
    CircuitBuilder b;
    vnk::test::BuildFitCase(b, FitCase::RC3);
    CImpSim& s = b.Sim();
    const int open = b.Add(CET_RESISTOR, 123), shorted = b.Add(CET_CAPACITOR, 4.5e-7f);
    b.Wire(open, -2);
    b.Wire(-shorted, shorted);
    vnk::test::FillSpectrum(s, 0);
    ASSERT_EQ(s.PrepareFitData(), 1);
    const std::atomic<bool> running{false};
    const FitOutcome at = RunFit(*s.MakeFitProblem(), running);
    EXPECT_EQ(at.iterations, 0);
    EXPECT_LE(at.residual, 1e-12 * s.m_nFreqCount);
    for (int k = 3; k <= s.m_nNodes; ++k)
        EXPECT_EQ(at.nodes[k].fParam[0], s.m_elements[k].fParam[0]) << k;

    vnk::test::ResetToInsertedValues(s);
    s.m_elements[open].fParam[0] = 123;
    s.m_elements[shorted].fParam[0] = 4.5e-7f;
    const FitOutcome fit = RunFit(*s.MakeFitProblem(), running);
    EXPECT_GT(fit.iterations, 0);
    EXPECT_NEAR(fit.nodes[4].fParam[0] / 500, 1, 0.005); // the arc itself is fitted
    for (int k : {open, shorted}) {
        EXPECT_EQ(fit.nodes[k].fParam[0], s.m_elements[k].fParam[0]) << k;
        EXPECT_EQ(fit.nodes[k].fMin[0], fit.nodes[k].fParam[0]) << k;
        EXPECT_EQ(fit.nodes[k].fMax[0], fit.nodes[k].fParam[0]) << k;
        EXPECT_EQ(fit.nodes[k].nFree, 0) << k;
    }
}

// The refusals of the fit and the simulation, with their texts.
TEST(CircuitFit, RefusalsSayWhy)
{
    vnk::test::PromptRecorder boxes;
    CircuitBuilder b;
    vnk::test::BuildFitCase(b, FitCase::RC3);
    CImpSim& s = b.Sim();
    s.m_nDataPoints = 1;
    s.m_nCommand = ISC_FIT;
    s.RunPendingCommand();
    EXPECT_FALSE(s.IsFitRunning());
    CircuitBuilder empty;
    empty.Add(CET_RESISTOR, 1);
    EXPECT_EQ(empty.Sim().Simulate(), 0);
    const std::vector<std::string> expected = {"No data Available.", "Inanition circuit!"};
    EXPECT_EQ(boxes.Texts(), expected);
}

// A result is written back by node: the circuit changed under a running fit refuses it, so
// no element takes another's value.
TEST(CircuitFit, AResultForAnEarlierCircuitIsRefused)
{
    vnk::test::PromptRecorder boxes;
    CircuitBuilder b;
    vnk::test::BuildFitCase(b, FitCase::RC3);
    CImpSim& s = b.Sim();
    vnk::test::FillSpectrum(s, 0);
    vnk::test::ResetToInsertedValues(s);
    ASSERT_TRUE(s.StartFit());
    s.DeleteElement(3); // R0 goes: R1 and C1 become nodes 3 and 4
    const float r1 = s.m_elements[3].fParam[0], c1 = s.m_elements[4].fParam[0];
    s.WaitForFit();
    EXPECT_FALSE(s.IsFitRunning());
    EXPECT_NE(s.m_nResultReady, 2);
    EXPECT_EQ(s.m_elements[3].fParam[0], r1);
    EXPECT_EQ(s.m_elements[4].fParam[0], c1);
    ASSERT_EQ(boxes.Texts().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0],
              "The circuit was changed while the fit ran: its result is not used.");
}

// A value the fit pressed against its element's bound is named to the user: a 3.4 F double
// layer against the capacitor's 1 F. The element is named as its label numbered among the
// elements of that label, in the order they were placed: the capacitor of R0-(R1||C1) is C1,
// though it is the third element; a 3.4 F capacitor in series after it is C2, the fourth.
TEST(CircuitFit, AValueEndingOnABoundIsReportedWithItsElementsName)
{
    const struct {
        const char* name;
        bool inSeries;
        int node;
        const char* named;
    } cases[] = {{"R0-(R1||C1)", false, 5, "\nC1, parameter 1 = 1: upper bound 1"},
                 {"R0-(R1||C1)-C2", true, 6, "\nC2, parameter 1 = 1: upper bound 1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vnk::test::PromptRecorder boxes;
        CircuitBuilder b;
        if (c.inSeries) {
            const int r0 = b.Add(CET_RESISTOR, 20), r1 = b.Add(CET_RESISTOR, 500),
                      c1 = b.Add(CET_CAPACITOR, 2e-5f), c2 = b.Add(CET_CAPACITOR, 3.4f);
            b.Wire(1, -r0);
            b.Wire(r0, -r1);
            b.Wire(r0, -c1);
            b.Wire(r1, -c2);
            b.Wire(c1, -c2);
            b.Wire(c2, -2);
            ASSERT_EQ(c2, c.node);
        } else {
            vnk::test::BuildFitCase(b, FitCase::RC3);
            b.Sim().m_elements[c.node].fParam[0] = 3.4f;
        }
        CImpSim& sim = b.Sim();
        vnk::test::FillSpectrum(sim, 0);
        vnk::test::ResetToInsertedValues(sim);
        ASSERT_TRUE(sim.StartFit());
        sim.WaitForFit();
        EXPECT_EQ(sim.m_nResultReady, 2);
        EXPECT_FLOAT_EQ(sim.m_elements[c.node].fParam[0], 1.0f);
        ASSERT_FALSE(boxes.Texts().empty());
        const std::string text = boxes.Texts()[0];
        EXPECT_EQ(text.rfind("The fit ended on a bound; the data may lie beyond it:\n", 0), 0u)
            << text;
        EXPECT_NE(text.find(c.named), std::string::npos) << text;
    }
}

// A resistor across a capacitor whose impedance stays far below it at every measured
// frequency (1e9 ohm across 1 mF, 16 kohm at the lowest, 0.01 Hz) carries no current the data
// show: the fit says that the data do not determine it, and says nothing of the series
// resistor and the capacitor, which they do.
TEST(CircuitFit, AValueTheDataDoNotDetermineIsNamed)
{
    vnk::test::PromptRecorder boxes;
    CircuitBuilder b;
    const int r0 = b.Add(CET_RESISTOR, 100), r1 = b.Add(CET_RESISTOR, 1e9f),
              c1 = b.Add(CET_CAPACITOR, 1e-3f);
    b.Wire(1, -r0);
    b.Wire(r0, -r1);
    b.Wire(r0, -c1);
    b.Wire(r1, -2);
    b.Wire(c1, -2);
    CImpSim& s = b.Sim();
    vnk::test::FillSpectrum(s, 0);
    vnk::test::ResetToInsertedValues(s);
    s.m_elements[r1].fParam[0] = 1e9f; // from the truth, so that it ends inside its bounds
    ASSERT_TRUE(s.StartFit());
    s.WaitForFit();
    EXPECT_EQ(s.m_nResultReady, 2);
    EXPECT_NEAR(s.m_elements[r0].fParam[0] / 100, 1, 1e-3);
    EXPECT_NEAR(s.m_elements[c1].fParam[0] / 1e-3, 1, 1e-3);
    std::string told;
    for (const std::string& t : boxes.Texts())
        if (t.rfind("The data do not determine these values:", 0) == 0) told = t;
    ASSERT_FALSE(told.empty()) << testing::PrintToString(boxes.Texts());
    char line[120];
    const double r = s.m_elements[r1].fParam[0];
    std::snprintf(line, sizeof line, "\nR2, parameter 1 = %.3g: %.3g and %.3g fit as well", r,
                  r / 2, r * 2);
    EXPECT_NE(told.find(line), std::string::npos) << told;
    EXPECT_EQ(told.find("\nR1,"), std::string::npos) << told;
    EXPECT_EQ(told.find("\nC1,"), std::string::npos) << told;
}

// Data holding a point of zero, no, infinite or vanishing impedance: the misfit relative to the
// impedance has no value there, so nothing can be fitted. The Fit command says so, naming the
// point, its frequency and what its impedance is, before any fit: the circuit keeps its values
// (a start value beyond its bound too, with no word of a bound), no fitted curve is stored and
// no error is drawn.
TEST(CircuitFit, AnUnmeasurableImpedancePointIsNamedAndNothingIsFitted)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        float zre, zim;
        const char* said; // after "point N of the data (F Hz) has "
    } cases[] = {
        {"zero", 0, 0, "an impedance of 0, against which no misfit can be measured"},
        {"not a number", nan, 0, "an impedance that is not a number"},
        {"infinite", inf, -1, "an infinite impedance, against which no misfit can be measured"},
        {"1e-20 ohm", 1e-20f, 0,
         "an impedance of 1e-20 ohm, too small for any misfit against it to be measured"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vnk::test::PromptRecorder boxes;
        CircuitBuilder b;
        const int r0 = b.Add(CET_RESISTOR, 100), c1 = b.Add(CET_CAPACITOR, 1e-5f);
        b.Wire(1, -r0);
        b.Wire(r0, -c1);
        b.Wire(c1, -2);
        CImpSim& s = b.Sim();
        vnk::test::FillSpectrum(s, 0);
        ASSERT_GT(s.m_nDataPoints, 10);
        const int zero = s.m_nDataPoints / 2;
        s.m_fZre[zero] = c.zre;
        s.m_fZim[zero] = c.zim;
        vnk::test::ResetToInsertedValues(s);
        s.m_elements[c1].fParam[0] = 3.4f; // beyond the capacitor's upper bound of 1
        const float r0Before = s.m_elements[r0].fParam[0];
        s.m_rcWindow = {0, 0, 1000, 625};
        s.m_nCommand = ISC_FIT;
        s.RunPendingCommand();
        EXPECT_FALSE(s.IsFitRunning());
        s.WaitForFit();
        EXPECT_NE(s.m_nResultReady, 2);
        EXPECT_EQ(s.m_elements[r0].fParam[0], r0Before);
        EXPECT_EQ(s.m_elements[c1].fParam[0], 3.4f);
        char named[240];
        std::snprintf(named, sizeof named,
                      "Nothing was fitted: point %d of the data (%.4g Hz) has %s", zero + 1,
                      double(s.m_fFreq[zero]), c.said);
        ASSERT_EQ(boxes.Texts().size(), 1u) << testing::PrintToString(boxes.Texts());
        EXPECT_EQ(boxes.Texts()[0].rfind(named, 0), 0u) << named << "\n" << boxes.Texts()[0];
        vnk::RecordingSurface dc(1000, 625);
        s.Draw(&dc);
        for (const std::string& t : dc.Texts())
            EXPECT_EQ(t.rfind("Error =", 0), std::string::npos) << t;
    }
}

// Rs - (Rct || Q) - FD - C in closed form, apart from the program's network code:
// v = Rs, Rct, Q's Y0 and n, FD's Y0 and B, C.
std::complex<double> DoubleLayerImpedance(const double* v, double w)
{
    const std::complex<double> jw(0, w), root = std::sqrt(jw);
    return v[0] + 1.0 / (1.0 / v[1] + v[2] * std::pow(jw, v[3])) +
           1.0 / (std::tanh(v[5] * root) * v[4] * root) + 1.0 / (jw * v[6]);
}

// The rms and the largest relative deviation of the closed form at v from the points.
std::pair<double, double> DoubleLayerMisfit(const CImpSim& s, const double* v)
{
    double sum = 0, largest = 0;
    for (int i = 0; i < s.m_nDataPoints; ++i) {
        const std::complex<double> z(s.m_fZre[i], s.m_fZim[i]);
        const double d =
            std::abs(DoubleLayerImpedance(v, 2 * M_PI * s.m_fFreq[i]) - z) / std::abs(z);
        sum += d * d;
        largest = std::max(largest, d);
    }
    return {std::sqrt(sum / s.m_nDataPoints), largest};
}

// A double layer in series with a 3.4 F capacitor, beyond the capacitor's fit bound of 1 F,
// fitted from the values the editor inserts. Every value shapes the spectrum (moved twofold,
// or the exponent by 0.1, each changes it by more than 1 %), so with the capacitor held at
// 1 F the fit must do as well as a plain simplex search over the other six does from the
// true values, say first that the capacitor ended on its bound and by how much the fit then
// misses the data, and call no value undetermined: the misfit is the bound's, not the data's.
TEST(CircuitFit, ACapacitanceBeyondItsBoundIsSaidFirstAndNoValueIsCalledUndetermined)
{
    vnk::test::PromptRecorder boxes;
    CircuitBuilder b;
    const double truth[7] = {0.5, 2, 1e-3, 0.85, 0.5, 1, 3.4};
    const auto free = vnk::test::BuildFitCase(b, FitCase::DoubleLayer7);
    CImpSim& s = b.Sim();
    const int c = free.back().first;
    for (size_t k = 0; k < free.size(); ++k)
        ASSERT_EQ(s.m_elements[free[k].first].fParam[free[k].second], float(truth[k]));
    const int n = 71;
    for (int i = 0; i < n; ++i) {
        const double f = std::pow(10.0, 6.0 - 8.0 * i / (n - 1));
        const std::complex<double> z = DoubleLayerImpedance(truth, 2 * M_PI * f);
        s.m_fFreq[i] = float(f);
        s.m_fZre[i] = float(z.real());
        s.m_fZim[i] = float(z.imag());
    }
    s.m_nDataPoints = n;
    for (int k = 0; k < 7; ++k) {
        double moved[7];
        std::copy(truth, truth + 7, moved);
        moved[k] = k == 3 ? truth[k] + 0.1 : 2 * truth[k];
        EXPECT_GT(DoubleLayerMisfit(s, moved).first, 0.01) << "value " << k;
    }
    // The best the six can do with the capacitor at 1 F: Nelder-Mead over their logarithms.
    auto rmsAt = [&](const std::vector<double>& x) {
        double v[7];
        for (int k = 0; k < 6; ++k) v[k] = std::exp(x[size_t(k)]);
        v[6] = 1;
        return DoubleLayerMisfit(s, v).first;
    };
    std::vector<std::vector<double>> simplex(7, std::vector<double>(6));
    for (int k = 0; k < 6; ++k) simplex[0][size_t(k)] = std::log(truth[k]);
    double reference = 1;
    for (int round = 0; round < 4; ++round) {
        for (int v = 1; v < 7; ++v) {
            simplex[size_t(v)] = simplex[0];
            simplex[size_t(v)][size_t(v - 1)] += 0.3;
        }
        std::vector<double> rms(7);
        for (int v = 0; v < 7; ++v) rms[size_t(v)] = rmsAt(simplex[size_t(v)]);
        for (int it = 0; it < 3000; ++it) {
            std::vector<int> order = {0, 1, 2, 3, 4, 5, 6};
            std::sort(order.begin(), order.end(),
                      [&](int a, int b2) { return rms[size_t(a)] < rms[size_t(b2)]; });
            const size_t worst = size_t(order[6]);
            std::vector<double> centre(6, 0.0), trial(6);
            for (int v = 0; v < 6; ++v)
                for (int k = 0; k < 6; ++k)
                    centre[size_t(k)] += simplex[size_t(order[size_t(v)])][size_t(k)] / 6;
            auto along = [&](double t) {
                for (size_t k = 0; k < 6; ++k)
                    trial[k] = centre[k] + t * (simplex[worst][k] - centre[k]);
                return rmsAt(trial);
            };
            double r = along(-1);
            if (r < rms[size_t(order[0])]) {
                const std::vector<double> reflected = trial;
                const double e = along(-2);
                if (e >= r) trial = reflected;
                else r = e;
            } else if (r >= rms[size_t(order[5])]) {
                r = along(0.5);
                if (r >= rms[worst]) { // shrink towards the best
                    for (int v = 1; v < 7; ++v) {
                        auto& row = simplex[size_t(order[size_t(v)])];
                        for (size_t k = 0; k < 6; ++k)
                            row[k] = 0.5 * (row[k] + simplex[size_t(order[0])][k]);
                        rms[size_t(order[size_t(v)])] = rmsAt(row);
                    }
                    continue;
                }
            }
            simplex[worst] = trial;
            rms[worst] = r;
        }
        const size_t bestAt = size_t(std::min_element(rms.begin(), rms.end()) - rms.begin());
        simplex[0] = simplex[bestAt];
        reference = rms[bestAt];
    }
    ASSERT_GT(reference, 1e-3); // the bound costs a misfit the data's rounding does not make

    vnk::test::ResetToInsertedValues(s);
    ASSERT_TRUE(s.StartFit());
    s.WaitForFit();
    ASSERT_EQ(s.m_nResultReady, 2);
    EXPECT_FLOAT_EQ(s.m_elements[c].fParam[0], 1.0f);
    EXPECT_LE(s.m_fFitError, 1.01 * reference);
    double fitted[7];
    for (int k = 0, node = 3; node <= s.m_nNodes; ++node)
        for (int j = 0; j < s.m_elements[node].nParams; ++j)
            fitted[k++] = s.m_elements[node].fParam[j];
    const auto [rms, largest] = DoubleLayerMisfit(s, fitted);
    char said[300];
    std::snprintf(said, sizeof said,
                  "The fit ended on a bound; the data may lie beyond it:\nC1, parameter 1 = 1: "
                  "upper bound 1\n\nHeld there, the fitted spectrum misses the data by up to "
                  "%.3g %% of their impedance (%.3g %% rms), more than their own scatter.",
                  100 * largest, 100 * rms);
    ASSERT_FALSE(boxes.Texts().empty());
    EXPECT_EQ(boxes.Texts()[0], said);
    for (const std::string& t : boxes.Texts())
        EXPECT_EQ(t.find("do not determine"), std::string::npos) << t;
}

// The fit's misfit is the data's own scatter when it jumps from point to point as random
// errors do, or is below a thousandth; a misfit that runs smoothly along the spectrum is the
// circuit's, however small beside the impedance.
TEST(CircuitFit, AMisfitIsTheDatasScatterOnlyWhenItJumpsFromPointToPoint)
{
    const struct {
        const char* name;
        double noise, capacitance; // the capacitor's value against the data's 2e-5
        bool within;
    } cases[] = {
        {"the true values, clean data", 0, 2e-5, true},
        {"the true values, 1 % scatter", 0.01, 2e-5, true},
        {"the true values, 5 % scatter", 0.05, 2e-5, true},
        {"a capacitance 3 % off, clean data", 0, 2.06e-5, false},
        {"a capacitance 10 % off, 1 % scatter", 0.01, 2.2e-5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CircuitBuilder b;
        vnk::test::BuildFitCase(b, FitCase::RC3);
        CImpSim& s = b.Sim();
        vnk::test::FillSpectrum(s, c.noise);
        s.m_elements[5].fParam[0] = float(c.capacitance);
        ASSERT_EQ(s.PrepareFitData(), 1);
        s.ComputeSpectrum();
        const CImpSim::Misfit m = s.FitMisfit();
        EXPECT_EQ(m.withinScatter, c.within) << "rms " << m.rms << ", largest " << m.largest;
        // The rms is the fit error's measure: sqrt of the residual over the points.
        EXPECT_NEAR(m.rms,
                    std::sqrt(FitResidual(*s.MakeFitProblem(), s.m_elements) / s.m_nFreqCount),
                    1e-6);
    }
}

TEST(CircuitFit, TooFewOrTooManyPointsAreRefused)
{
    CircuitBuilder b;
    vnk::test::BuildFitCase(b, FitCase::RC3);
    CImpSim& s = b.Sim();
    s.m_nDataPoints = 1;
    EXPECT_FALSE(s.StartFit());
    s.m_nDataPoints = 2600;
    EXPECT_FALSE(s.StartFit());
    EXPECT_FALSE(s.IsFitRunning());
}

TEST(CircuitEstimate, SeriesResistanceAndSemicircle)
{
    CircuitBuilder b;
    vnk::test::BuildFitCase(b, FitCase::RC3);
    CImpSim& s = b.Sim();
    vnk::test::FillSpectrum(s, 0);
    ASSERT_EQ(s.PrepareFitData(), 1);
    CImpSim::Element nodes[kMaxNodes];
    std::copy(std::begin(s.m_elements), std::end(s.m_elements), nodes);
    bool marks[kMaxNodes] = {};
    const int32_t shorted[kMaxNodes] = {};
    EstimateInput in{s.m_nFreqCount, s.m_fOmega, s.m_fSqrtOmega, s.m_fZreExp, s.m_fZimExp, shorted};
    EstimateFromData(nodes, s.m_nNodes, in, marks);
    // The series resistance: the smallest Z' (at 1 MHz, where |Z''| is below 0.1, so not
    // corrected), pinned within 0.5 %.
    const float* X = s.m_fZreExp;
    const float* Y = s.m_fZimExp;
    const int wk = int(std::min_element(X, X + s.m_nFreqCount) - X);
    ASSERT_EQ(wk, 0);
    ASSERT_LT(std::fabs(Y[0]), 0.1);
    EXPECT_TRUE(marks[3]);
    EXPECT_FLOAT_EQ(nodes[3].fParam[0], X[0]);
    EXPECT_FLOAT_EQ(nodes[3].fMin[0], float(X[0] - 0.005 * X[0]));
    EXPECT_FLOAT_EQ(nodes[3].fMax[0], float(X[0] + 0.005 * X[0]));
    // The arc: circumradii of three consecutive points, from the second point on; one counts
    // when it agrees within 3.82 % with the one before it, and the third in a row that counts
    // gives Rp = 2 r and Cp = sqrt(Rp / Z'[p] - 1) / (w[p] Rp), each pinned within 20 %.
    int p = 1, run = 0;
    double prev = 0, r = 0;
    for (; p < s.m_nFreqCount - 3; ++p) {
        r = Circumradius(X[p], Y[p], X[p + 1], Y[p + 1], X[p + 2], Y[p + 2]);
        const bool counts = r > 1e-20 && r < 1e20 && prev > 0 && std::fabs(r - prev) / r < 0.0382;
        run = counts ? run + 1 : 0;
        prev = r;
        if (run == 3) break;
    }
    ASSERT_LT(p, s.m_nFreqCount - 3);
    const double rp = 2 * r, cp = std::sqrt(rp / X[p] - 1) / (s.m_fOmega[p] * rp);
    EXPECT_TRUE(marks[4] && marks[5]);
    EXPECT_FLOAT_EQ(nodes[4].fParam[0], float(rp));
    EXPECT_FLOAT_EQ(nodes[4].fMax[0], float(1.2 * rp));
    EXPECT_FLOAT_EQ(nodes[5].fParam[0], float(cp));
    EXPECT_FLOAT_EQ(nodes[5].fMin[0], float(0.8 * cp));
    EXPECT_NEAR(rp, 500, 0.5); // the points lie on the circle of the arc
    // Collinear points never count as a circle.
    EXPECT_EQ(Circumradius(0, 0, 1, 1, 2, 2), 1e20);
    EXPECT_NEAR(Circumradius(1, 0, 0, 1, -1, 0), 1.0, 1e-12);
}

} // namespace
