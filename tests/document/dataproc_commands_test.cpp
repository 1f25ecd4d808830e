// The DataProc commands of the document, headless: each dialog answered by a script, the
// working and present data, titles, history flags and the numbered messages.
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/DataProcServices.h"
#include "document/ShellGlobals.h"
#include "document/TechniqueId.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

namespace {

using vnk::test::FreshSettings;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

// Every dialog answers OK after the test's edit, or Cancel when no edit is set.
struct ScriptedDataProcDialogs : CDataProcDialogs {
    // An empty function stands for Cancel, so a test arms just the dialogs it expects to confirm.
    // An edit stays armed until it is assigned again, and later commands in the same test reuse
    // it.
    template <class V> using Edit = std::function<void(V&)>;
    Edit<SSmoothValues> smooth;
    Edit<SDerivativeValues> derivative;
    // Both dialogs take the same value type but keep separate edits, so arming the integration
    // leaves the baseline correction answering Cancel.
    Edit<SOverrideValues> integration, baselineCorrection;
    Edit<SSemiValues> semi;
    Edit<SInterpolationValues> interpolation;
    Edit<SBaselineFitValues> baselineFit;
    Edit<SPointRemovingValues> removing;
    Edit<SPointModifyValues> modify;
    Edit<SMathValues> math;
    Edit<SFourierValues> fourier;

    // Returns the dialog codes of Windows, 1 for OK and 2 for Cancel. On Cancel the values stay as
    // the command passed them in. On OK the edit changes just the fields it names, and the rest
    // keep what the command proposed.
    template <class V> static int Answer(const Edit<V>& e, V& v)
    {
        if (!e) return 2;
        e(v);
        return 1;
    }
    int RunSmooth(SSmoothValues& v) override { return Answer(smooth, v); }
    int RunDerivative(SDerivativeValues& v) override { return Answer(derivative, v); }
    int RunIntegration(SOverrideValues& v) override { return Answer(integration, v); }
    int RunSemi(SSemiValues& v) override { return Answer(semi, v); }
    int RunInterpolation(SInterpolationValues& v) override { return Answer(interpolation, v); }
    int RunBaselineFit(SBaselineFitValues& v) override { return Answer(baselineFit, v); }
    int RunBaselineCorrection(SOverrideValues& v) override { return Answer(baselineCorrection, v); }
    int RunPointRemoving(SPointRemovingValues& v) override { return Answer(removing, v); }
    int RunPointModify(SPointModifyValues& v) override { return Answer(modify, v); }
    int RunMath(SMathValues& v) override { return Answer(math, v); }
    int RunFourier(SFourierValues& v) override { return Answer(fourier, v); }
};

// Each test loads a synthetic curve into the working arrays with Curve or Cv, arms one or more
// dialog edits, calls the command on the document and then compares the working data (m_pfX,
// m_pfY) with the present data (m_pfDataX, m_pfDataY).
class DataProcCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreshSettings();
        g_nDataLengthSetting = 0;
        // Install returns the dialogs that were in place. TearDown puts them back, because the
        // scripted ones are a member and die with the fixture.
        old = CDataProcDialogs::Install(&dialogs);
        doc = std::make_unique<CRoDoc>();
        // Drops whatever was recorded during set-up, so that a test can take an empty list to mean
        // that its own commands raised no message.
        boxes.Clear();
    }
    void TearDown() override { CDataProcDialogs::Install(old); }

    // A chronoamperometry-like curve of n points, 1 ms apart, Y from f.
    void Curve(int technique, int n, const std::function<float(float)>& f, float dx = 0.001f)
    {
        CRoDoc& d = *doc;
        d.m_nTechnique = technique;
        d.m_nPoints = n;
        // The shown range is half open: the first point is included and the last is one past the
        // end, so 0 and n cover the whole curve.
        d.m_nFirstPoint = 0;
        d.m_nLastPoint = n;
        d.m_fSampleInterval = dx;
        d.m_fScanRate = 0.1f;
        d.m_fSegments = 1;
        // The run time counts n intervals while the last X lies n - 1 intervals from the start:
        // 200 points of 1 ms give 0.2 s and a last X of 0.199.
        d.m_fRunTime = dx * float(n);
        d.m_nStepPoints = n;
        d.m_fInitE = d.m_fLowE = 0;
        d.m_fHighE = d.m_fFinalE = dx * float(n - 1);
        d.m_fInitPN = 1;
        d.m_nSegmentFrom = d.m_nSegmentTo = 1;
        // Fills the first n values alone. Techniques that keep further curves behind the first,
        // such as square wave with its blocks at n and 2n, need those written by the test
        // afterwards.
        for (int i = 0; i < n; ++i) {
            d.m_pfX[i] = dx * float(i);
            d.m_pfY[i] = f(dx * float(i));
        }
        // Both calls come after the arrays and parameters are filled, since the present data are
        // built from them. A test that changes the working arrays later has to refresh the present
        // data itself or run a command that does.
        d.CopySetupToData();
        d.PreparePlotData();
    }
    // A cyclic voltammogram from 0.25 V down to -0.25 V and back (one sweep per segment).
    void Cv(int segments, int perSegment = 50)
    {
        CRoDoc& d = *doc;
        d.m_nTechnique = TECH_CV;
        const int n = segments * perSegment;
        d.m_nPoints = n;
        d.m_nFirstPoint = 0;
        d.m_nLastPoint = n;
        d.m_fInitE = 0.25f, d.m_fHighE = 0.25f, d.m_fLowE = -0.25f, d.m_fInitPN = 0;
        // Each segment spans 0.5 V, so the default 50 points are 0.01 V apart.
        d.m_fSampleInterval = 0.5f / float(perSegment);
        d.m_fScanRate = 0.1f;
        d.m_fSegments = float(segments);
        d.m_nSegmentFrom = 1;
        d.m_nSegmentTo = segments;
        for (int i = 0; i < n; ++i) {
            // s is the segment counted from 0 and k the point within it. Even segments fall from
            // 0.25 V and odd ones rise from -0.25 V, so a vertex belongs to the segment that
            // starts there: point 49 is at -0.24 V, point 50 at -0.25 V and point 75 (s = 1, k =
            // 25) at 0 V.
            const int s = i / perSegment, k = i % perSegment;
            const float step = d.m_fSampleInterval * float(k);
            d.m_pfX[i] = s % 2 == 0 ? 0.25f - step : -0.25f + step;
            d.m_pfY[i] = 1e-6f * std::sin(0.1f * float(i));
        }
        d.CopySetupToData();
        d.PreparePlotData();
    }

    // Members are destroyed in reverse order, so the document goes first, while the recorder, the
    // folder and the dialogs still exist.
    ScriptedDataProcDialogs dialogs;
    CDataProcDialogs* old = nullptr;
    TempFolder folder;
    PromptRecorder boxes;
    std::unique_ptr<CRoDoc> doc;
};

TEST_F(DataProcCommands, OverrideMakesTheResultPermanentWithTitleAndHistory)
{
    struct Case {
        const char* name;
        // Arming is deferred to the case's turn, because the dialogs are shared and each case must
        // set its own edit just before its command runs.
        std::function<void()> arm;
        unsigned id;
        const char* title;
        // Index into m_abProcessed of the flag the command sets. A derivative uses its order as
        // the index, so the second derivative sets flag 2.
        int history;
    };
    // The generic parameter lets one helper serve dialogs with different value types, as long as
    // they have m_bOverride. The flag is captured by value because the returned function outlives
    // this call.
    auto override = [](int32_t on) { return [on](auto& v) { v.m_bOverride = on; }; };
    for (int32_t on : {1, 0}) {
        const Case cases[] = {
            {"smooth", [&] { dialogs.smooth = override(on); }, 0, "Smooth Unsaved", 0},
            {"derivative 2nd",
             [&] {
                 dialogs.derivative = [on](SDerivativeValues& v) {
                     v.m_nOrder = 2;
                     v.m_bOverride = on;
                 };
             },
             1, "Derivative Unsaved", 2},
            {"integration", [&] { dialogs.integration = override(on); }, 2, "Integration Unsaved",
             6},
            {"semi-integral",
             [&] {
                 dialogs.semi = [on](SSemiValues& v) {
                     v.m_nMode = 1;
                     v.m_bOverride = on;
                 };
             },
             3, "Convolution Unsaved", 7},
            {"math",
             [&] {
                 dialogs.math = [on](SMathValues& v) {
                     v.m_nOperation = 2;
                     v.m_fMul = 2;
                     v.m_bOverride = on;
                 };
             },
             4, "MathOp Unsaved", 17},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (on ? " with override" : " without override"));
            // The sine gives smoothing something to change. A constant or a straight line could
            // come through nearly unaltered, and the check that point 100 differs would then prove
            // nothing.
            Curve(TECH_CA, 200, [](float t) { return 1e-6f * (1 + t + std::sin(60 * t)); });
            doc->m_strDataTitle = "run.bin";
            // One document serves both passes, and the pass with override comes first. Without
            // this reset a flag it set could still be found in the second pass, where the flag
            // must be 0.
            std::fill(std::begin(doc->m_abProcessed), std::end(doc->m_abProcessed), 0);
            const float before = doc->m_pfY[100];
            c.arm();
            switch (c.id) {
            case 0: doc->OnSmooth(); break;
            case 1: doc->OnDerivatives(); break;
            case 2: doc->OnIntegration(); break;
            case 3: doc->OnSemiintegAndSemideriv(); break;
            default: doc->OnMathematicalOperation(); break;
            }
            EXPECT_TRUE(boxes.Texts().empty());
            // With or without override the result is shown, so the present data must differ from
            // the measured value. The override decides just whether the working data follow.
            EXPECT_NE(doc->m_pfDataY[100], before);
            if (on) {
                EXPECT_EQ(doc->m_strDataTitle, c.title);
                EXPECT_EQ(doc->m_abProcessed[c.history], 1);
                EXPECT_EQ(doc->m_pfY[100], doc->m_pfDataY[100]);
            } else {
                EXPECT_EQ(doc->m_strDataTitle, "run.bin");
                EXPECT_EQ(doc->m_abProcessed[c.history], 0);
                EXPECT_EQ(doc->m_pfY[100], before);
                // A replot brings the measured curve back.
                doc->PreparePlotData();
                EXPECT_EQ(doc->m_pfDataY[100], before);
            }
        }
    }
}

TEST_F(DataProcCommands, CancelChangesNothing)
{
    // No edit is armed, so the four dialogs answer Cancel. Title and curve must then stay as they
    // were.
    Curve(TECH_CA, 100, [](float t) { return t; });
    doc->m_strDataTitle = "run.bin";
    doc->OnSmooth();
    doc->OnDerivatives();
    doc->OnFourierSpectrum();
    doc->OnMathematicalOperation();
    EXPECT_EQ(doc->m_strDataTitle, "run.bin");
    EXPECT_EQ(doc->m_pfDataY[50], doc->m_pfY[50]);
}

TEST_F(DataProcCommands, IntegrationOfAConstantIsARampAndSweepStepSegmentsUseTheirIntervals)
{
    Curve(TECH_CA, 101, [](float) { return 2.0f; });
    // An edit that does nothing still means OK with the proposed values, unlike an unset one. The
    // result is read from the working data, so the test also relies on the override being on by
    // default.
    dialogs.integration = [](SOverrideValues&) {};
    doc->OnIntegration();
    // 101 points enclose 100 intervals of 1 ms, so a constant 2 integrates to 0.2.
    EXPECT_NEAR(doc->m_pfY[100], 2.0 * 0.1, 1e-5);

    // Sweep-step functions: the sweep segment with the sweep interval, the step with the run time.
    Curve(TECH_SSF, 40, [](float) { return 1.0f; });
    // The first segment is points 0 to 19 and the second 20 to 39. The remaining ends repeat 40,
    // which leaves those segments empty.
    doc->m_anSegmentEnd[0] = 20;
    for (int i = 1; i < 12; ++i) doc->m_anSegmentEnd[i] = 40;
    // Set after the curve was built, so X is still spaced by 0.001. The expected 0.19 at point 19
    // shows that the integral takes its step from the parameters and not from X.
    doc->m_fSampleInterval = 0.01f;
    doc->m_fRunTime = 0.5f;
    doc->OnIntegration();
    EXPECT_NEAR(doc->m_pfY[19], 19 * 0.01, 1e-5);
    // The integral starts again at point 20, and each step interval counts as the whole run time:
    // 19 intervals of 0.5 give 9.5, with nothing carried over from the sweep.
    EXPECT_NEAR(doc->m_pfY[39], 19 * 0.5, 1e-4);
}

TEST_F(DataProcCommands, DerivativeWindowStaysAboveTheOrder)
{
    // The first argument is the order and the second the requested window. A window of 5 is not
    // above order 5 and becomes 7, while order 3 can keep its 5.
    EXPECT_EQ(DerivativeWindowFor(5, 5), 7);
    EXPECT_EQ(DerivativeWindowFor(3, 5), 5);
    Curve(TECH_CA, 200, [](float t) { return t * t; });
    dialogs.derivative = [](SDerivativeValues& v) {
        v.m_nOrder = 5;
        v.m_nPoints = 5;
    };
    doc->OnDerivatives();
    EXPECT_EQ(doc->m_nDerivOrder, 5);
    // Despite its name this field holds the number of points itself, here the widened 7 and not
    // the 5 the dialog returned.
    EXPECT_EQ(doc->m_nDerivPointsIndex, 7);
    EXPECT_EQ(doc->m_abProcessed[5], 1);
}

TEST_F(DataProcCommands, InterpolationTurnsAtTheVerticesAndRefusesWhatDoesNotFit)
{
    Cv(2);
    dialogs.interpolation = [](SInterpolationValues& v) { v.m_nFactor = 2; };
    doc->OnInterpolation();
    ASSERT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    EXPECT_EQ(doc->m_nPoints, 200);
    EXPECT_EQ(doc->m_strDataTitle, "Interpolation Unsaved");
    // Both start outside the range of the data, so the first point replaces them.
    float lo = 1, hi = -1;
    for (int i = 0; i < 200; ++i) {
        lo = std::min(lo, doc->m_pfX[i]);
        hi = std::max(hi, doc->m_pfX[i]);
    }
    // An interpolation that ran on past the vertex would leave the range of the sweep. The 1e-6
    // allows for float rounding alone.
    EXPECT_GE(lo, -0.25f - 1e-6f);
    EXPECT_LE(hi, 0.25f + 1e-6f);
    EXPECT_NEAR(lo, -0.25f, 0.006f);
    // Twice the points over the same sweep halve the interval from 0.01 V to 0.005 V. Later
    // commands read it, so it has to follow the new spacing.
    EXPECT_NEAR(doc->m_fSampleInterval, 0.005f, 1e-7);

    // 5000 points by 64 do not fit 262144.
    Curve(TECH_CA, 5000, [](float t) { return t; });
    doc->m_strDataTitle = "run.bin";
    dialogs.interpolation = [](SInterpolationValues& v) { v.m_nFactor = 64; };
    doc->OnInterpolation();
    EXPECT_EQ(boxes.Texts().back(), "Too many data points for interpolation.");
    // The refusal comes before anything is changed: the point count and the title are those of the
    // measured curve.
    EXPECT_EQ(doc->m_nPoints, 5000);
    EXPECT_EQ(doc->m_strDataTitle, "run.bin");
}

TEST_F(DataProcCommands, BaselineFitRemovesThePolynomialUnderAGaussian)
{
    // A cubic baseline with a Gaussian peak at 0.5; the fit outside [0.3, 0.7].
    const int n = 1000;
    auto poly = [](float x) { return 1e-6f * (0.5f + 0.8f * x - 1.2f * x * x + 0.4f * x * x * x); };
    auto gauss = [](float x) {
        // With a width of 0.03 the window edges lie more than six widths from the centre, where
        // the peak is below a billionth of its height. The points left for the fit are therefore
        // practically the cubic alone.
        return 2e-6f * std::exp(-(x - 0.5f) * (x - 0.5f) / (2 * 0.03f * 0.03f));
    };
    Curve(TECH_LSV, n, [&](float x) { return poly(x) + gauss(x); });
    double area = 0;
    // The expected area is summed over the same points with the same spacing as the result below,
    // so the error of the summation cancels and the 1% is left for the fit.
    for (int i = 0; i < n; ++i) area += gauss(doc->m_pfX[i]) * 0.001;

    dialogs.baselineFit = [](SBaselineFitValues& v) {
        // The array arrives with proposed windows. Any left in place would exclude more of the
        // curve from the fit, so they are cleared before the one window is set.
        std::fill(std::begin(v.m_afWindow), std::end(v.m_afWindow), 0.0f);
        v.m_afWindow[0] = 0.3f;
        v.m_afWindow[1] = 0.7f;
        v.m_nOrder = 3;
        v.m_nAction = 1; // Difference
    };
    doc->OnBaselineFitting();
    ASSERT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    double got = 0;
    for (int i = 0; i < n; ++i) got += doc->m_pfY[i] * 0.001;
    EXPECT_NEAR(got, area, 0.01 * area);
    EXPECT_NEAR(doc->m_pfY[100], 0.0, 1e-9); // outside the peak, the baseline is gone

    // A window reaching beyond the data, and too few points to fit the order.
    dialogs.baselineFit = [](SBaselineFitValues& v) {
        v.m_afWindow[0] = 0.3f;
        // The last X is 0.999, so an end of 1.2 is refused. The edit leaves the other windows
        // alone.
        v.m_afWindow[1] = 1.2f;
    };
    doc->OnBaselineFitting();
    EXPECT_EQ(boxes.Texts().back(), "Parameters beyond the limit.");
    dialogs.baselineFit = [](SBaselineFitValues& v) {
        // Both limits lie within the data, so the range check passes. Just X = 0 and X = 0.999
        // remain outside the window, two points for a polynomial of order 6 that has seven
        // coefficients.
        v.m_afWindow[0] = 0.0001f;
        v.m_afWindow[1] = 0.9985f;
        v.m_nOrder = 6;
    };
    doc->OnBaselineFitting();
    EXPECT_EQ(boxes.Texts().back(), "Not enough data points for baseline fitting.");
}

TEST_F(DataProcCommands, ViewBaselineAppendsTheBaselineAsASecondCurve)
{
    Curve(TECH_LSV, 400, [](float x) { return 1e-6f * x; });
    dialogs.baselineFit = [](SBaselineFitValues& v) {
        std::fill(std::begin(v.m_afWindow), std::end(v.m_afWindow), 0.0f);
        v.m_nOrder = 1;
        v.m_bViewBaseline = 1;
    };
    const float y = doc->m_pfY[10];
    // The length is taken from the shown range and not from the 400 points loaded, because the
    // plot may leave some out. It is also the offset from the curve to its baseline.
    const int first = doc->m_nDataFirstPoint, shown = doc->m_nDataLastPoint - first;
    doc->OnBaselineFitting();
    ASSERT_GT(shown, 390);
    // The baseline follows directly behind the curve, so the shown range doubles. Its value for
    // point first + 10 is found at first + shown + 10.
    EXPECT_EQ(doc->m_nDataLastPoint, first + 2 * shown);
    // A straight line is its own first-order baseline.
    EXPECT_NEAR(doc->m_pfDataY[first + shown + 10], doc->m_pfY[first + 10], 1e-12);
    // Viewing the baseline is a matter of display: the working data are not replaced.
    EXPECT_EQ(doc->m_pfY[10], y);
}

TEST_F(DataProcCommands, PointRemovingTakesAtMostHalfAndMovesEveryCurve)
{
    // The points taken from both ends together must stay below n / 2 in whole numbers. Of 100
    // points 49 may go and 50 may not; for 99 the half rounds down to 49, so 48 may go and 49 may
    // not.
    struct Case {
        int n, b, e;
        bool refused;
    } cases[] = {
        {100, 25, 24, false}, {100, 25, 25, true}, {99, 24, 24, false}, {99, 25, 24, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + ": " + std::to_string(c.b) + " + " +
                     std::to_string(c.e));
        Curve(TECH_CA, c.n, [](float t) { return t; });
        boxes.Clear();
        dialogs.removing = [c](SPointRemovingValues& v) {
            v.m_nBegin = c.b;
            v.m_nEnd = c.e;
        };
        doc->OnDataPointRemoving();
        if (c.refused) {
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                         "No more than 1/2 data points can be removed at a time."});
            EXPECT_EQ(doc->m_nPoints, c.n);
        } else {
            EXPECT_EQ(doc->m_nPoints, c.n - c.b - c.e);
            // X keeps its measured values and is not shifted back to zero: with 25 points removed
            // at the start the first X is 0.025.
            EXPECT_FLOAT_EQ(doc->m_pfX[0], 0.001f * c.b);
            EXPECT_EQ(doc->m_strDataTitle, "Data Removing Unsaved");
        }
    }

    // Square wave voltammetry without override: the forward and reverse curves move to n'
    // and 2n', the working data stay.
    Curve(TECH_SWV, 100, [](float t) { return t; });
    // Each value equals its own index, so a moved value tells where it came from. The three blocks
    // of 100 start at 0, 100 and 200.
    for (int i = 0; i < 300; ++i) doc->m_pfY[i] = float(i);
    doc->CopySetupToData();
    dialogs.removing = [](SPointRemovingValues& v) {
        v.m_nBegin = 10;
        v.m_bOverride = 0;
    };
    doc->OnDataPointRemoving();
    EXPECT_EQ(doc->m_nDataPoints, 90);
    // Ten points are dropped from the front of each block, leaving 90. The forward curve now
    // starts at 90 with old point 110, and the reverse curve at 180 with old point 210.
    EXPECT_EQ(doc->m_pfDataY[90], 110.0f);
    EXPECT_EQ(doc->m_pfDataY[180], 210.0f);
    EXPECT_EQ(doc->m_pfY[90], 90.0f);
}

TEST_F(DataProcCommands, PointModifyingShowsOneCurveAndTheModeIsOn)
{
    Cv(4);
    dialogs.modify = [](SPointModifyValues& v) { v.m_nSelection = 7; };
    doc->OnDataPointModifying();
    // A selection beyond the last segment is brought back to it: 7 becomes 4. Segments count from
    // 1, so the fourth covers points 150 to 199.
    EXPECT_EQ(doc->m_nModifySelection, 4);
    EXPECT_EQ(doc->m_bPointModifyMode, 1);
    EXPECT_EQ(doc->m_nDataFirstPoint, 150);
    EXPECT_EQ(doc->m_nDataLastPoint, 200);

    Curve(TECH_IMP, 10, [](float) { return 1.0f; });
    for (int i = 0; i < 10; ++i) {
        doc->m_pfX[10 + i] = 100.0f;
        // Half of the second block is negative and half positive, to reach both branches of the
        // logarithm checked below.
        doc->m_pfY[10 + i] = i < 5 ? -1000.0f : 1.0f;
    }
    dialogs.modify = [](SPointModifyValues& v) { v.m_nSelection = 1; };
    doc->OnDataPointModifying();
    EXPECT_EQ(doc->m_nDataFirstPoint, 10);
    // This curve is shown as log10 of -Y: -1000 gives 3. A positive Y has no such logarithm and is
    // shown at -3.
    EXPECT_FLOAT_EQ(doc->m_pfDataY[10], 3.0f);
    EXPECT_FLOAT_EQ(doc->m_pfDataY[19], -3.0f);
    EXPECT_EQ(doc->m_nDataPlotMode, 51);

    // Square wave: "Forward" is the first-half block as the run stores it, "Reverse" the
    // second-half block.
    for (const auto& [selection, block] : {std::pair{1, 1}, std::pair{2, 2}}) {
        SCOPED_TRACE(selection);
        Curve(TECH_SWV, 10, [](float) { return 0.0f; });
        // The copy under a new name is needed because C++17 does not let a lambda capture a
        // structured binding directly.
        dialogs.modify = [sel = selection](SPointModifyValues& v) { v.m_nSelection = sel; };
        doc->OnDataPointModifying();
        EXPECT_EQ(doc->m_nDataFirstPoint, 10 * block);
        EXPECT_EQ(doc->m_nDataLastPoint, 10 * block + 10);
    }
}

// A square wave whose first half (forward) reads 1 and second half (reverse) 3 on every step:
// the difference, first minus second, is -2. Each curve is shown, edited and stored as it is.
TEST_F(DataProcCommands, SquareWaveCurvesAreModifiedAsStored)
{
    Curve(TECH_SWV, 10, [](float) { return 0.0f; });
    for (int i = 0; i < 10; ++i) {
        // The three curves share one set of potentials, so each block of X repeats the first.
        doc->m_pfX[10 + i] = doc->m_pfX[20 + i] = doc->m_pfX[i];
        doc->m_pfY[i] = -2, doc->m_pfY[10 + i] = 1, doc->m_pfY[20 + i] = 3;
    }
    dialogs.modify = [](SPointModifyValues& v) { v.m_nSelection = 0; };
    doc->OnDataPointModifying();
    EXPECT_EQ(doc->m_nDataFirstPoint, 0);
    EXPECT_EQ(doc->m_nDataLastPoint, 10);
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(doc->m_pfDataY[i], -2.0f) << i;
    // Stands in for the view, which moves a point in the present data first. StoreModifiedPoint
    // then carries that one point over to the working data, and its neighbour must stay as it was.
    doc->m_pfDataY[4] = 5;
    doc->StoreModifiedPoint(4);
    EXPECT_FLOAT_EQ(doc->m_pfY[4], 5.0f);
    EXPECT_FLOAT_EQ(doc->m_pfY[5], -2.0f);

    dialogs.modify = [](SPointModifyValues& v) { v.m_nSelection = 1; }; // Forward
    doc->OnDataPointModifying();
    EXPECT_EQ(doc->m_nDataFirstPoint, 10);
    EXPECT_FLOAT_EQ(doc->m_pfDataY[13], 1.0f);
    doc->m_pfDataY[13] = 4;
    // The index counts from the start of the arrays, not of the shown curve: 13 is the fourth
    // forward point.
    doc->StoreModifiedPoint(13);
    EXPECT_FLOAT_EQ(doc->m_pfY[13], 4.0f);
}

TEST_F(DataProcCommands, LinearBaselineCorrectionPutsTheViewInItsMode)
{
    Cv(2);
    // Switched on beforehand to show that entering the correction ends the zoom mode.
    doc->m_bZoomMode = 1;
    dialogs.baselineCorrection = [](SOverrideValues& v) { v.m_bOverride = 0; };
    doc->OnLinearBaselineCorrection();
    EXPECT_EQ(doc->m_bBaselineCorrMode, 1);
    EXPECT_EQ(doc->m_bZoomMode, 0);
    EXPECT_EQ(doc->m_bOverrideBaselineCorr, 0);
    EXPECT_EQ(doc->m_nDataLastPoint - doc->m_nDataFirstPoint, 50); // the first segment only
}

TEST_F(DataProcCommands, OneMouseModeAtATime)
{
    // The six flags: zoom mode, zoomed window, manual-results mode, manual results shown,
    // baseline-correction mode, point-modify mode.
    using Flags = std::array<int32_t, 6>;
    // Reads the flags in the same order in which the next helper writes them. A flag added to one
    // has to be added to the other at the same place, or the rows compare the wrong modes.
    auto flags = [this] {
        const CRoDoc& d = *doc;
        return Flags{d.m_bZoomMode,      d.m_bZoomed,           d.m_bManualResultsMode,
                     d.m_bManualResults, d.m_bBaselineCorrMode, d.m_bPointModifyMode};
    };
    auto set = [this](const Flags& f) {
        CRoDoc& d = *doc;
        d.m_bZoomMode = f[0];
        d.m_bZoomed = f[1];
        d.m_bManualResultsMode = f[2];
        d.m_bManualResults = f[3];
        d.m_bBaselineCorrMode = f[4];
        d.m_bPointModifyMode = f[5];
    };
    dialogs.baselineCorrection = [](SOverrideValues& v) { v.m_bOverride = 0; };
    dialogs.modify = [](SPointModifyValues& v) { v.m_nSelection = 1; };
    // With the warning off no question about unsaved data can interrupt the starts below, and the
    // final check for an empty message list depends on that.
    g_bWarnUnsavedData = 0;
    const struct {
        const char* event;
        Flags before;
        std::function<void(CRoDoc&)> act;
        // Where a row switches its mode on, the others start set, so a flag that wrongly survives
        // shows. Zoom In keeps manual results that are already shown but ends the mode for picking
        // them. A run, simulation or fit start clears just the zoom and its window, while a
        // channel switch also drops the shown results.
        Flags after;
    } rows[] = {
        {"Zoom In on", {0, 1, 1, 1, 1, 1}, [](CRoDoc& d) { d.OnZoomIn(); }, {1, 1, 0, 1, 0, 0}},
        {"Zoom In off", {1, 1, 1, 1, 1, 1}, [](CRoDoc& d) { d.OnZoomIn(); }, {0, 0, 0, 1, 0, 0}},
        {"Manual Results on",
         {1, 1, 0, 0, 1, 1},
         [](CRoDoc& d) { d.OnManualResults(); },
         {0, 0, 1, 1, 0, 0}},
        {"Manual Results off",
         {1, 1, 1, 1, 1, 1},
         [](CRoDoc& d) { d.OnManualResults(); },
         {0, 0, 0, 0, 0, 0}},
        {"Linear Baseline Correction",
         {1, 1, 1, 1, 0, 1},
         [](CRoDoc& d) { d.OnLinearBaselineCorrection(); },
         {0, 0, 0, 0, 1, 0}},
        {"Data Point Modifying",
         {1, 1, 1, 1, 1, 0},
         [](CRoDoc& d) { d.OnDataPointModifying(); },
         {0, 0, 0, 0, 0, 1}},
        {"run start",
         {1, 1, 1, 1, 1, 1},
         [](CRoDoc& d) {
             d.OnRunExperiment();
             // The document and the global flag are shared with the rows that follow, which must
             // not find a run in progress.
             d.m_bRunning = 0;
             g_bRunning = 0;
         },
         {0, 0, 1, 1, 1, 1}},
        {"simulation start",
         {1, 1, 1, 1, 1, 1},
         [](CRoDoc& d) {
             d.m_strMechanism = "A + e = B";
             d.OnCvSimulate();
             // The command just marks the simulation as pending. Clearing the mark keeps the later
             // rows from meeting an unfinished job.
             d.m_bSimPending = 0;
         },
         {0, 0, 1, 1, 1, 1}},
        {"fit start",
         {1, 1, 1, 1, 1, 1},
         [](CRoDoc& d) {
             d.OnCvFitting();
             d.m_bFitPending = 0;
         },
         {0, 0, 1, 1, 1, 1}},
        {"channel switch",
         {1, 1, 1, 1, 1, 1},
         [](CRoDoc& d) { d.SelectChannel(1); },
         {0, 0, 1, 0, 1, 1}},
        {"options rebuild",
         {0, 1, 0, 1, 1, 1},
         [](CRoDoc& d) { d.RedrawAfterAppearance(); },
         {0, 1, 0, 0, 0, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.event);
        // Each row starts from a fresh curve, because the one before may have changed the data.
        // The flags are set after this, so that nothing done while loading can alter them.
        Cv(2);
        doc->m_nPlotLayout = 0;
        set(r.before);
        r.act(*doc);
        EXPECT_EQ(flags(), r.after);
    }
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
}

TEST_F(DataProcCommands, BaselineWindowsNeedFeetMoreThanTwoIntervalsApartEitherWay)
{
    // A one-point spike between one-point dips on a flat line: the dips are feet 2 mV apart,
    // closer than two sampling intervals of 1.5 mV, in either scan direction. No pair of feet
    // qualifies, so the proposal is the window around the top T: T/2 .. 1.5 T.
    const struct {
        bool descending;
        double top;
    } cases[] = {{false, 0.3}, {true, 0.4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descending);
        CRoDoc& d = *doc;
        const int n = 200;
        d.m_nTechnique = TECH_LSV;
        d.m_nPoints = n;
        // Chosen larger than the real spacing of 1 mV, so that the feet, two points apart, fall
        // short of the required 3 mV.
        d.m_fSampleInterval = 0.0015f;
        for (int i = 0; i < n; ++i) {
            const double step = 0.001 * (i - 100);
            // Point 100 sits on the top in both directions. X runs from 0.2 to 0.399 rising, or
            // from 0.5 to 0.301 falling.
            d.m_pfX[i] = float(c.descending ? c.top - step : c.top + step);
            d.m_pfY[i] = i == 100 ? 1.0f : (i == 99 || i == 101) ? -0.5f : 0.0f;
        }
        // The filler shows that the proposal writes all ten values: unused pairs have to come back
        // as zero and not keep an earlier window.
        std::fill(std::begin(d.m_afBaselineWindow), std::end(d.m_afBaselineWindow), 9.0f);
        d.ProposeBaselineWindows();
        // For a top at 0.3 the window is 0.15 to 0.45. That reaches past both ends of the data, so
        // the proposal is not clipped to them.
        EXPECT_NEAR(d.m_afBaselineWindow[0], c.top / 2, 1e-6);
        EXPECT_NEAR(d.m_afBaselineWindow[1], 1.5 * c.top, 1e-6);
        for (int k = 2; k < 10; ++k) EXPECT_EQ(d.m_afBaselineWindow[k], 0.0f) << k;
    }
}

TEST_F(DataProcCommands, MathOperationFunctionsAndTheirLimits)
{
    // Operation 5 is log10 of the magnitude, with -20 for zero. Operation 4 is the exponential
    // with its argument held at 50, so 60 gives the same as 50. Operation 7 is the root of the
    // magnitude, 2 for -4. Under 6 and 8 the results stop at 1e20.
    struct Case {
        int op;
        float in, out;
    } cases[] = {{5, 0, -20},       {5, -100, 2},  {4, 60, std::exp(50.0f)},
                 {6, 2e10f, 1e20f}, {8, 0, 1e20f}, {7, -4, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        Curve(TECH_CA, 10, [&](float) { return c.in; });
        dialogs.math = [c](SMathValues& v) { v.m_nOperation = c.op; };
        doc->OnMathematicalOperation();
        EXPECT_FLOAT_EQ(doc->m_pfY[3], c.out);
    }

    dialogs.math = [](SMathValues& v) {
        v.m_nOperation = 0;
        v.m_fDiv = 0;
    };
    doc->OnMathematicalOperation();
    EXPECT_EQ(boxes.Texts().back(), "Cannot divide by zero.");
    // The refused zero is not kept: the document still holds its divisor of 1.
    EXPECT_EQ(doc->m_fMathDiv, 1.0f);

    // Selects the second channel, which this curve does not have.
    dialogs.math = [](SMathValues& v) { v.m_nData = 2; };
    doc->OnMathematicalOperation();
    EXPECT_EQ(boxes.Texts().back(), "No data available for this channel.");

    // X of a voltammogram with a second channel: 2N values; Y: N.
    Curve(TECH_CV, 10, [](float) { return 1.0f; });
    doc->m_bSecondChannel = 1;
    for (int i = 0; i < 20; ++i) doc->m_pfX[i] = doc->m_pfY[i] = 1.0f;
    dialogs.math = [](SMathValues& v) {
        v.m_nOperation = 0;
        v.m_fAdd = 1;
        v.m_nData = 0;
    };
    doc->OnMathematicalOperation();
    EXPECT_EQ(doc->m_pfX[19], 2.0f);
    // Names just the data. The operation and the added 1 are those remembered from the call
    // before, which is why Y rises from 1 to 2.
    dialogs.math = [](SMathValues& v) { v.m_nData = 1; };
    doc->OnMathematicalOperation();
    EXPECT_EQ(doc->m_pfY[9], 2.0f);
    // Y of the second channel begins at N = 10 and must not be touched when the first channel is
    // chosen.
    EXPECT_EQ(doc->m_pfY[10], 1.0f);
}

TEST_F(DataProcCommands, FourierSpectrumLengthsComponentsAndOverride)
{
    // n is the number of points and m the length of the spectrum, the next power of two: 1000
    // becomes 1024, while 1024 and 16 stay. The components are stored behind the spectrum, except
    // at the longest length, 65536.
    struct Case {
        int n, m;
        bool components;
    } cases[] = {{1000, 1024, true},
                 {1024, 1024, true},
                 {16, 16, true},
                 {30000, 32768, true},
                 {40000, 65536, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        Curve(TECH_CA, c.n, [](float t) { return std::sin(200 * t); });
        doc->m_strDataTitle = "run.bin";
        dialogs.fourier = [](SFourierValues& v) {
            v.m_nYExpression = 0;
            v.m_bOverride = 0;
        };
        // Marks the two blocks behind the spectrum after the curve is loaded. A value other than
        // -7 at m + 1 then proves that the components were written there.
        std::fill(doc->m_pfDataY + c.m, doc->m_pfDataY + 3 * c.m, -7.0f);
        doc->OnFourierSpectrum();
        EXPECT_EQ(doc->m_nDataPoints, c.m);
        // Without override the working data keep their own length, so the two counts differ unless
        // n is already a power of two.
        EXPECT_EQ(doc->m_nPoints, c.n);
        EXPECT_EQ(doc->m_strDataTitle, "run.bin");
        EXPECT_EQ(doc->m_abProcessed[15], 1); // flagged a spectrum even without override
        EXPECT_EQ(doc->m_pfDataY[c.m + 1] != -7.0f, c.components);
    }
    EXPECT_EQ(FourierOpeningXScale(TECH_CV, 0), 1);
    // The number passed in is not always the scale returned: 2 becomes 1 for this technique, and
    // for square wave 1 becomes 2 while 0 stays 0.
    EXPECT_EQ(FourierClickedXScale(TECH_CA, 2), 1);
    EXPECT_EQ(FourierClickedXScale(TECH_SWV, 1), 2);
    EXPECT_EQ(FourierClickedXScale(TECH_SWV, 0), 0);

    Curve(TECH_CA, 1000, [](float t) { return std::sin(200 * t); });
    dialogs.fourier = [](SFourierValues& v) { v.m_bOverride = 1; };
    doc->OnFourierSpectrum();
    EXPECT_EQ(doc->m_strDataTitle, "FT Unsaved");
    // With override the working data take the length of the spectrum, so 1000 points become 1024
    // and the whole spectrum is shown.
    EXPECT_EQ(doc->m_nPoints, 1024);
    EXPECT_TRUE(doc->IsSpectrumData());
    EXPECT_EQ(doc->m_nDataLastPoint - doc->m_nDataFirstPoint, 1024);
}

} // namespace
