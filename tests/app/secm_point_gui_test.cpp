// A double click on a cell of an SECM image opens "SECM Data Point Modifying" with the cell's
// value; OK writes the typed value into the plotted and the stored image. Over a patterned
// conditioning image the held buttons paint the pattern.
#include "DocumentWindow.h"
#include "ModalScript.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/ui/CTableDialog.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"
#include "view/ViewMapping.h"
#include "view/ui/CRoView.h"
#include "view/ui/CSecmPointModifyDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using vnk::test::Control;
using vnk::test::ModalScript;

namespace {

class SecmPoint : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow();
        CRoDoc& d = *doc;
        d.m_nTechnique = d.m_nDataTechnique = TECH_SECM;
        d.m_bPlotEnabled = 1;
        d.m_nPoints = d.m_nDataPoints = 20;
        d.m_nDataPoints2 = d.m_nDataPoints3 = 20;
        d.m_fDataIncrDist = d.m_fIncrDist = 1;
        d.m_fDataXDist = d.m_fXDist = 20;
        d.m_fDataYDist = d.m_fYDist = 20;
        for (int L = 0; L < 512; ++L)
            for (int K = 0; K < 512; ++K)
                d.m_pfDataImage[L * 512 + K] = d.m_pfImage[L * 512 + K] = float(1e-9 * (L + K + 1));
        View()->resize(800, 600);
        View()->repaint();
        QApplication::processEvents();
        View()->repaint();
        QApplication::processEvents();
    }

    // The image cells that differ from the pattern the test wrote.
    std::vector<int> Changed(const float* image)
    {
        std::vector<int> out;
        for (int k = 0; k < 512 * 512; ++k)
            if (image[k] != float(1e-9 * (k / 512 + k % 512 + 1))) out.push_back(k);
        return out;
    }
    void DoubleClickCentre()
    {
        const auto& g = View()->m_mouse.m_geom;
        const vnk::POINT c{(g.left + g.right) / 2, (g.top + g.bottom) / 2};
        QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, View()->PlotToDevice(c));
        QApplication::processEvents();
    }
};

} // namespace

TEST_F(SecmPoint, DoubleClickOnACellEditsItsValue)
{
    std::string original;
    bool readOnly = false;
    ModalScript script;
    script.Expect("325", ModalScript::TitleIs("SECM Data Point Modifying"), [&](QWidget& w) {
        auto* o = Control<QLineEdit>(w, IDC_SECM_ORIGINAL);
        original = o->text().toStdString();
        readOnly = o->isReadOnly();
        Control<QLineEdit>(w, IDC_SECM_CHANGE_TO)->setText("5e-08");
        EXPECT_TRUE(static_cast<vnk::ui::CTableDialog&>(w).OnOK());
    });
    DoubleClickCentre();
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(readOnly);
    const std::vector<int> cells = Changed(doc->m_pfDataImage);
    ASSERT_EQ(cells.size(), 1u);
    const int k = cells[0];
    // A cell of the scanned 20 x 20 corner, near its middle.
    EXPECT_LT(k / 512, 20);
    EXPECT_LT(k % 512, 20);
    EXPECT_EQ(doc->m_pfDataImage[k], 5e-8f);
    EXPECT_EQ(doc->m_pfImage[k], 5e-8f);
    EXPECT_EQ(Changed(doc->m_pfImage), cells);
    EXPECT_NEAR(std::stod(original), 1e-9 * (k / 512 + k % 512 + 1), 1e-12) << original;
    EXPECT_EQ(doc->m_abProcessed[12], 1);
}

TEST_F(SecmPoint, HeldButtonsPaintAPatternedConditioningImage)
{
    CRoDoc& d = *doc;
    d.m_nTechnique = d.m_nDataTechnique = TECH_SPC;
    std::fill_n(d.m_pfDataImage, 512 * 512, 0.0f);
    std::fill_n(d.m_pfImage, 512 * 512, 0.0f);
    d.UpdateAllViews();
    View()->repaint();
    QApplication::processEvents();
    const auto& g = View()->m_mouse.m_geom;
    ASSERT_TRUE(g.image);
    // The middle of cell (column c, row r) on the screen.
    const auto at = [&](int c, int r) {
        return View()->PlotToDevice({DataToLogicalX(g, c + 0.5f), DataToLogicalY(g, r + 0.5f)});
    };
    const auto on = [&] {
        std::vector<int> cells;
        for (int k = 0; k < 512 * 512; ++k) {
            EXPECT_EQ(d.m_pfDataImage[k], d.m_pfImage[k]) << "cell " << k;
            if (d.m_pfDataImage[k] != 0) cells.push_back(k);
        }
        return cells;
    };
    const auto move = [&](QPoint p, Qt::MouseButtons buttons) {
        QMouseEvent e(QEvent::MouseMove, p, View()->mapToGlobal(p), Qt::NoButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(View(), &e);
    };
    // Moving without a button reads out only.
    for (int c = 2; c <= 9; ++c) move(at(c, 12), Qt::NoButton);
    EXPECT_TRUE(on().empty());

    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, at(3, 10));
    for (int c = 3; c <= 8; ++c) move(at(c, 10), Qt::LeftButton);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, at(8, 10));
    QApplication::processEvents();
    // One row of cells, columns 3 to 8 (the row as the view's grid rounds the cursor).
    const std::vector<int> row = on();
    ASSERT_EQ(row.size(), 6u);
    const int r = row[0] / 512;
    EXPECT_NEAR(r, 10, 1);
    EXPECT_EQ(row, (std::vector<int>{r * 512 + 3, r * 512 + 4, r * 512 + 5, r * 512 + 6,
                                     r * 512 + 7, r * 512 + 8}));
    // The right button takes cells off again, and wins while both are held.
    QTest::mousePress(View(), Qt::RightButton, Qt::NoModifier, at(5, 10));
    for (int c = 5; c <= 6; ++c) move(at(c, 10), Qt::RightButton);
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, at(7, 10));
    move(at(7, 10), Qt::LeftButton | Qt::RightButton);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, at(7, 10));
    QTest::mouseRelease(View(), Qt::RightButton, Qt::NoModifier, at(7, 10));
    QApplication::processEvents();
    EXPECT_EQ(on(), (std::vector<int>{r * 512 + 3, r * 512 + 4, r * 512 + 8}));
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no popup over the pattern";
}
