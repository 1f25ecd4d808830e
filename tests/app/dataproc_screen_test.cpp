// The DataProc and semilog commands on curves made here with known shapes, chosen from the
// menus of the program's window on the X server's screen: the baseline fitted outside the
// peak windows (checked against a least-squares fit worked here), the straight baseline drawn
// with the mouse, the semilog plot of a made wave, and smoothing and derivatives with and
// without "Override Present Data". What is shown is read from the recorded drawing calls.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "analysis/ui/PlotDialogs.h"
#include "app/CChildFrame.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/CGraphOptionsDlg.h"
#include "document/ui/DataProcDialogs.h"
#include "document/ui/PeakDefinitionDlg.h"
#include "platform/RecordingSurface.h"
#include "platform/ui/CTableDialog.h"
#include "settings/SettingsGlobals.h"
#include "view/ViewGlobals.h"
#include "view/ui/CRoView.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using vnk::test::Click;
using vnk::test::ClickOk;
using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::Settle;
using vnk::test::Type;

// A cyclic voltammogram of two segments at 1 mV a point, 0 V up to 0.5 V and back, as a run
// leaves it: the first point one step past Init E.
constexpr int kSegment = 500;
float SweepX(int i)
{
    return i < kSegment ? 0.001f * float(i + 1) : 0.5f - 0.001f * float(i - 499);
}

// The first segment's sloping line and its Gaussian peak (A).
double Line(double x) { return -1.0e-6 - 4.0e-6 * x; }
double Peak(double x) { return -3.0e-6 * std::exp(-std::pow((x - 0.23) / 0.03, 2)); }

class DataProcOnScreen : public vnk::test::SessionScreenTest {
protected:
    void SetUp() override
    {
        SessionScreenTest::SetUp();
        if (IsSkipped()) return;
        StartSession({"--speed", "20"});
    }
    CRoDoc& Doc() { return m_session->Doc(); }
    CRoView& View() { return *dynamic_cast<CRoView*>(m_session->DocumentWindow()->View()); }

    // The curve y(i) over the sweep's points x(i), made the document's data as a run leaves
    // them.
    void LoadCv(const std::function<double(int)>& y, int technique = TECH_CV,
                const std::function<float(int)>& x = SweepX)
    {
        CRoDoc& d = Doc();
        d.m_nTechnique = technique;
        d.m_nPoints = 2 * kSegment;
        d.m_nFirstPoint = 0;
        d.m_nLastPoint = d.m_nPoints;
        d.m_fInitE = 0, d.m_fHighE = 0.5f, d.m_fLowE = 0, d.m_fInitPN = 1;
        d.m_fSampleInterval = 0.001f;
        d.m_fScanRate = 0.1f;
        d.m_fSegments = 2;
        d.m_nSegmentFrom = 1;
        d.m_nSegmentTo = 2;
        for (int i = 0; i < d.m_nPoints; ++i) {
            d.m_pfX[i] = x(i);
            d.m_pfY[i] = float(y(i));
        }
        d.CopySetupToData();
        d.PreparePlotData();
        d.m_strDataTitle = "made.bin";
        d.m_bPlotEnabled = 1;
        d.UpdateAllViews();
        Settle(200);
    }

    vnk::RecordingSurface Draw()
    {
        vnk::RecordingSurface dc(View().width(), View().height());
        View().OnDraw(&dc);
        return dc;
    }

    // The window point of a data point on the plot as last painted.
    QPoint At(float x, float y)
    {
        const ViewGeometry& g = View().m_mouse.m_geom;
        return View().PlotToDevice({DataToLogicalX(g, x), DataToLogicalY(g, y)});
    }

    // Chooses the menu item and answers its one dialog with act.
    void Choose(const char* menu, const char* item, const char* title,
                const std::function<void(QWidget&)>& act)
    {
        ModalScript script;
        script.Expect(title, ModalScript::TitleIs(title), act);
        ASSERT_TRUE(m_session->ChooseMenu(menu, item)) << item;
        EXPECT_TRUE(script.Done()) << script.Report();
        Settle(200);
    }
};

// The least-squares polynomial of the order through (x, y), worked by the normal equations
// in long double on x centred at 0.25 V: its value at x.
struct Polynomial {
    std::vector<long double> c;
    double At(double x) const
    {
        long double v = 0, p = 1;
        for (long double k : c) {
            v += k * p;
            p *= (x - 0.25L);
        }
        return double(v);
    }
};

Polynomial LeastSquares(const std::vector<double>& x, const std::vector<double>& y, int order)
{
    const int n = order + 1;
    std::vector<std::vector<long double>> a(n, std::vector<long double>(n + 1, 0));
    for (size_t k = 0; k < x.size(); ++k) {
        std::vector<long double> p(n, 1);
        for (int j = 1; j < n; ++j) p[j] = p[j - 1] * (x[k] - 0.25L);
        for (int r = 0; r < n; ++r) {
            for (int c = 0; c < n; ++c) a[r][c] += p[r] * p[c];
            a[r][n] += p[r] * y[k];
        }
    }
    for (int r = 0; r < n; ++r) // Gauss-Jordan; the matrix is positive definite
        for (int q = 0; q < n; ++q) {
            if (q == r) continue;
            const long double f = a[q][r] / a[r][r];
            for (int c = r; c <= n; ++c) a[q][c] -= f * a[r][c];
        }
    Polynomial p;
    for (int r = 0; r < n; ++r) p.c.push_back(a[r][n] / a[r][r]);
    return p;
}

// The longest step in x of the lines drawn in the first two curve colours, as a part of the
// plot's width (logical units, as the surface records them).
double LongestCurveStep(const vnk::RecordingSurface& dc, int plotWidth)
{
    double longest = 0;
    auto step = [&](const vnk::POINT& a, const vnk::POINT& b) {
        longest = std::max(longest, std::fabs(double(b.x) - a.x) / plotWidth);
    };
    for (const vnk::DrawOp& op : dc.Ops()) {
        if (op.pen.color != g_crCurve[0] && op.pen.color != g_crCurve[1]) continue;
        if (op.kind == vnk::DrawOp::Line && op.pts.size() == 2) step(op.pts[0], op.pts[1]);
        if (op.kind == vnk::DrawOp::Polyline)
            for (size_t k = 1; k < op.pts.size(); ++k) step(op.pts[k - 1], op.pts[k]);
    }
    return longest;
}

} // namespace

TEST_F(DataProcOnScreen, BaselineIsTheLeastSquaresFitOutsideThePeakWindows)
{
    // The peak lies inside the window 0.1 .. 0.35 V; outside it the first segment is the line
    // with a slow bend, so that an order-2 fit differs from an order-1 fit.
    const auto y = [](int i) {
        const double x = SweepX(i);
        return i < kSegment ? Line(x) + Peak(x) + 2e-6 * x * x : 1e-6 * x;
    };
    LoadCv(y);
    CRoDoc& d = Doc();
    for (int order : {1, 2}) {
        SCOPED_TRACE(order);
        Choose("DataProc", "Baseline Fitting & Subtraction...", "Baseline Fitting & Subtraction",
               [&](QWidget& w) {
                   for (int k = 0; k < 10; ++k) Type(w, IDC_BASE_WINDOW + k, "0");
                   Type(w, IDC_BASE_WINDOW, "0.1");
                   Type(w, IDC_BASE_WINDOW + 1, "0.35");
                   Type(w, IDC_BASE_ORDER, std::to_string(order));
                   Click(w, IDC_BASE_VIEW_BASELINE);
               });
        ASSERT_TRUE(m_session->Boxes().Texts().empty()) << m_session->Boxes().Texts()[0];
        // The first segment, then its baseline behind it.
        ASSERT_EQ(d.m_nDataFirstPoint, 0);
        const int shown = d.m_nDataLastPoint / 2;
        ASSERT_GE(shown, kSegment - 1);
        ASSERT_LE(shown, kSegment);
        std::vector<double> fx, fy;
        for (int i = 0; i < shown; ++i) {
            // Outside the window as typed (a float From and To), its ends included.
            const float x = SweepX(i);
            if (!(0.1f < x && x < 0.35f)) {
                fx.push_back(double(x));
                fy.push_back(double(float(y(i))));
            }
        }
        const Polynomial p = LeastSquares(fx, fy, order);
        double worst = 0;
        for (int j = 0; j < shown; ++j) {
            EXPECT_FLOAT_EQ(d.m_pfDataX[shown + j], SweepX(j));
            worst = std::max(worst, std::fabs(d.m_pfDataY[shown + j] - p.At(SweepX(j))));
        }
        EXPECT_LT(worst, 2e-11) << "the baseline is not the fit outside the window";
        // Drawn as two curves: no line back from the segment's end to the baseline's start.
        Settle(200);
        const vnk::RecordingSurface dc = Draw();
        const ViewGeometry& g = View().m_mouse.m_geom;
        EXPECT_LT(LongestCurveStep(dc, g.right - g.left), 0.05);
    }

    // View Difference: about 0 outside the window, the peak inside it, and the peak the
    // results beside the plot report is the made one.
    Choose("DataProc", "Baseline Fitting & Subtraction...", "Baseline Fitting & Subtraction",
           [&](QWidget& w) {
               Type(w, IDC_BASE_ORDER, "2");
               Click(w, IDC_BASE_VIEW_DIFFERENCE);
           });
    ASSERT_GE(d.m_nDataLastPoint, kSegment - 1);
    for (int i = 0; i < d.m_nDataLastPoint; ++i) {
        const double x = SweepX(i);
        EXPECT_NEAR(d.m_pfDataY[i], Peak(x), 0.02e-6) << x;
    }
    std::vector<std::string> texts;
    for (const vnk::DrawOp& op : Draw().OpsOf(vnk::DrawOp::Text)) texts.push_back(op.text);
    const auto ip = std::find_if(texts.begin(), texts.end(),
                                 [](const std::string& t) { return t.rfind("ip = ", 0) == 0; });
    ASSERT_NE(ip, texts.end()) << testing::PrintToString(texts);
    EXPECT_NEAR(std::atof(ip->c_str() + 5), -3.0e-6, 0.1e-6) << *ip;
    // The working data stay as they were.
    for (int i = 0; i < 2 * kSegment; ++i) ASSERT_EQ(d.m_pfY[i], float(y(i)));
}

TEST_F(DataProcOnScreen, LinearBaselineCorrectionTakesAwayTheSlopeOfTheLineDrawnWithTheMouse)
{
    const auto y = [](int i) {
        const double x = SweepX(i);
        return i < kSegment ? Line(x) + Peak(x) : 1e-6 * x;
    };
    LoadCv(y);
    CRoDoc& d = Doc();
    Choose("DataProc", "Linear Baseline Correction...", "Baseline Correction", ClickOk);
    ASSERT_EQ(d.m_bBaselineCorrMode, 1);
    // The plot shows the first segment alone, ready for the line.
    ASSERT_EQ(d.m_nDataFirstPoint, 0);
    ASSERT_GE(d.m_nDataLastPoint, kSegment - 1);
    ASSERT_LE(d.m_nDataLastPoint, kSegment);
    Settle(300);
    vnk::test::DragOnView(View(), At(0.05f, float(Line(0.05))), At(0.45f, float(Line(0.45))));
    Settle(200);
    EXPECT_EQ(d.m_bBaselineCorrMode, 0);
    // The slope of the line drawn on the made one is taken away: the data keep their level
    // at the first end and, past the second, the correction stays what it was there. So the
    // peak stands on the level of the line at 0.05 V (to within the pixels the ends were put
    // at), and what lies before 0.05 V is left.
    const ViewGeometry& g = View().m_mouse.m_geom;
    const double pixel = (g.yMax - g.yMin) / View().height();
    for (int i = 0; i < d.m_nDataLastPoint; ++i) {
        const double x = SweepX(i);
        const double expected =
            x < 0.05 ? y(i) : Line(0.05) + Peak(x) + Line(x) - Line(std::min(x, 0.45));
        ASSERT_NEAR(d.m_pfDataY[i], expected, 4 * pixel) << x;
    }
    EXPECT_EQ(d.m_strDataTitle, "Baseline Corr Unsaved");
    EXPECT_NEAR(d.m_pfY[229], Line(0.05) + Peak(SweepX(229)), 4 * pixel);
}

// A 1 mV sweep run from 0 V starts at Init E: 0.000 .. 0.500 V up, 0.499 V down. The first
// segment is 0.000 .. 0.499 V, the vertex begins the second.
float RunSweepX(int i)
{
    return i <= kSegment ? 0.001f * float(i) : 0.001f * float(2 * kSegment - i);
}

TEST_F(DataProcOnScreen, LinearBaselineCorrectionCorrectsTheSegmentShownThroughItsVertex)
{
    // A straight background under a peak on the way up, its continuation on the way back;
    // the line is drawn on it from 0.275 to 0.425 V.
    const auto y = [](int i) {
        return Line(RunSweepX(i)) + (i < kSegment ? Peak(RunSweepX(i)) : 0);
    };
    LoadCv(y, TECH_CV, RunSweepX);
    CRoDoc& d = Doc();
    const auto ipTexts = [&] {
        std::vector<std::string> ip;
        for (const vnk::DrawOp& op : Draw().OpsOf(vnk::DrawOp::Text))
            if (op.text.rfind("ip = ", 0) == 0) ip.push_back(op.text);
        return ip;
    };
    const std::vector<std::string> before = ipTexts();
    Choose("DataProc", "Linear Baseline Correction...", "Baseline Correction", ClickOk);
    ASSERT_EQ(d.m_bBaselineCorrMode, 1);
    Settle(300);
    vnk::test::DragOnView(View(), At(0.275f, float(Line(0.275))), At(0.425f, float(Line(0.425))));
    Settle(200);
    ASSERT_EQ(d.m_bBaselineCorrMode, 0);
    // The slope of the drawn line, worked from the two ends the view took: each point from
    // the first end on loses it times its distance from the first end, those past the second
    // end what the point nearest that end lost: every point of the segment, to 0.499 V, and
    // the vertex at 0.500 V it shares with the way back, so the segment goes on to it
    // unbroken. The way back is left as it was measured.
    const CViewMouse& m = View().m_mouse;
    const double x1 = m.m_fPickX1, slope = (double(m.m_fPickY2) - m.m_fPickY1) / (m.m_fPickX2 - x1);
    const double xe = std::round(m.m_fPickX2 * 1000) / 1000, xs = std::round(x1 * 1000) / 1000;
    ASSERT_NEAR(xs, 0.275, 0.003);
    ASSERT_NEAR(xe, 0.425, 0.003);
    for (int i = 0; i < 2 * kSegment; ++i) {
        const double x = RunSweepX(i);
        double expected = y(i);
        if (i == kSegment) expected -= slope * (xe - x1);
        else if (i < kSegment && x > xs - 1e-4) expected -= slope * (std::min(x, xe) - x1);
        ASSERT_NEAR(d.m_pfY[i], expected, 1e-10) << "point " << i << " at " << x << " V";
    }
    const double step = std::fabs(double(d.m_pfY[kSegment - 1]) - d.m_pfY[kSegment]);
    EXPECT_LT(step, 1e-8) << "a step between the segment's last reading and its vertex";
    // The side text says which segment was corrected.
    const auto said = [&](const std::string& text) {
        const std::vector<std::string> t = Draw().Texts();
        return std::find(t.begin(), t.end(), text) != t.end();
    };
    EXPECT_TRUE(said("Baseline Corr: Segment 1")) << testing::PrintToString(Draw().Texts());
    // The results beside the plot are those of the corrected curve: what its file gives when
    // it is opened again, segment 1 first.
    const std::vector<std::string> corrected = ipTexts();
    ASSERT_EQ(corrected.size(), 1u);
    EXPECT_NE(corrected, before) << "the results of the curve before its correction";
    QTemporaryDir dir;
    const QString path = dir.path() + "/corrected.bin";
    {
        ModalScript script;
        script.Expect("save as", vnk::test::IsFileDialog, vnk::test::TypeFileName(path));
        ASSERT_TRUE(m_session->ChooseMenu("File", "Save As..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    ASSERT_EQ(m_session->OpenFile(path.toStdString()), "");
    Settle(200);
    const std::vector<std::string> reopened = ipTexts();
    ASSERT_FALSE(reopened.empty());
    EXPECT_EQ(reopened.front(), corrected.front());

    // A level line lowers the segment and its vertex by its level; the way back stays.
    LoadCv(y, TECH_CV, RunSweepX);
    Choose("DataProc", "Linear Baseline Correction...", "Baseline Correction", ClickOk);
    Settle(300);
    const float level = float(Line(0.3));
    vnk::test::DragOnView(View(), At(0.275f, level), At(0.425f, level));
    Settle(200);
    ASSERT_EQ(View().m_mouse.m_fPickY1, View().m_mouse.m_fPickY2);
    const double taken = View().m_mouse.m_fPickY1;
    for (int i = 0; i < 2 * kSegment; ++i)
        ASSERT_NEAR(Doc().m_pfY[i], y(i) - (i <= kSegment ? taken : 0), 1e-10) << "point " << i;
}

TEST_F(DataProcOnScreen, SemilogPlotOfAMadeWaveGivesItsHalfWavePotentialAndSlope)
{
    // A reversible oxidation wave on the way up (anodic currents negative): i = -id / (1 +
    // exp(-(E - E1/2) / k)), so that E = E1/2 - k ln 10 log((id - i) / i).
    const double id = 5.6e-6, half = 0.2, k = 0.025693;
    LoadCv([&](int i) { return -id / (1 + std::exp(-(SweepX(i) - half) / k)); });
    CRoDoc& d = Doc();
    const auto semilog = [&] {
        Choose("Graphics", "Semilog Plot", "Current-Potential Semilog Plot", [](QWidget& w) {
            Type(w, IDC_SL_FROM, "0.1");
            Type(w, IDC_SL_TO, "0.3");
            ClickOk(w);
        });
    };

    // With the peak shape a new document has, "Gaussian", the search looks for peaks and
    // finds none: the message says where the wave shape is chosen.
    m_session->Boxes().Clear();
    semilog();
    ASSERT_EQ(m_session->Boxes().Texts().size(), 1u);
    const std::string told = m_session->Boxes().Texts()[0];
    EXPECT_EQ(told.rfind("Sigmoidal wave is not found in the given potential window.", 0), 0u)
        << told;
    EXPECT_NE(told.find("Graphics > Peak Definition..., now \"Gaussian\""), std::string::npos)
        << told;
    EXPECT_NE(told.find("\"Sigmoidal\""), std::string::npos) << told;
    EXPECT_EQ(d.m_bSemilogPlot, 0);

    Choose("Graphics", "Peak Definition...", "Peak Definition", [](QWidget& w) {
        Click(w, IDC_PEAK_GAUSSIAN + 2); // "Sigmoidal"
        ClickOk(w);
    });
    m_session->Boxes().Clear();
    semilog();
    ASSERT_TRUE(m_session->Boxes().Texts().empty()) << m_session->Boxes().Texts()[0];
    ASSERT_EQ(d.m_bSemilogPlot, 1);
    EXPECT_NEAR(d.m_fFoundPeakPotential, half, 0.002);
    EXPECT_NEAR(d.m_fFoundPeakCurrent, -id, 0.03 * id);
    int near = 0;
    for (int i = d.m_nDataFirstPoint; i < d.m_nDataLastPoint; ++i) {
        const double e = d.m_pfDataY[i], logRatio = d.m_pfDataX[i];
        ASSERT_GE(e, 0.1f);
        ASSERT_LE(e, 0.3f);
        if (std::fabs(e - half) > 0.0495) continue;
        ++near;
        EXPECT_NEAR(e, half - k * std::log(10.0) * logRatio, 0.003) << e;
    }
    EXPECT_EQ(near, 99); // every point of 0.151 .. 0.249 V

    // The results column: the fit of the wave's straight line, and nothing against it.
    const auto has = [&](const std::string& text) {
        const std::vector<std::string> t = Draw().Texts();
        return std::find(t.begin(), t.end(), text) != t.end();
    };
    const char* const notWave[] = {"The fit does not describe", "a wave (|Cor| < 0.99)."};
    EXPECT_TRUE(has("Cor = -0.99999"));
    for (const char* line : notWave) EXPECT_FALSE(has(line)) << line;
    // Over the whole sweep the points above the wave's top, where the current passes the
    // found limiting current, all stand at log 1e-20: the numbers fit no wave, and say so.
    Choose("Graphics", "Semilog Plot", "Current-Potential Semilog Plot", [](QWidget& w) {
        Type(w, IDC_SL_FROM, "0");
        Type(w, IDC_SL_TO, "0.5");
        ClickOk(w);
    });
    ASSERT_EQ(d.m_bSemilogPlot, 1);
    EXPECT_FALSE(has("Cor = -0.99999"));
    for (const char* line : notWave) EXPECT_TRUE(has(line)) << line;
}

TEST_F(DataProcOnScreen, SmoothWithoutOverrideShowsTheResultOnlyUntilTheNextReplot)
{
    // A line with noise of 0.1 uA alternating from point to point.
    const auto y = [](int i) { return Line(SweepX(i)) + (i % 2 ? 1e-7 : -1e-7); };
    LoadCv(y);
    CRoDoc& d = Doc();
    const auto smooth = [&](bool override) {
        Choose("DataProc", "Smooth...", "Smoothing", [&](QWidget& w) {
            vnk::test::SetCheck(w, IDC_SMOOTH_OVERRIDE, override);
            ClickOk(w);
        });
    };
    smooth(false);
    const int first = d.m_nDataFirstPoint, last = d.m_nDataLastPoint;
    ASSERT_EQ(last - first, 2 * kSegment);
    const std::vector<float> once(d.m_pfDataY + first, d.m_pfDataY + last);
    // Shown smoothed: a 7-point least-squares smoothing leaves a line and takes most of the
    // noise away (a quarter of it in one pass), inside each segment.
    for (int i = 10; i < kSegment - 10; ++i)
        ASSERT_NEAR(once[size_t(i)], Line(SweepX(i)), 0.3e-7) << i;
    // The working data, title and history stay.
    for (int i = 0; i < 2 * kSegment; ++i) ASSERT_EQ(d.m_pfY[i], float(y(i)));
    EXPECT_EQ(d.m_strDataTitle, "made.bin");
    // Again: the same smoothing of the same working data, not a smoothing of the smoothed.
    smooth(false);
    for (int i = first; i < last; ++i) ASSERT_EQ(d.m_pfDataY[i], once[size_t(i - first)]) << i;
    // A replot shows the working data again.
    ASSERT_TRUE(m_session->ChooseMenu("Graphics", "Present Data Plot"));
    Settle(200);
    for (int i = d.m_nDataFirstPoint; i < d.m_nDataLastPoint; ++i)
        ASSERT_EQ(d.m_pfDataY[i], float(y(i))) << i;

    // With override the smoothing is the data.
    smooth(true);
    EXPECT_EQ(d.m_strDataTitle, "Smooth Unsaved");
    for (int i = 0; i < 2 * kSegment; ++i) ASSERT_EQ(d.m_pfY[i], once[size_t(i)]) << i;
}

TEST_F(DataProcOnScreen, DerivativeOverrideIsUncheckedByAClickOnTheBoxItsLabelOrAltO)
{
    // A line of 2 uA/V swept at 0.1 V/s: 0.2 uA/s up, -0.2 uA/s down.
    const auto y = [](int i) { return 2e-6 * SweepX(i); };
    LoadCv(y);
    CRoDoc& d = Doc();
    std::vector<bool> states;
    Choose("DataProc", "Derivatives...", "Derivative", [&](QWidget& w) {
        auto* box = Control<QCheckBox>(w, IDC_DERIV_OVERRIDE);
        ASSERT_NE(box, nullptr);
        states.push_back(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        states.push_back(box->isChecked());
        // On its label.
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect label = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, label.center());
        states.push_back(box->isChecked());
        QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, label.center());
        states.push_back(box->isChecked());
        // Its access key, typed with the keyboard's focus elsewhere in the dialog.
        auto* order = Control<QComboBox>(w, IDC_DERIV_ORDER);
        ASSERT_NE(order, nullptr);
        w.activateWindow();
        order->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == order; }, 30000))
            << "the dialog never had the keyboard";
        for (int k = 0; k < 2; ++k) {
            // The key presses the box down and lets it go a moment later, as a click does.
            QSignalSpy clicked(box, &QCheckBox::clicked);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::AltModifier);
            EXPECT_TRUE(clicked.count() > 0 || clicked.wait(30000)) << "Alt+O clicked nothing";
            states.push_back(box->isChecked());
        }
        ClickOk(w);
    });
    EXPECT_EQ(states, (std::vector<bool>{true, false, true, false, true, false}));
    EXPECT_EQ(d.m_bOverrideDerivative, 0);
    // Shown: the derivative against time; the working data and title stay.
    for (int i = 20; i < kSegment - 20; ++i) ASSERT_NEAR(d.m_pfDataY[i], 2e-7, 1e-10) << i;
    for (int i = kSegment + 20; i < 2 * kSegment - 20; ++i)
        ASSERT_NEAR(d.m_pfDataY[i], -2e-7, 1e-10) << i;
    for (int i = 0; i < 2 * kSegment; ++i) ASSERT_EQ(d.m_pfY[i], float(y(i)));
    EXPECT_EQ(d.m_strDataTitle, "made.bin");
}

TEST_F(DataProcOnScreen, SemilogWithAPeakShapeSearchedSaysSoAndDrawsNothing)
{
    // The first segment's peak with a diffusive shape chosen: the search finds a peak, which
    // has no foot and top of a wave to take a semilog plot between.
    LoadCv([](int i) { return i < kSegment ? Line(SweepX(i)) + Peak(SweepX(i)) : 1e-6; });
    CRoDoc& d = Doc();
    Choose("Graphics", "Peak Definition...", "Peak Definition", [](QWidget& w) {
        Click(w, IDC_PEAK_GAUSSIAN + 1); // "Diffusive"
        ClickOk(w);
    });
    const std::vector<float> shown(d.m_pfDataY + d.m_nDataFirstPoint,
                                   d.m_pfDataY + d.m_nDataLastPoint);
    m_session->Boxes().Clear();
    Choose("Graphics", "Semilog Plot", "Current-Potential Semilog Plot", [](QWidget& w) {
        Type(w, IDC_SL_FROM, "0");
        Type(w, IDC_SL_TO, "0.5");
        ClickOk(w);
    });
    ASSERT_EQ(m_session->Boxes().Texts().size(), 1u) << "no word of the peak shape";
    const std::string told = m_session->Boxes().Texts()[0];
    EXPECT_EQ(told.rfind("Sigmoidal wave is not found in the given potential window.", 0), 0u)
        << told;
    EXPECT_NE(told.find("Graphics > Peak Definition..., now \"Diffusive\""), std::string::npos)
        << told;
    EXPECT_EQ(d.m_bSemilogPlot, 0);
    EXPECT_EQ(d.m_fFoundPeakCurrent, 0.0f);
    ASSERT_EQ(d.m_nDataLastPoint - d.m_nDataFirstPoint, int(shown.size())) << "a plot was drawn";
    for (size_t i = 0; i < shown.size(); ++i)
        ASSERT_EQ(d.m_pfDataY[d.m_nDataFirstPoint + int(i)], shown[i]) << i;
}

TEST_F(DataProcOnScreen, SpectrumWithoutOverrideLeavesTheNextPlotsAsTheData)
{
    LoadCv([](int i) { return i < kSegment ? Line(SweepX(i)) + Peak(SweepX(i)) : 1e-6; });
    CRoDoc& d = Doc();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString saved = dir.path() + "/made.bin";
    {
        ModalScript script;
        script.Expect("save as", vnk::test::IsFileDialog, vnk::test::TypeFileName(saved));
        ASSERT_TRUE(m_session->ChooseMenu("File", "Save As..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    Choose("DataProc", "Fourier Spectrum...", "Fourier Spectrum", [](QWidget& w) {
        vnk::test::SetCheck(w, IDC_FT_OVERRIDE, false);
        ClickOk(w);
    });
    const auto has = [](const std::vector<std::string>& texts, const char* part) {
        for (const std::string& t : texts)
            if (t.find(part) != std::string::npos) return true;
        return false;
    };
    // The spectrum is shown as one.
    EXPECT_TRUE(has(vnk::test::DrawnTexts(*m_session), "FT Coefficient"));
    EXPECT_EQ(d.m_nDataPoints, 1024);

    // The next plot of the present data is the voltammogram again, with its own titles and
    // curve; so is the next one after that.
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(m_session->ChooseMenu("Graphics", "Present Data Plot"));
        Settle(200);
        const std::vector<std::string> texts = vnk::test::DrawnTexts(*m_session);
        EXPECT_FALSE(has(texts, "FT Coefficient")) << testing::PrintToString(texts);
        EXPECT_TRUE(has(texts, "Potential")) << testing::PrintToString(texts);
        EXPECT_FALSE(d.IsSpectrumData());
        ASSERT_EQ(d.m_nDataLastPoint - d.m_nDataFirstPoint, 2 * kSegment);
        for (int i = 0; i < 2 * kSegment; ++i) ASSERT_EQ(d.m_pfDataX[i], SweepX(i)) << i;
    }
    // A parallel plot beside the saved voltammogram: both cells are voltammograms.
    {
        ModalScript script;
        script.Expect("files", vnk::test::IsFileDialog, vnk::test::TypeFileName(saved));
        ASSERT_TRUE(m_session->ChooseMenu("Graphics", "New Parallel Plots..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    Settle(200);
    ASSERT_EQ(d.m_nPlotLayout, 2);
    const std::vector<std::string> texts = vnk::test::DrawnTexts(*m_session);
    EXPECT_FALSE(has(texts, "FT Coefficient")) << testing::PrintToString(texts);
    EXPECT_FALSE(d.IsSpectrumData());
}

// Data Point Modifying opens on a segment its own OK takes: the first, before any was chosen.
TEST_F(DataProcOnScreen, DataPointModifyingOpensOnTheFirstSegment)
{
    LoadCv([](int i) { return i < kSegment ? Line(SweepX(i)) + Peak(SweepX(i)) : 1e-6; });
    std::string shown;
    Choose("DataProc", "Data Point Modifying...", "Data Point Modifying", [&](QWidget& w) {
        shown = vnk::test::Text(w, IDC_MODIFY_SEGMENT);
        auto& dialog = static_cast<vnk::ui::CTableDialog&>(w);
        if (!dialog.OnOK()) static_cast<QDialog&>(w).reject(); // refused: said in a box
    });
    EXPECT_EQ(shown, "1");
    EXPECT_TRUE(m_session->Boxes().Texts().empty()) << m_session->Boxes().Texts().front();
    EXPECT_EQ(Doc().m_bPointModifyMode, 1);
}

TEST_F(DataProcOnScreen, DataPointModifyingDragMovesThePointUnderThePressAlone)
{
    LoadCv([](int i) { return i < kSegment ? Line(SweepX(i)) + Peak(SweepX(i)) : 1e-6; });
    CRoDoc& d = Doc();
    // The results beside the plot: the line starting "ip = " of the first segment.
    const auto ip = [&] {
        for (const std::string& t : vnk::test::DrawnTexts(*m_session))
            if (t.rfind("ip = ", 0) == 0) return std::atof(t.c_str() + 5);
        ADD_FAILURE() << "no ip";
        return 0.0;
    };
    const double ipBefore = ip();
    const int k = int(std::min_element(d.m_pfY, d.m_pfY + kSegment) - d.m_pfY); // the peak
    Choose("DataProc", "Data Point Modifying...", "Data Point Modifying", [](QWidget& w) {
        Type(w, IDC_MODIFY_SEGMENT, "1");
        vnk::test::SetCheck(w, IDC_MODIFY_OVERRIDE, true);
        ClickOk(w);
    });
    ASSERT_EQ(d.m_bPointModifyMode, 1);
    Settle(200);
    const std::vector<float> before(d.m_pfY, d.m_pfY + 2 * kSegment);
    // The peak's point dragged 8 pixels further from the axis, to within the plot's frame.
    const QPoint a = At(SweepX(k), d.m_pfDataY[k]);
    vnk::test::DragOnView(View(), a, a + QPoint(0, 8));
    Settle(200);
    std::vector<int> moved;
    for (int i = 0; i < 2 * kSegment; ++i)
        if (d.m_pfY[i] != before[size_t(i)]) moved.push_back(i);
    // One point alone: the peak's, or a neighbour's where the points lie closer together than
    // the pixels that show them (a point is 1 mV, a little over a pixel wide at this size).
    ASSERT_EQ(moved.size(), 1u) << testing::PrintToString(moved);
    ASSERT_LE(std::abs(moved[0] - k), 1) << "the point moved is not under the press";
    const int m = moved[0];
    for (int i = d.m_nDataFirstPoint; i < d.m_nDataLastPoint; ++i) {
        if (i == m) continue;
        ASSERT_EQ(d.m_pfDataY[i], before[size_t(i)]) << i;
    }
    // 8 pixels of the plot's height in current.
    const ViewGeometry& g = View().m_mouse.m_geom;
    const double perPixel = (g.yMax - g.yMin) / (View().PlotToDevice({g.left, g.bottom}).y() -
                                                 View().PlotToDevice({g.left, g.top}).y());
    const double delta = d.m_pfY[m] - before[size_t(m)];
    EXPECT_NEAR(delta, -8 * perPixel, 1.5 * perPixel);
    // The results of the edited data: the peak deeper by the point's move (from the moved
    // point's own height on the Gaussian when it is the peak's neighbour).
    ASSERT_TRUE(m_session->ChooseMenu("Graphics", "Present Data Plot"));
    Settle(200);
    const double ipMoved = ipBefore + delta + (Peak(SweepX(m)) - Peak(SweepX(k)));
    EXPECT_NEAR(ip(), ipMoved, 0.002 * std::fabs(ipBefore));
}

TEST_F(DataProcOnScreen, ExitCursorLockOfThePlotsMenuFreesTheCursor)
{
    LoadCv([](int i) { return Line(SweepX(i)); });
    Choose("Graphics", "Graph Options...", "Graph Options", [](QWidget& w) {
        Click(w, IDC_GO_LOCK); // "Lock"
        ClickOk(w);
    });
    ASSERT_EQ(g_bCursorLock, 1);
    // A right click beside the plot, left of the Y axis's zone.
    const ViewGeometry& g = View().m_mouse.m_geom;
    const QPoint beside = View().PlotToDevice({g.left - 1200, (g.top + g.bottom) / 2});
    ASSERT_GT(beside.x(), 0);
    QTest::mouseMove(&View(), beside);
    QContextMenuEvent click(QContextMenuEvent::Mouse, beside, View().mapToGlobal(beside));
    QApplication::sendEvent(&View(), &click);
    QWidget* menu = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (menu = vnk::test::ShownTopLevel("ContextMenu861")); }, 30000))
        << "no menu";
    auto* exit = menu->findChild<QAction*>(QString("ctx_%1").arg(33124));
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->text().toStdString(), "&Exit Cursor Lock (Graph Options)");
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                      static_cast<QMenu*>(menu)->actionGeometry(exit).center());
    Settle(200);
    EXPECT_EQ(vnk::test::ShownTopLevel("ContextMenu861"), nullptr);
    EXPECT_EQ(g_bCursorLock, 0);
    // The cursor over the plot is the cross of a free cursor again, and Graph Options shows
    // "Free".
    const QPoint inside = At(0.25f, float(Line(0.25)));
    for (int k = 0; k < 3; ++k) QTest::mouseMove(&View(), inside + QPoint(k, 0));
    Settle(100);
    EXPECT_EQ(View().cursor().shape(), Qt::CrossCursor);
    Choose("Graphics", "Graph Options...", "Graph Options", [](QWidget& w) {
        auto* free = Control<QAbstractButton>(w, IDC_GO_LOCK + 1);
        ASSERT_NE(free, nullptr);
        EXPECT_TRUE(free->isChecked());
        ClickOk(w);
    });
    EXPECT_EQ(g_bCursorLock, 0);
}
