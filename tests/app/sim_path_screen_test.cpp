// The simulation menu on the X server's screen, the way a person goes through it: Sim >
// Mechanism... takes a typed mechanism, Sim > CV Simulate draws the simulated CV in the view,
// Sim > CV Fitting fits the mechanism back to that curve from starts well off it, and the
// picture it leaves shows both curves inside the plot box with the fit's texts clear of the
// axis labels.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/RecordingSurface.h"
#include "platform/Ticks.h"
#include "platform/ui/CTableDialog.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using vnk::test::Control;
using vnk::test::CvSettings;
using vnk::test::DifferingPixels;
using vnk::test::GrabFromScreen;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::ModalScript;

// A recording that also keeps where each line and text landed on the device: the view draws
// the plot and its side texts through different mappings.
struct DeviceRect {
    double left, top, right, bottom; // device pixels, y down
    bool Overlaps(const DeviceRect& o) const
    {
        // Rectangles that only touch (to a pixel) leave both texts readable.
        const double e = 1.5;
        return left + e < o.right && o.left + e < right && top + e < o.bottom && o.top + e < bottom;
    }
};

class DeviceRecorder : public vnk::RecordingSurface {
public:
    using RecordingSurface::RecordingSurface;
    struct Segment {
        vnk::POINT from, to; // logical units of the mapping they were drawn in
        vnk::COLORREF color;
    };
    struct Text {
        std::string text;
        DeviceRect rc;
        vnk::COLORREF color;
    };
    std::vector<Segment> segments;
    std::vector<Text> texts;

    void TextOut(int x, int y, const std::string& text) override
    {
        RecordingSurface::TextOut(x, y, text);
        const vnk::SIZE e = GetTextExtent(text);
        const double w = e.cx * std::fabs(ScaleX()), h = e.cy * std::fabs(ScaleY());
        double left = DeviceX(x), top = DeviceY(y);
        const unsigned a = GetTextAlign();
        if ((a & vnk::TA_CENTER) == vnk::TA_CENTER) left -= w / 2;
        else if (a & vnk::TA_RIGHT) left -= w;
        if (a & vnk::TA_BOTTOM) top -= h;
        texts.push_back({text, {left, top, left + w, top + h}, GetTextColor()});
    }

protected:
    void DrawLine(vnk::POINT from, vnk::POINT to) override
    {
        RecordingSurface::DrawLine(from, to);
        segments.push_back({from, to, CurrentPen().color});
    }
};

constexpr vnk::COLORREF kMeasuredPen = vnk::RGB(255, 0, 0);
constexpr vnk::COLORREF kFittedPen = vnk::RGB(0, 63, 63);

bool IsNumber(const std::string& t)
{
    if (t.empty()) return false;
    char* end = nullptr;
    std::strtod(t.c_str(), &end);
    return end && *end == '\0';
}

} // namespace

class SimPathOnScreen : public vnk::test::ScreenTest {};

TEST_F(SimPathOnScreen, MechanismSimulateAndFitThroughTheSimMenu)
{
    GuiSession s({"--redox"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    CvSettings cv;
    cv.initE = cv.highE = "0.4";
    cv.lowE = "-0.4";
    cv.polarity = 0;
    ASSERT_EQ(s.ChooseCv(cv), "");
    CRoDoc& d = s.Doc();
    ASSERT_EQ(d.m_nTechnique, TECH_CV);
    QWidget& view = *s.DocumentWindow()->View();
    // The ink to compare with is what the view shows once its first paint has reached the
    // screen: before that (a loaded machine takes its time) the window's area holds no
    // picture yet and counts as inked all over.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QImage onScreen = GrabFromScreen(view);
    QElapsedTimer painted;
    painted.start();
    while (DifferingPixels(onScreen, view.grab().toImage().convertToFormat(QImage::Format_RGB32)) >
               view.width() * view.height() / 100 &&
           painted.elapsed() < 30000) {
        vnk::test::Settle(20);
        onScreen = GrabFromScreen(view);
    }
    const int inkBefore = InkedPixels(onScreen);

    d.m_fSimCapacitance = 0.0f; // a curve without charging current, as the fit below holds it
    ModalScript script;
    // The species and rate values the Conc and Kinetics dialogs would hold (their own tests
    // type them): 1 mM of A, D 1e-5 cm2/s, a fast electron transfer. The mechanism is typed.
    d.m_afSpeciesConc[1] = 1e-3f;
    d.m_afSpeciesDiff[1] = d.m_afSpeciesDiff[2] = 1e-5f;
    d.m_afReactionK1[1] = 1.0f;
    d.m_afReactionK2[1] = 0.05f;
    d.m_afReactionAlpha[1] = 0.5f;
    script.Expect("mechanism", ModalScript::TitleIs("Digital Simulation"), [](QWidget& w) {
        Control<QPlainTextEdit>(w, 349)->setPlainText("A + e = B");
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    ASSERT_TRUE(vnk::test::ChooseSimAndWait(s, "Mechanism...", 30000));
    EXPECT_TRUE(script.Done()) << script.Report();
    ASSERT_EQ(d.m_nReactions, 1);
    const float eo = d.m_afReactionK2[1];

    ASSERT_TRUE(vnk::test::ChooseSimAndWait(s, "CV Simulate", 60000));
    ASSERT_EQ(d.m_strDataTitle, "Sim Unsaved");
    ASSERT_GT(d.m_nPoints, 1000);
    // A reduction peak on the way down (of either sign, as the current polarity setting has
    // it): the Randles-Sevcik current of 1 mM, within 2 %.
    float peak = 0;
    for (int k = 0; k < d.m_nPoints / 2; ++k) peak = std::max(peak, std::fabs(d.m_pfY[k]));
    const double ip = 0.4463 * 96485.3 * d.m_fSimArea * 1e-6 *
                      std::sqrt(96485.3 / (8.31451 * 298.15) * d.m_fScanRate * 1e-5);
    EXPECT_NEAR(peak / ip, 1.0, 0.02);
    // The voltammogram reaches the screen once the view has been repainted from its image.
    int ink = 0;
    QElapsedTimer shown;
    shown.start();
    do {
        QApplication::processEvents();
        vnk::Sleep(20);
        ink = InkedPixels(GrabFromScreen(view));
    } while (ink <= inkBefore + 500 && shown.elapsed() < 30000);
    EXPECT_GT(ink, inkBefore + 500) << "no voltammogram on screen within 30 s";

    // The fit starts 35 % off ko and Eo and 17.5 % off alpha, to an error of 1e-6;
    // the charging current is held at none. It runs a real search.
    const float ko = d.m_afReactionK1[1], alpha = d.m_afReactionAlpha[1];
    ASSERT_NEAR(eo, 0.05, 1e-6);
    // Constants that fit the curve already would end the fit at once: the document holds
    // other ones, as after a change in the Kinetics dialog.
    d.m_afReactionK1[1] = ko * 3;
    d.m_afReactionK2[1] = eo + 0.03f;
    script.Expect("confirm", ModalScript::TitleIs("Digital Simulation"),
                  [](QWidget& w) { static_cast<vnk::ui::CTableDialog&>(w).OnOK(); });
    script.Expect("parameters", ModalScript::TitleIs("CV Fitting Parameter"), [&](QWidget& w) {
        Control<QLineEdit>(w, 349)->setText(QString::number(ko * 1.35));
        Control<QLineEdit>(w, 387)->setText(QString::number(eo * 0.65));
        Control<QLineEdit>(w, 388)->setText(QString::number(alpha * 1.175));
        Control<QLineEdit>(w, 1463)->setText("1e-6");
        Control<QLineEdit>(w, 352)->setText("0");
        Control<QCheckBox>(w, 1593)->setChecked(true);
        static_cast<vnk::ui::CTableDialog&>(w).OnOK();
    });
    ASSERT_TRUE(vnk::test::ChooseSimAndWait(s, "CV Fitting", 240000));
    EXPECT_TRUE(script.Done()) << script.Report();
    ASSERT_EQ(d.m_bHasFitCurve, 1);
    EXPECT_GT(d.m_cvFitter.m_nSimulations, 50) << "the search ran";
    EXPECT_NEAR(d.m_afFitKoKf[1] / ko, 1.0, 0.05);
    EXPECT_NEAR(d.m_afFitEoKb[1], eo, 0.0005);
    EXPECT_NEAR(d.m_afFitAlpha[1], alpha, 0.02);
    EXPECT_LT(d.m_dFitError, 1e-5);
    // The simulated couple is a reversible one (ko / sqrt(D f v) about 50): the fit says that
    // a larger ko and another alpha give the same curve, and nothing else.
    std::string said;
    for (const std::string& t : s.Boxes().Texts()) said += "\n  " + t;
    ASSERT_EQ(s.Boxes().Texts().size(), 1u) << said;
    const std::string report = s.Boxes().Texts()[0];
    EXPECT_EQ(report.rfind("The data do not determine these constants:", 0), 0u) << said;
    EXPECT_NE(report.find("\nko of line 1 = "), std::string::npos) << said;
    EXPECT_NE(report.find("\nalpha of line 1 = "), std::string::npos) << said;
    EXPECT_EQ(report.find("Eo of line 1"), std::string::npos) << said;

    // The picture after the fit, as the view paints it: the measured and the fitted curve lie
    // inside the plot box, the current axis spans both sweeps, and each curve joins only
    // neighbouring points.
    auto& plot = dynamic_cast<CRoView&>(view);
    DeviceRecorder dc(view.width(), view.height());
    plot.OnDraw(&dc);
    const ViewGeometry box = plot.PlotGeometry();
    const auto [yLo, yHi] = std::minmax_element(d.m_pfY, d.m_pfY + 2 * d.m_nPoints);
    EXPECT_LE(std::min(box.yMin, box.yMax), *yLo) << "the current axis holds both curves";
    EXPECT_GE(std::max(box.yMin, box.yMax), *yHi) << "the current axis holds both curves";
    // The first fault among the curves' segments, or "" (and the number of fitted ones).
    auto curveFault = [&box](const DeviceRecorder& rec, int& fitted) -> std::string {
        const int slack = 30; // logical units: the pen's width
        auto in = [&](vnk::POINT p) {
            return p.x >= box.left - slack && p.x <= box.right + slack &&
                   p.y >= box.bottom - slack && p.y <= box.top + slack;
        };
        // Neighbouring points of a 1 mV step lie a few thousandths of the box apart; a
        // segment across a twentieth of it joins points that are not neighbours.
        const int longest = (box.right - box.left) / 20;
        fitted = 0;
        for (const auto& seg : rec.segments) {
            if (seg.color != kMeasuredPen && seg.color != kFittedPen) continue;
            if (seg.color == kFittedPen) ++fitted;
            const std::string what = std::string(seg.color == kFittedPen ? "fitted" : "measured") +
                                     " segment (" + std::to_string(seg.from.x) + "," +
                                     std::to_string(seg.from.y) + ")-(" + std::to_string(seg.to.x) +
                                     "," + std::to_string(seg.to.y) + ")";
            if (!in(seg.from) || !in(seg.to)) return what + " outside the plot box";
            if (std::abs(seg.to.x - seg.from.x) > longest)
                return what + " joins points that are not neighbours";
        }
        return "";
    };
    int fitted = 0;
    EXPECT_EQ(curveFault(dc, fitted), "");
    EXPECT_GT(fitted, d.m_nPoints / 2) << "the fitted curve is drawn";

    // What the fit drew while it ran, drawn again from its last state through the mapping the
    // view gave it: both curves inside the box there too.
    DeviceRecorder live(view.width(), view.height());
    d.m_cvFitter.DrawFitCurves(&live);
    EXPECT_EQ(curveFault(live, fitted), "") << "during the fit";
    EXPECT_GT(fitted, d.m_nPoints / 2) << "during the fit";

    // The fit's texts stay clear of the axis labels; the fitted constants are shown.
    std::vector<DeviceRecorder::Text> labels, fitTexts;
    bool constantsShown = false;
    for (const auto& t : dc.texts) {
        const bool constant = t.text.rfind("Ko1 = ", 0) == 0 || t.text.rfind("ko=", 0) == 0;
        constantsShown |= constant;
        if (IsNumber(t.text)) labels.push_back(t);
        else if (constant || t.text.rfind("Eo1 = ", 0) == 0 || t.text.rfind("Alpha1 = ", 0) == 0 ||
                 t.text.rfind("FitError=", 0) == 0 || t.text.rfind("Time =", 0) == 0)
            fitTexts.push_back(t);
    }
    ASSERT_GT(labels.size(), 8u);
    EXPECT_TRUE(constantsShown);
    for (const auto& f : fitTexts)
        for (const auto& l : labels)
            EXPECT_FALSE(f.rc.Overlaps(l.rc))
                << "\"" << f.text << "\" overlaps the label " << l.text;

    // With the first sweep alone on show, the fitted curve follows it and nothing else.
    d.m_nSegmentFrom = d.m_nSegmentTo = 1;
    d.PreparePlotData();
    DeviceRecorder first(view.width(), view.height());
    plot.OnDraw(&first);
    EXPECT_EQ(curveFault(first, fitted), "") << "the first sweep alone";
    EXPECT_GT(fitted, d.m_nPoints / 4) << "the first sweep alone";
}
