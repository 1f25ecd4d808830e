// The analysis results beside the plot the way a person gets them: the "Data:" choice of a
// linear sweep in Graphics > Graph Options (polarisation window, solar and power forms), and
// the results the text column writes for noise, step, Mott-Schottky, bulk electrolysis and
// CV fit data, read from what the view draws.
#include "DocumentWindow.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/CGraphOptionsDlg.h"
#include "platform/RecordingSurface.h"
#include "platform/ui/CTableDialog.h"
#include "settings/SettingsGlobals.h"
#include "sim/CCvFitter.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"
#include "view/ui/CRoView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

using vnk::test::Control;
using vnk::test::ModalScript;

namespace {

using Lines = std::vector<std::string>;

class AnalysisResults : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow([] { InstallGraphOptionsDialogs(); });
        View()->resize(900, 640);
        QApplication::processEvents();
    }

    // The present data become what the view plots.
    void Present()
    {
        CRoDoc& d = *doc;
        d.CopySetupToData();
        d.PreparePlotData();
        d.m_strDataTitle = "Run Unsaved";
        d.m_bPlotEnabled = 1;
        boxes.Clear();
    }

    // A linear sweep 0 -> 1 V in 2 mV points through a cell of 2 kohm whose current is zero
    // at e0: i = (E - e0) / 2000.
    void LinearSweep(double e0)
    {
        CRoDoc& d = *doc;
        d.m_nTechnique = TECH_LSV;
        const int n = 501;
        d.m_nPoints = n;
        d.m_fInitE = 0, d.m_fHighE = 1, d.m_fLowE = 0, d.m_fInitPN = 1;
        d.m_fSampleInterval = 0.002f;
        d.m_fScanRate = 0.1f;
        d.m_fSegments = 1;
        for (int i = 0; i < n; ++i) {
            d.m_pfX[i] = 0.002f * float(i);
            d.m_pfY[i] = float((0.002 * i - e0) / 2000.0);
        }
        Present();
    }

    // Graph Options with the linear sweep's "Data:" entry chosen, then OK.
    void ChooseData(int entry)
    {
        ModalScript script;
        script.Expect("graph options", ModalScript::TitleIs("Graph Options"), [&](QWidget& w) {
            auto* list = Control<QComboBox>(w, IDC_GO_DATA);
            ASSERT_TRUE(list);
            list->setCurrentIndex(entry);
            Q_EMIT list->activated(entry);
            EXPECT_TRUE(static_cast<vnk::ui::CTableDialog&>(w).OnOK());
        });
        frame.Router().UpdateAll();
        QAction* a = vnk::test::MenuAction(frame, "&Graphics", "&Graph Options...");
        ASSERT_TRUE(a && a->isEnabled());
        a->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(script.Done()) << script.Report();
    }

    // The texts of one paint of the view.
    Lines Texts()
    {
        { // a first paint after a change of technique may only ask for another
            vnk::RecordingSurface first(View()->width(), View()->height());
            View()->OnDraw(&first);
        }
        vnk::RecordingSurface dc(View()->width(), View()->height());
        View()->OnDraw(&dc);
        Lines out;
        for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text)) out.push_back(op.text);
        return out;
    }
    static bool Has(const Lines& l, const std::string& text)
    {
        return std::find(l.begin(), l.end(), text) != l.end();
    }
    static std::string Starting(const Lines& l, const std::string& head)
    {
        for (const std::string& s : l)
            if (s.rfind(head, 0) == 0) return s;
        return {};
    }
};

} // namespace

TEST_F(AnalysisResults, LinearPolarisationWindowShowsItsResistance)
{
    LinearSweep(0.4);
    ChooseData(1); // "Linear Pol Res"
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    // The 30 mV around 0.4 V only.
    EXPECT_GE(doc->m_nDataPoints, 15);
    EXPECT_LE(doc->m_nDataPoints, 16);
    EXPECT_NEAR(doc->m_pfDataX[0], 0.385, 0.0021);
    EXPECT_FLOAT_EQ(doc->m_fZeroCurrentE, 0.4f);
    const Lines l = Texts();
    EXPECT_TRUE(Has(l, "E (V, i=0) = 0.400 ")) << testing::PrintToString(l);
    // R = 1 / slope of the window's line: the cell's 2 kohm.
    EXPECT_EQ(Starting(l, "Polar. R = "), "Polar. R = 2e+3 ohm") << testing::PrintToString(l);
    EXPECT_TRUE(Has(l, "Cor = 1.00000"));
}

TEST_F(AnalysisResults, AWindowOutsideTheLimitsOrWithoutZeroCurrentFallsBack)
{
    const struct {
        double e0;
        const char* message;
    } cases[] = {{0.99, "Invalid potential window."},
                 {-1.0, "Potential at zero current not found."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        LinearSweep(c.e0);
        ChooseData(1);
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
        // The form is back at "Current - E", every point plotted.
        EXPECT_EQ(doc->m_nPlotChannel, 0);
        EXPECT_EQ(doc->m_nDataPoints, 501);
        EXPECT_GE(doc->m_nDataLastPoint, 499); // the sweep's one segment
        boxes.Clear();
        Texts();
        EXPECT_TRUE(boxes.Texts().empty()); // said once, not at every paint
    }
}

TEST_F(AnalysisResults, SolarAndPowerFormsGiveTheCellFigures)
{
    // A solar cell: i = Isc (exp(E / 0.05) - 1) / (exp(0.6 / 0.05) - 1) - Isc, Voc = 0.6 V.
    CRoDoc& d = *doc;
    LinearSweep(0);
    const double isc = 1e-3;
    for (int i = 0; i < d.m_nPoints; ++i) {
        const double e = d.m_pfX[i];
        d.m_pfY[i] = float(isc * (std::exp(e / 0.05) - 1) / (std::exp(0.6 / 0.05) - 1) - isc);
    }
    Present();
    // The maximum power point computed here.
    double pmax = 0, emp = 0;
    for (int i = 0; i + 1 < d.m_nPoints; ++i)
        if (d.m_pfX[i] <= 0.6 && std::fabs(d.m_pfX[i] * d.m_pfY[i]) > pmax) {
            pmax = std::fabs(d.m_pfX[i] * d.m_pfY[i]);
            emp = d.m_pfX[i];
        }
    char want[64];
    for (int form : {2, 3}) {
        SCOPED_TRACE(form);
        ChooseData(form);
        const Lines l = Texts();
        EXPECT_TRUE(Has(l, "Isc (A) = 1.000e-03")) << testing::PrintToString(l);
        EXPECT_TRUE(Has(l, "Voc (V) = 0.598") || Has(l, "Voc (V) = 0.600"))
            << testing::PrintToString(l);
        std::snprintf(want, sizeof want, "Pwr Max E (V) = %.3f", emp);
        EXPECT_TRUE(Has(l, want)) << testing::PrintToString(l);
        std::snprintf(want, sizeof want, "Pwr Max (W) = %.3e", pmax);
        EXPECT_TRUE(Has(l, want)) << testing::PrintToString(l);
        EXPECT_FALSE(Starting(l, "FF = PM/Voc/Isc = ").empty());
    }
    // The power form plots current times potential under its own axis title.
    EXPECT_EQ(d.m_nDataPlotMode, 10);
    EXPECT_NEAR(d.m_pfDataY[250], d.m_pfX[250] * d.m_pfY[250], 1e-12);
    const Lines texts = Texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
        return t.find("Power") != std::string::npos;
    })) << testing::PrintToString(texts);
}

TEST_F(AnalysisResults, NoiseStatisticsOfBothSignals)
{
    CRoDoc& d = *doc;
    d.m_nTechnique = TECH_ECN;
    d.m_nNoiseSignal = 2;
    const int n = 400;
    d.m_nPoints = n;
    d.m_fSampleInterval = 0.1f;
    for (int i = 0; i < n; ++i) {
        d.m_pfX[i] = d.m_pfX[n + i] = 0.1f * float(i);
        d.m_pfY[i] = i % 2 ? 3e-9f : 1e-9f;       // mean 2e-9, deviation ~1e-9
        d.m_pfY[n + i] = i % 2 ? 0.012f : 0.008f; // mean 0.01, deviation ~2e-3
    }
    Present();
    View()->m_bShowResult = 0; // noise statistics are written whatever the options
    const Lines l = Texts();
    EXPECT_TRUE(Has(l, "i mean (A) =2.000e-09")) << testing::PrintToString(l);
    EXPECT_TRUE(Has(l, "i Deviation (A) =1.001e-09")) << testing::PrintToString(l);
    EXPECT_TRUE(Has(l, "E mean (V) =1.000e-02"));
    EXPECT_TRUE(Has(l, "E Deviation (V) =2.003e-03"));
    EXPECT_TRUE(Has(l, "SD Resistance (ohm) =2.000e+06"));
}

TEST_F(AnalysisResults, AnsonLinesOfADoubleStepAndBulkElectrolysisCharge)
{
    // Double-step chronocoulometry: Q = 2e-6 sqrt(t) + 1e-7 in the first step.
    CRoDoc& d = *doc;
    d.m_nTechnique = TECH_CC;
    const int s = 100;
    d.m_nPoints = 2 * s;
    d.m_nFirstStepPoints = s;
    d.m_fSegments = 2;
    d.m_fSampleInterval = 0.01f;
    for (int i = 0; i < 2 * s; ++i) {
        const double t = 0.01 * (i + 1), tau = 0.01 * s;
        d.m_pfX[i] = float(t);
        d.m_pfY[i] = float(i < s ? 2e-6 * std::sqrt(t) + 1e-7
                                 : 2e-6 * std::sqrt(tau) + 1e-7 -
                                       2e-6 * (std::sqrt(tau) + std::sqrt(t - tau) - std::sqrt(t)));
    }
    Present();
    Lines l = Texts();
    EXPECT_TRUE(Has(l, "Forward:")) << testing::PrintToString(l);
    EXPECT_TRUE(Has(l, "Reverse:"));
    EXPECT_TRUE(Has(l, "Slp = 2.000e-6")) << testing::PrintToString(l);
    EXPECT_TRUE(Has(l, "Slp = -2.000e-6")) << testing::PrintToString(l);
    EXPECT_TRUE(Has(l, "Int = 1.000e-7")) << testing::PrintToString(l);

    d.m_nTechnique = TECH_BE;
    d.m_nPoints = 50;
    for (int i = 0; i < 50; ++i) {
        d.m_pfY[i] = 1e-4f * float(i + 1); // charge
        d.m_pfY[50 + i] = 2e-6f;           // current
    }
    d.m_fHoldTime = 0;
    Present();
    l = Texts();
    EXPECT_TRUE(Has(l, "Total Q = 5.0000e-3C")) << testing::PrintToString(l);
    EXPECT_TRUE(Has(l, "End i = 2.0000e-6A")) << testing::PrintToString(l);
}

TEST_F(AnalysisResults, MottSchottkyLineGivesTheFlatBandPotential)
{
    // Impedance against potential at 1 kHz whose series capacitance follows
    // 1/Cs^2 = 1e12 (E - 0.2): the line crosses zero at 0.2 V.
    CRoDoc& d = *doc;
    d.m_nTechnique = TECH_IMPE;
    d.m_nPlotMode = 17;
    d.m_fFrequency = 1000;
    const int n = 51;
    d.m_nPoints = n;
    const double w = 2 * M_PI * 1000;
    for (int i = 0; i < n; ++i) {
        const double e = 0.3 + 0.01 * i;
        d.m_pfX[i] = d.m_pfX[n + i] = float(e);
        d.m_pfY[i] = 10;
        d.m_pfY[n + i] = float(-std::sqrt(1e12 * (e - 0.2)) / w);
    }
    Present();
    const Lines l = Texts();
    EXPECT_TRUE(Has(l, "Ufb = 0.200")) << testing::PrintToString(l);
    const std::string slope = Starting(l, "Slp = ");
    ASSERT_FALSE(slope.empty()) << testing::PrintToString(l);
    EXPECT_NEAR(std::stod(slope.substr(6)), 1e12, 1e9) << slope;
    EXPECT_TRUE(Has(l, "Cor = 1.00000"));
}

TEST_F(AnalysisResults, CvFitConstantsTakeThePlaceOfThePeakTable)
{
    CRoDoc& d = *doc;
    d.m_nTechnique = TECH_CV;
    d.m_nPoints = 100;
    d.m_fInitE = 0.5f, d.m_fHighE = 0.5f, d.m_fLowE = -0.5f, d.m_fInitPN = 0;
    d.m_fSampleInterval = 0.01f;
    d.m_fScanRate = 0.1f;
    d.m_fSegments = 1;
    for (int i = 0; i < 100; ++i) {
        d.m_pfX[i] = 0.5f - 0.01f * float(i);
        d.m_pfY[i] = 1e-6f * std::exp(-std::pow((d.m_pfX[i] - 0.02f) / 0.05f, 2.0f));
    }
    Present();
    d.m_bHasFitCurve = 1;
    d.m_dFitError = 0.01;
    CCvFitter& f = d.m_cvFitter;
    f.m_nReactions = 2;
    f.m_anKind[1] = 1; // an electron transfer
    f.m_anKind[2] = 3; // a chemical step
    f.m_abHeldEoKb[1] = 1;
    d.m_afFitKoKf[1] = 0.005f, d.m_afFitEoKb[1] = 0.02f, d.m_afFitAlpha[1] = 0.4f;
    d.m_afFitKoKf[2] = 12.5f, d.m_afFitEoKb[2] = 1e-8f;
    d.m_fFitCapacitance = 2.5f;
    const Lines l = Texts();
    for (const char* line : {"Ko1 = 0.005    ", "Eo1 fix= 0.02    ", "Alpha1 = 0.4    ",
                             "Kf2 = 12.5    ", "DecideK    "})
        EXPECT_TRUE(Has(l, line)) << line << testing::PrintToString(l);
    EXPECT_FALSE(Has(l, "Segment 1:"));

    // The capacitance line only while the fitter does not leave it out (its default), or when
    // the fit was in amperes and so took the capacitance into its curve.
    const struct {
        int32_t omit, held, dimensionless;
        const char* line; // nullptr: no capacitance line
    } cases[] = {{1, 0, 1, nullptr},       {1, 1, 1, nullptr},
                 {0, 0, 1, "C = 2.5uF  "}, {0, 1, 1, "C fix= 2.5uF  "},
                 {1, 0, 0, "C = 2.5uF  "}, {1, 1, 0, "C fix= 2.5uF  "}};
    EXPECT_EQ(CCvFitter().m_bOmitCapacitance, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "omit " << c.omit << " held " << c.held
                                        << " dimensionless " << c.dimensionless);
        f.m_bOmitCapacitance = c.omit;
        f.m_bHeldCapacitance = c.held;
        f.m_bDimensionless = c.dimensionless;
        const Lines now = Texts();
        std::string shown;
        for (const std::string& s : now)
            if (s.rfind("C ", 0) == 0) shown = s;
        EXPECT_EQ(shown, c.line ? c.line : "") << testing::PrintToString(now);
    }
}
