// Graphics > Semilog Plot of a linear sweep of vnk-instrument's couple, run through the menus
// on the X server's screen. The oxidation of the couple's reduced form (E0 0.2 V, one
// electron, reversible, 25 C) rises as a wave; a Nernst wave's plot of log((id - i) / i)
// against E has a slope of RT/(F ln 10) = 59.2 mV per decade, but a sweep's current is no
// Nernst wave: its foot, read against the wave height the search finds, lies on the slope the
// exact current of the sweep gives (worked here from the exact solution of the reversible
// couple), some 55 mV per decade. The sweep falls back past its peak: that is its top, so the
// wave is found with the sigmoidal shape chosen; a peak shape gets the message that names the
// shape to choose, and a window that leaves out the wave's middle one that says where it is.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "analysis/ui/PlotDialogs.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/PeakDefinitionDlg.h"
#include "support/EmulatedCouple.h"

#include <QComboBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

using vnk::test::Click;
using vnk::test::ClickOk;
using vnk::test::Control;
using vnk::test::ModalScript;
using vnk::test::Settle;
using vnk::test::Type;

class LsvSemilog : public vnk::test::SessionScreenTest {
protected:
    void SetUp() override
    {
        SessionScreenTest::SetUp();
        if (IsSkipped()) return;
        StartSession({"--redox", "--conc", "2.5e-7", "--speed", "20"});
    }
    void Choose(const char* menu, const char* item, const char* title,
                const std::function<void(QWidget&)>& act)
    {
        ModalScript script;
        script.Expect(title, ModalScript::TitleIs(title), act);
        ASSERT_TRUE(m_session->ChooseMenu(menu, item)) << item;
        EXPECT_TRUE(script.Done()) << script.Report();
        Settle(200);
    }
    void Shape(int shape)
    {
        Choose("Graphics", "Peak Definition...", "Peak Definition", [shape](QWidget& w) {
            Click(w, IDC_PEAK_GAUSSIAN + shape);
            ClickOk(w);
        });
    }
    void Semilog(const char* from, const char* to)
    {
        Choose("Graphics", "Semilog Plot", "Current-Potential Semilog Plot", [&](QWidget& w) {
            Type(w, IDC_SL_FROM, from);
            Type(w, IDC_SL_TO, to);
            ClickOk(w);
        });
    }
};

TEST_F(LsvSemilog, TheSweepsWaveGivesTheNernstSlope)
{
    vnk::test::GuiSession& s = *m_session;
    ASSERT_EQ(s.ChooseTechniqueWith("LSV - ",
                                    [](QWidget& w) {
                                        Type(w, 134, "0");     // Init E
                                        Type(w, 135, "0.5");   // Final E
                                        Type(w, 137, "0.1");   // Scan Rate
                                        Type(w, 138, "0.001"); // Sample Interval
                                        Type(w, 139, "0");     // Quiet Time
                                        Control<QComboBox>(w, 321)->setCurrentIndex(4);
                                    }),
              "");
    ASSERT_TRUE(s.RunExperiment({}, 120000));
    CRoDoc& d = s.Doc();
    ASSERT_EQ(d.m_nDataTechnique, TECH_LSV);
    ASSERT_GT(d.m_nPoints, 400);

    // A peak shape: the message names the shape to choose.
    Shape(1); // "Diffusive"
    s.Boxes().Clear();
    Semilog("0.1", "0.3");
    ASSERT_EQ(s.Boxes().Texts().size(), 1u);
    EXPECT_NE(s.Boxes().Texts()[0].find("now \"Diffusive\""), std::string::npos)
        << s.Boxes().Texts()[0];
    EXPECT_EQ(d.m_bSemilogPlot, 0);

    Shape(2); // "Sigmoidal"
    s.Boxes().Clear();
    Semilog("0.1", "0.3");
    ASSERT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts()[0];
    ASSERT_EQ(d.m_bSemilogPlot, 1);
    EXPECT_GT(d.m_fFoundPeakPotential, 0.1f);
    EXPECT_LT(d.m_fFoundPeakPotential, 0.2f) << "the wave's middle lies below E0 and the peak";
    // The straight line of the foot of the wave, 120 to 170 mV, well below the peak: its
    // slope worked here by least squares over the plotted points, and the same over the exact
    // current of the sweep at those potentials (the mean over each 1 mV sample of the ramp from
    // 0 V at 0.1 V/s, the couple resting before it), read against the same wave height.
    const double id = d.m_fFoundPeakCurrent, rate = 0.1;
    couple::Superposition exact(2.5e-7);
    for (int k = 0; k <= 1800; ++k) exact.StepTo(k * 1e-4 / rate, k * 1e-4); // 0.1 mV steps
    struct Fit {
        double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
        void Add(double x, double y) { ++n, sx += x, sy += y, sxx += x * x, sxy += x * y; }
        double Slope() const { return (n * sxy - sx * sy) / (n * sxx - sx * sx); }
    } plotted, worked;
    for (int i = d.m_nDataFirstPoint; i < d.m_nDataLastPoint; ++i) {
        const double e = d.m_pfDataY[i], l = d.m_pfDataX[i];
        if (e < 0.12 || e > 0.17) continue;
        plotted.Add(l, e);
        // Anodic currents are stored with the sign the convention gives them, as the height is.
        const double c = std::copysign(exact.Mean(e / rate, 0.001 / rate), id);
        worked.Add(std::log10((id - c) / c), e);
    }
    ASSERT_GT(plotted.n, 30);
    // -55.3 mV per decade, not the Nernst wave's 59.2; the plot's own points lie 3 % flatter
    // (the tangent at the wave's foot, which the plot's currents are read above, rises with
    // the foot of the exact current a little).
    EXPECT_NEAR(worked.Slope(), -0.0553, 0.001) << "the exact sweep's foot";
    EXPECT_NEAR(plotted.Slope(), worked.Slope(), 0.04 * std::fabs(worked.Slope()));
    // The side text says what the slope is of.
    const std::vector<std::string> texts = vnk::test::DrawnTexts(s);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Slp: V per decade of"), texts.end())
        << testing::PrintToString(texts);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "(id-i)/i"), texts.end());

    // A window over the foot alone leaves out the wave's middle, which the search reads the
    // wave at: the message says where the wave was found.
    s.Boxes().Clear();
    Semilog("0.12", "0.17");
    ASSERT_EQ(s.Boxes().Texts().size(), 1u);
    const std::string box = s.Boxes().Texts()[0];
    char at[16];
    std::snprintf(at, sizeof at, "%.3f V", double(d.m_fFoundPeakPotential));
    EXPECT_NE(box.find(std::string("A wave was found at ") + at), std::string::npos) << box;
    EXPECT_NE(box.find("0.120 to 0.170 V"), std::string::npos) << box;
}

} // namespace
