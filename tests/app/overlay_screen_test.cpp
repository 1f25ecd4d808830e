// An overlay of data files as a user makes it on the X server's screen, against
// vnk-instrument: two CVs run through the menus, the first saved with currents ten times
// larger over a wider potential window, the second overlaid with it by Graphics > New Overlay
// Plots... in Qt's file dialog. The larger curve lies inside the plot box, and the file legend
// lies below the parameter lines and stops at the bottom of the text column.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "platform/RecordingSurface.h"
#include "support/TextColumn.h"
#include "view/ViewMapping.h"
#include "view/ui/CRoView.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

using vnk::test::ColumnOf;
using vnk::test::Control;
using vnk::test::CvSettings;
using vnk::test::GuiSession;
using vnk::test::IsFileDialog;
using vnk::test::LineStepOf;
using vnk::test::ModalScript;
using vnk::test::Settle;
using vnk::test::TextColumn;

class OverlayOnScreen : public vnk::test::SessionScreenTest {
protected:
    void SetUp() override
    {
        SessionScreenTest::SetUp();
        if (IsSkipped()) return;
        ASSERT_TRUE(m_dir.isValid());
        StartSession({"--redox", "--speed", "20"});
    }
    // A CV run up to highE: the technique chosen first, the parameters changed after.
    void Run(const std::string& highE)
    {
        if (m_session->Doc().m_nPoints == 0) {
            CvSettings cv;
            cv.highE = highE;
            ASSERT_EQ(m_session->ChooseCv(cv), "");
        } else {
            ModalScript script;
            script.Expect("cv", ModalScript::TitleIs("Cyclic Voltammetry Parameters"),
                          [&](QWidget& w) {
                              Control<QLineEdit>(w, 149)->setText(QString::fromStdString(highE));
                              Control<QAbstractButton>(w, 1)->click();
                          });
            ASSERT_TRUE(m_session->ChooseMenu("Setup", "Parameters..."));
            ASSERT_TRUE(script.Done()) << script.Report();
        }
        ASSERT_TRUE(m_session->RunExperiment([] {}, 60000));
    }
    void SaveAs(const QString& path)
    {
        ModalScript script;
        script.Expect("save as", IsFileDialog, vnk::test::TypeFileName(path));
        ASSERT_TRUE(m_session->ChooseMenu("File", "Save As..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    // A Graphics menu item that asks for data files in Qt's file dialog.
    void ChooseFiles(const std::string& item, const std::vector<QString>& paths)
    {
        ModalScript script;
        script.Expect("files", IsFileDialog, vnk::test::TypeFileNames(paths));
        ASSERT_TRUE(m_session->ChooseMenu("Graphics", item));
        ASSERT_TRUE(script.Done()) << script.Report();
        EXPECT_TRUE(m_session->Boxes().Texts().empty()) << m_session->Boxes().Texts().front();
    }
    CRoView& View() { return *dynamic_cast<CRoView*>(m_session->DocumentWindow()->View()); }
    // The view painted as the screen shows it, and its drawing calls.
    std::unique_ptr<vnk::RecordingSurface> Painted()
    {
        CRoView& view = View();
        for (int k = 0; k < 2; ++k) {
            view.update();
            Settle(150);
        }
        auto dc = std::make_unique<vnk::RecordingSurface>(view.width(), view.height());
        view.OnDraw(dc.get());
        return dc;
    }

    QTemporaryDir m_dir;
};

TEST_F(OverlayOnScreen, LargerFileCurvesFitAndTheLegendKeepsOffTheSideText)
{
    CRoDoc& doc = m_session->Doc();
    ASSERT_NO_FATAL_FAILURE(Run("0.8"));
    // The first run's currents made ten times larger, then saved: the file to overlay.
    const int n = doc.m_nPoints;
    ASSERT_GT(n, 100);
    std::vector<float> bigX(doc.m_pfX, doc.m_pfX + n), bigY(doc.m_pfY, doc.m_pfY + n);
    for (int i = 0; i < n; ++i) doc.m_pfY[i] = bigY[i] *= 10;
    doc.CopySetupToData();
    doc.PreparePlotData();
    const QString big = m_dir.path() + "/big.bin";
    ASSERT_NO_FATAL_FAILURE(SaveAs(big));

    ASSERT_NO_FATAL_FAILURE(Run("0.5"));
    ASSERT_NO_FATAL_FAILURE(ChooseFiles("New Overlay Plots...", {big}));
    ASSERT_EQ(doc.m_nPlotLayout, 1);
    TextColumn c = ColumnOf(*Painted());
    const ViewGeometry g = View().PlotGeometry();
    int outside = 0;
    for (int i = 0; i < n; ++i) {
        const int x = DataToLogicalX(g, bigX[i]), y = DataToLogicalY(g, bigY[i]);
        if (x < g.left || x > g.right || y < g.bottom || y > g.top) ++outside;
    }
    EXPECT_EQ(outside, 0) << "points of the larger file off the plot, of " << n;

    ASSERT_GE(c.side.size(), 3u);
    ASSERT_EQ(c.legend.size(), 2u) << "the present data and the file";
    const int sideBottom = c.side.back() - LineStepOf(c.side);
    EXPECT_LE(c.legend.front(), sideBottom) << "the legend crosses the parameter lines";
    for (int y : c.samples) EXPECT_LT(y, sideBottom);

    // Many more files than the column holds: the rows end above the text area's bottom.
    std::vector<QString> copies;
    for (int k = 0; k < 60; ++k) {
        copies.push_back(m_dir.path() + QString("/copy%1.bin").arg(k, 2, 10, QChar('0')));
        ASSERT_TRUE(QFile::copy(big, copies.back()));
    }
    ASSERT_NO_FATAL_FAILURE(ChooseFiles("Add Data to Overlay...", copies));
    ASSERT_EQ(doc.m_nFileCount, 61);
    c = ColumnOf(*Painted());
    ASSERT_GE(c.legend.size(), 3u);
    EXPECT_LT(c.legend.size(), 62u) << "the test's list must not fit";
    const int step = LineStepOf(c.legend);
    EXPECT_LE(c.legend.front(), sideBottom);
    EXPECT_GE(c.legend.back(), 1.5 * step) << "a row below the text area";
    EXPECT_LT(c.legend.back() - step, 1.5 * step) << "the legend stopped early";
}

} // namespace
