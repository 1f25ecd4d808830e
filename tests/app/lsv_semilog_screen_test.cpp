// Graphics > Semilog Plot of a linear sweep of vnk-instrument's couple, run through the menus
// on the X server's screen. The oxidation of the couple's reduced form (E0 0.2 V, one
// electron, reversible, 25 C) rises as a Nernst wave, whose plot of log((id - i) / i) against
// E has a slope of RT/(F ln 10) = 59.2 mV per decade (a sweep's peak bends its foot a little,
// and a two-electron or slow couple would give half or twice that). The sweep falls back past
// its peak: that is its top, so the wave is found with the sigmoidal shape chosen; a peak
// shape gets the message that names the shape to choose.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "analysis/ui/PlotDialogs.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/PeakDefinitionDlg.h"

#include <QComboBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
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
    // slope worked here by least squares over the plotted points.
    double n = 0, sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = d.m_nDataFirstPoint; i < d.m_nDataLastPoint; ++i) {
        const double e = d.m_pfDataY[i], l = d.m_pfDataX[i];
        if (e < 0.12 || e > 0.17) continue;
        ++n, sx += l, sy += e, sxx += l * l, sxy += l * e;
    }
    ASSERT_GT(n, 30);
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    EXPECT_NEAR(std::fabs(slope), 0.05916, 0.2 * 0.05916) << slope;
}

} // namespace
