// The Tafel lines of the corrosion-rate analysis as the X server shows them: a Tafel plot
// opened from a data file, the analysis chosen from the menu, and the window's pixels read
// back from the screen before and after. The lines invert what they cross, so every pixel
// they change shows the inverse of what was there (white page black, black grid white, the
// curve in its complementary colour), and no pixel takes a colour of its own.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "analysis/ui/CorrosionRateDlg.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "document/ui/CGraphOptionsDlg.h"
#include "platform/ui/CTableDialog.h"
#include "support/CvFiles.h"
#include "view/ui/CRoView.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using vnk::test::Control;
using vnk::test::GrabFromScreen;
using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::Settle;

class TafelTangentsOnScreen : public vnk::test::ScreenTest {};

// A corroding electrode from -0.5 V up to -0.1 V, 1 mV a point: Butler-Volmer about
// Ecorr -0.3 V with icorr 2 uA and Tafel slopes of 60 and 80 mV a decade.
vnk::test::SFileSpec CorrodingElectrode()
{
    vnk::test::SFileSpec spec;
    spec.technique = TECH_TAFEL;
    spec.initE = -0.5f, spec.highE = -0.1f, spec.lowE = -0.5f, spec.initPN = 1;
    spec.interval = 0.001f;
    spec.scanRate = 0.01f;
    for (int i = 0; i <= 400; ++i) {
        const double e = -0.5 + 0.001 * i, eta = e + 0.3;
        spec.x.push_back(float(e));
        spec.y.push_back(float(2e-6 * (std::pow(10.0, eta / 0.06) - std::pow(10.0, -eta / 0.08))));
    }
    return spec;
}

TEST_F(TafelTangentsOnScreen, TheLinesInvertThePixelsTheyCross)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.path().toStdString() + "/tafel.bin";
    ASSERT_TRUE(vnk::test::WriteDataFile(path, CorrodingElectrode()));
    GuiSession s({"--speed", "20"}, {path});
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.Frame()));
    CRoDoc& doc = s.Doc();
    ASSERT_EQ(doc.m_nTechnique, TECH_TAFEL);
    ASSERT_EQ(doc.m_nPoints, 401);
    auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
    ASSERT_TRUE(view);

    // The results beside the plot off, so that the lines are all the analysis adds to it.
    {
        ModalScript script;
        script.Expect("options", ModalScript::TitleIs("Graph Options"), [](QWidget& w) {
            Control<QCheckBox>(w, IDC_GO_SHOW_HEADER + 4)->setChecked(false);
            EXPECT_TRUE(static_cast<vnk::ui::CTableDialog&>(w).OnOK());
        });
        ASSERT_TRUE(s.ChooseMenu("Graphics", "Graph Options..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    {
        ModalScript script;
        script.Expect("corrosion", ModalScript::TitleIs("Corrosion Rate Calculation"),
                      [](QWidget& w) {
                          Control<QAbstractButton>(w, IDC_CR_CALCULATE)->click();
                          EXPECT_TRUE(static_cast<vnk::ui::CTableDialog&>(w).OnOK());
                      });
        ASSERT_TRUE(s.ChooseMenu("Analysis", "Special Analysis..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    ASSERT_EQ(doc.m_bTafelResults, 1);
    Settle(300);
    const QImage with = GrabFromScreen(*view);
    // The same plot (the analysis also showed the whole of its segment) without the lines.
    const auto repaint = [&](int lines) {
        doc.m_bTafelResults = lines;
        view->update();
        Settle(300);
        return GrabFromScreen(*view);
    };
    const QImage without = repaint(0);
    ASSERT_EQ(with.size(), without.size());

    int changed = 0, notInverse = 0, wasInk = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x) {
            const QRgb b = without.pixel(x, y) & 0xFFFFFF, a = with.pixel(x, y) & 0xFFFFFF;
            if (a == b) continue;
            ++changed;
            notInverse += a != (b ^ 0xFFFFFF);
            wasInk += b != 0xFFFFFF;
        }
    // Each line spans the 0.12 V of its Tafel range, over a quarter of the plot's width.
    EXPECT_GT(changed, 2 * view->width() / 8);
    EXPECT_EQ(notInverse, 0) << "of " << changed << " changed pixels";
    EXPECT_GT(wasInk, 0) << "the lines run along the curve they were fitted to";

    // The lines of a later paint go onto a fresh picture: the same screen again, not one
    // inverted back.
    EXPECT_EQ(vnk::test::DifferingPixels(repaint(1), with), 0);
}

} // namespace
