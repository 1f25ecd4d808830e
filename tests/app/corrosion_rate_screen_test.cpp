// Analysis > Special Analysis... on the X server's screen, its dialog filled with the keys: a
// Tafel plot of vnk-instrument's couple run through the menus, whose current changes sign,
// gives the corrosion values worked by hand below from the recorded points; a CV of the couple
// started at rest, whose first segment holds no wave, gives the dialog's message and no result.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "analysis/ui/CorrosionRateDlg.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/RecordingSurface.h"
#include "platform/ui/CTableDialog.h"
#include "view/ui/CRoView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::Settle;

// A field cleared and typed into key by key, as a person does.
void TypeKeys(QWidget& w, int id, const char* text)
{
    QLineEdit* edit = Control<QLineEdit>(w, id);
    ASSERT_NE(edit, nullptr) << id;
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, QString::fromLatin1(text));
}
void Press(QWidget& w, int id)
{
    auto* b = Control<QPushButton>(w, id);
    ASSERT_NE(b, nullptr) << id;
    QTest::mouseClick(b, Qt::LeftButton);
}
std::string Shown(QWidget& w, int id) { return Control<QLineEdit>(w, id)->text().toStdString(); }
double Number(QWidget& w, int id) { return std::atof(Shown(w, id).c_str()); }

// Least squares of y against x over the points that `take` picks; slope and intercept.
struct Line {
    double slope = 0, intercept = 0;
    int n = 0;
};
Line Fit(const std::vector<double>& x, const std::vector<double>& y,
         const std::function<bool(double)>& take)
{
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    Line l;
    for (size_t i = 0; i < x.size(); ++i) {
        if (!take(x[i])) continue;
        ++l.n;
        sx += x[i], sy += y[i], sxx += x[i] * x[i], sxy += x[i] * y[i];
    }
    const double d = l.n * sxx - sx * sx;
    l.slope = (l.n * sxy - sx * sy) / d;
    l.intercept = (sy - l.slope * sx) / l.n;
    return l;
}

class CorrosionRateOnScreen : public vnk::test::SessionScreenTest {
protected:
    // Setup > Technique... "TAFEL", its parameters typed, one segment at 10 mV/s, and a run.
    void RunTafel(const char* initE, const char* finalE, const char* quietTime)
    {
        GuiSession& s = *m_session;
        ASSERT_TRUE(s.ChooseTechnique("TAFEL - "));
        ModalScript script;
        script.Expect("tafel", ModalScript::TitleIs("Tafel Plot Parameters"), [&](QWidget& w) {
            TypeKeys(w, 134, initE);
            TypeKeys(w, 135, finalE);
            TypeKeys(w, 137, "0.01");
            TypeKeys(w, 128, "1");
            TypeKeys(w, 139, quietTime);
            TypeKeys(w, 278, "0");
            Control<QComboBox>(w, 321)->setCurrentIndex(4); // 1e-5 A/V
            Press(w, 1);
        });
        ASSERT_TRUE(s.ChooseMenu("Setup", "Parameters..."));
        ASSERT_TRUE(script.Done()) << script.Report();
        ASSERT_TRUE(s.RunExperiment({}, 60000));
        ASSERT_EQ(s.Doc().m_nDataTechnique, TECH_TAFEL);
    }
    // Special Analysis with its dialog worked by `act`.
    void Analyse(const std::function<void(QWidget&)>& act)
    {
        ModalScript script;
        script.Expect("corrosion", ModalScript::TitleIs("Corrosion Rate Calculation"),
                      [&](QWidget& w) {
                          w.activateWindow();
                          act(w);
                      });
        ASSERT_TRUE(m_session->ChooseMenu("Analysis", "Special Analysis..."));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
};

TEST_F(CorrosionRateOnScreen, ATafelPlotOfTheCoupleGivesTheValuesWorkedByHand)
{
    // From 0.5 V down to -0.1 V after 2 s at 0.5 V: the oxidation's current, then the
    // reduction of its product.
    ASSERT_NO_FATAL_FAILURE(StartSession({"--redox", "--speed", "20"}));
    GuiSession& s = *m_session;
    ASSERT_NO_FATAL_FAILURE(RunTafel("0.5", "-0.1", "2"));
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nDataTechnique, TECH_TAFEL);
    ASSERT_GE(doc.m_nPoints, 499);

    // By hand from the recorded points: the segment is |Final E - Init E| / interval points.
    const int L = int(std::fabs(double(doc.m_fFinalE) - doc.m_fInitE) /
                      std::fabs(double(doc.m_fSampleInterval)));
    std::vector<double> x, y, logi;
    for (int i = 0; i < std::min(L, int(doc.m_nPoints)); ++i) {
        x.push_back(doc.m_pfX[i]);
        y.push_back(doc.m_pfY[i]);
        logi.push_back(std::log10(std::max(1e-15, std::fabs(double(doc.m_pfY[i])))));
    }
    size_t smallest = 0;
    for (size_t i = 1; i < y.size(); ++i)
        if (std::fabs(y[i]) < std::fabs(y[smallest])) smallest = i;
    const double eq = std::round(x[smallest] * 1000) / 1000;
    // The current changes sign where the reduction of what the quiet time oxidised takes
    // over, a little above E0 = 0.2 V.
    ASSERT_GT(eq, 0.15);
    ASSERT_LT(eq, 0.3);
    // The points whose potential lies in a range, ends included; the Tafel ranges' ends are
    // whole millivolts.
    const auto within = [](double lo, double hi) {
        return [lo, hi](double e) { return e >= lo && e <= hi; };
    };
    const auto mv = [](double e) { return std::round(e * 1000) / 1000; };
    const Line cathodic = Fit(x, logi, within(mv(eq - 0.12), mv(eq - 0.06)));
    const Line anodic = Fit(x, logi, within(mv(eq + 0.06), mv(eq + 0.12)));
    const Line rp = Fit(x, y, within(eq - 0.01, eq + 0.01));
    ASSERT_GE(rp.n, 15);
    const double s0 = std::fabs(rp.slope), ba = 1 / std::fabs(anodic.slope),
                 bc = 1 / std::fabs(cathodic.slope);
    const double icorr = ba * bc / (2.3 * (ba + bc)) * s0;
    const double area = 0.0707, weight = 55.85, electrons = 2, density = 7.87;
    const double v = icorr / area * weight / (electrons * 96484 * density);
    const double milYear = v * 60 * 60 * 24 * 365 / 2.54 * 1000, angsMin = v * 60 * 1e8,
                 gramHour = icorr * 3600 / 96484 / electrons * weight;

    std::string eqShown, cathStart, cathEnd, anStart, anEnd;
    double shown[9] = {};
    ASSERT_NO_FATAL_FAILURE(Analyse([&](QWidget& w) {
        eqShown = Shown(w, IDC_CR_EQ);
        cathStart = Shown(w, IDC_CR_CATH_START), cathEnd = Shown(w, IDC_CR_CATH_END);
        anStart = Shown(w, IDC_CR_AN_START), anEnd = Shown(w, IDC_CR_AN_END);
        TypeKeys(w, IDC_CR_AREA, "0.0707");
        TypeKeys(w, IDC_CR_WEIGHT, "55.85");
        TypeKeys(w, IDC_CR_ELECTRONS, "2");
        TypeKeys(w, IDC_CR_DENSITY, "7.87");
        Press(w, IDC_CR_CALCULATE);
        for (int i = 0; i < 9; ++i) shown[i] = Number(w, IDC_CR_RESULT + i);
        Press(w, 1);
    }));
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    EXPECT_NEAR(std::atof(eqShown.c_str()), eq, 1e-9) << eqShown;
    EXPECT_NEAR(std::atof(cathStart.c_str()), mv(eq - 0.12), 1e-9) << cathStart;
    EXPECT_NEAR(std::atof(cathEnd.c_str()), mv(eq - 0.06), 1e-9) << cathEnd;
    EXPECT_NEAR(std::atof(anStart.c_str()), mv(eq + 0.06), 1e-9) << anStart;
    EXPECT_NEAR(std::atof(anEnd.c_str()), mv(eq + 0.12), 1e-9) << anEnd;

    const struct {
        const char* name;
        double value, expected, tolerance; // relative
    } results[] = {
        {"cathodic Tafel slope", shown[0], std::fabs(cathodic.slope), 0.002},
        {"anodic Tafel slope", shown[1], std::fabs(anodic.slope), 0.002},
        {"cathodic intercept", shown[2], cathodic.slope * eq + cathodic.intercept, 0.002},
        {"anodic intercept", shown[3], anodic.slope * eq + anodic.intercept, 0.002},
        {"polarization resistance", shown[4], 1 / s0, 0.002},
        {"corrosion current", shown[5], icorr, 0.003},
        {"mil/year", shown[6], milYear, 0.003},
        {"angstrom/min", shown[7], angsMin, 0.003},
        {"gram/hour", shown[8], gramHour, 0.003},
    };
    for (const auto& r : results) {
        SCOPED_TRACE(r.name);
        EXPECT_NE(r.expected, 0);
        EXPECT_NEAR(r.value, r.expected, r.tolerance * std::fabs(r.expected));
    }

    // On OK the document holds what the dialog showed, and the results beside the plot say it.
    EXPECT_EQ(doc.m_bTafelResults, 1);
    EXPECT_NEAR(doc.m_fCorrosionCurrent, shown[5], 1e-3 * shown[5]);
    EXPECT_NEAR(doc.m_fPolarizationR, shown[4], 0.06);
    Settle(300);
    auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
    ASSERT_NE(view, nullptr);
    vnk::RecordingSurface dc(view->width(), view->height());
    view->OnDraw(&dc);
    bool listed = false;
    for (const std::string& t : dc.Texts())
        if (t.rfind("Corr i (A)=", 0) == 0)
            listed = std::fabs(std::atof(t.c_str() + 11) - shown[5]) <= 1e-3 * shown[5];
    EXPECT_TRUE(listed) << testing::PrintToString(dc.Texts());
}

// A Tafel plot from 0.05 to 0.35 V: on the couple's reduced form alone every current is
// anodic, and the result from the anodic line alone says so; with both forms in equal parts
// (--ratio 1) the current changes sign at E0 and both branches give the result, with no word.
TEST_F(CorrosionRateOnScreen, AResultFromOneBranchSaysWhatTheDataLacked)
{
    struct Case {
        std::vector<std::string> couple;
        bool bothBranches;
    };
    // The reduced form alone: a solution without the trace of O a rest 0.15 V below E0 holds.
    const Case cases[] = {{{"--redox", "--ratio", "1e-12", "--k0", "1e-4"}, false},
                          {{"--redox", "--ratio", "1", "--k0", "1e-4"}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bothBranches ? "both forms" : "the reduced form");
        std::vector<std::string> args = c.couple;
        args.insert(args.end(), {"--speed", "20"});
        ASSERT_NO_FATAL_FAILURE(StartSession(args));
        GuiSession& s = *m_session;
        ASSERT_NO_FATAL_FAILURE(RunTafel("0.05", "0.35", "0"));
        const CRoDoc& doc = s.Doc();
        bool negative = false, positive = false;
        ASSERT_GE(doc.m_nPoints, 299);
        for (int i = 0; i < doc.m_nPoints; ++i) // the recorded currents, cathodic positive
            (doc.m_pfY[i] < 0 ? negative : positive) |= doc.m_pfY[i] != 0;
        EXPECT_EQ(positive, c.bothBranches) << "cathodic currents below E0";
        EXPECT_TRUE(negative) << "anodic currents above E0";
        s.Boxes().Clear();
        double eq = 0;
        std::string cathodicBefore, cathodicAfter;
        ASSERT_NO_FATAL_FAILURE(Analyse([&](QWidget& w) {
            eq = Number(w, IDC_CR_EQ);
            cathodicBefore = Shown(w, IDC_CR_CATH_START) + " to " + Shown(w, IDC_CR_CATH_END);
            Press(w, IDC_CR_CALCULATE);
            cathodicAfter = Shown(w, IDC_CR_CATH_START) + " to " + Shown(w, IDC_CR_CATH_END);
            Press(w, 1); // OK: the note is not said again
        }));
        // A range that was not used keeps what it held.
        EXPECT_EQ(cathodicAfter, cathodicBefore);
        const std::vector<std::string> told = s.Boxes().Texts();
        if (c.bothBranches) {
            // Equal parts rest at E0; the sweep has taken some of the oxidised form from the
            // surface by then, so the current changes sign a little below it.
            EXPECT_NEAR(eq, 0.19, 0.02) << "the zero-current potential of equal parts";
            EXPECT_TRUE(told.empty()) << testing::PrintToString(told);
        } else {
            EXPECT_NEAR(eq, 0.05, 0.002) << "the smallest current lies at the sweep's start";
            ASSERT_EQ(told.size(), 1u) << testing::PrintToString(told);
            EXPECT_NE(told[0].find("from the anodic Tafel line alone"), std::string::npos)
                << told[0];
            EXPECT_NE(told[0].find("no cathodic branch"), std::string::npos) << told[0];
            EXPECT_NE(told[0].find("potential at zero current is not in the data"),
                      std::string::npos)
                << told[0];
        }
        m_session.reset();
    }
}

// On a curve with both branches, a cathodic range the calculation cannot use leaves the
// result to the anodic line, and the note names the range and why, once: Calculate says it,
// OK closes without saying it again. The side text then lists what that last Calculate used,
// the anodic line alone, whatever a Calculate with both lines before it gave.
TEST_F(CorrosionRateOnScreen, AnUnusedRangeIsNamedWithItsReasonOnce)
{
    ASSERT_NO_FATAL_FAILURE(
        StartSession({"--redox", "--ratio", "1", "--k0", "1e-4", "--speed", "20"}));
    GuiSession& s = *m_session;
    ASSERT_NO_FATAL_FAILURE(RunTafel("0.05", "0.35", "0"));
    const struct {
        const char* name;
        double start, end; // from the equilibrium potential
        const char* reason;
    } cases[] = {
        {"5 mV wide", -0.1, -0.095, "is narrower than 10 mV"},
        {"above the equilibrium potential", 0.02, 0.04,
         "does not lie between the data's lowest potential and the equilibrium potential"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s.Boxes().Clear();
        double eq = 0;
        std::string start, end;
        bool closed = false;
        ASSERT_NO_FATAL_FAILURE(Analyse([&](QWidget& w) {
            eq = Number(w, IDC_CR_EQ);
            if (&c == cases) { // first the proposed ranges: both lines
                Press(w, IDC_CR_CALCULATE);
                EXPECT_NE(Shown(w, IDC_CR_RESULT + 0), "");
            }
            char a[32], b[32];
            std::snprintf(a, sizeof a, "%.3f", eq + c.start);
            std::snprintf(b, sizeof b, "%.3f", eq + c.end);
            start = a, end = b;
            TypeKeys(w, IDC_CR_CATH_START, a);
            TypeKeys(w, IDC_CR_CATH_END, b);
            Press(w, IDC_CR_CALCULATE);
            Press(w, 1);
            closed = !w.isVisible();
            if (!closed) static_cast<QDialog&>(w).reject();
        }));
        EXPECT_TRUE(closed);
        const std::vector<std::string> told = s.Boxes().Texts();
        ASSERT_EQ(told.size(), 1u) << testing::PrintToString(told);
        EXPECT_NE(told[0].find("from the anodic Tafel line alone"), std::string::npos) << told[0];
        EXPECT_NE(told[0].find("the cathodic range, " + start + " to " + end + " V, " + c.reason),
                  std::string::npos)
            << told[0];
        EXPECT_EQ(told[0].find("no cathodic branch"), std::string::npos) << told[0];
        Settle(300);
        auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
        ASSERT_NE(view, nullptr);
        vnk::RecordingSurface dc(view->width(), view->height());
        view->OnDraw(&dc);
        const std::vector<std::string> side = dc.Texts();
        const auto listed = [&](const char* head) {
            return std::any_of(side.begin(), side.end(),
                               [&](const std::string& t) { return t.rfind(head, 0) == 0; });
        };
        EXPECT_TRUE(listed("Ano Slp (1/V)=")) << testing::PrintToString(side);
        EXPECT_TRUE(listed("Ano Int (log i)=")) << testing::PrintToString(side);
        EXPECT_FALSE(listed("Cat Slp (1/V)=")) << testing::PrintToString(side);
        EXPECT_FALSE(listed("Cat Int (log i)=")) << testing::PrintToString(side);
        EXPECT_EQ(s.Doc().m_fCathodicTafelSlope, 0);
        EXPECT_EQ(s.Doc().m_fCathodicIntercept, 0);
    }
}

TEST_F(CorrosionRateOnScreen, ATafelPlotAtRestGivesTheMessageAndNoResult)
{
    // R alone (no trace of O to reduce): the couple draws nothing from -0.4 to 0 V.
    ASSERT_NO_FATAL_FAILURE(
        StartSession({"--redox", "--ratio", "1e-12", "--conc", "2.5e-7", "--speed", "20"}));
    GuiSession& s = *m_session;
    ASSERT_NO_FATAL_FAILURE(RunTafel("-0.4", "0", "0"));
    CRoDoc& doc = s.Doc();
    s.Boxes().Clear();
    std::vector<std::string> results;
    bool stayed = false;
    ASSERT_NO_FATAL_FAILURE(Analyse([&](QWidget& w) {
        Press(w, IDC_CR_CALCULATE);
        for (int i = 0; i < 6; ++i) results.push_back(Shown(w, IDC_CR_RESULT + i));
        Press(w, 1); // OK calculates again: the dialog stays
        stayed = w.isVisible();
        static_cast<QDialog&>(w).reject();
    }));
    EXPECT_TRUE(stayed);
    ASSERT_EQ(s.Boxes().Texts().size(), 2u) << testing::PrintToString(s.Boxes().Texts());
    const std::string told = s.Boxes().Texts()[0];
    EXPECT_EQ(told.rfind("No Tafel slope: the logarithm of the current does not change", 0), 0u)
        << told;
    EXPECT_EQ(s.Boxes().Texts()[1], told);
    EXPECT_NE(told.find("Looked at data segment 1"), std::string::npos) << told;
    EXPECT_NE(told.find("choose another under \"Data Segment:\""), std::string::npos) << told;
    for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], "") << i;
    EXPECT_EQ(doc.m_bTafelResults, 0);
    EXPECT_EQ(doc.m_fCorrosionCurrent, 0);
    EXPECT_EQ(doc.m_fPolarizationR, 0);
}

} // namespace
