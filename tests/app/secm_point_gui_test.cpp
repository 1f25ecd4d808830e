// A double click on a cell of an SECM image opens "SECM Data Point Modifying" with the cell's
// value; OK writes the typed value into the plotted and the stored image.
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
#include "view/ui/CRoView.h"
#include "view/ui/CSecmPointModifyDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using vnk::test::Control;
using vnk::test::ModalScript;

namespace {

class SecmPoint : public ::testing::Test {
protected:
    void SetUp() override
    {
        vnk::test::FreshSettings();
        doc = std::make_unique<CRoDoc>();
        ASSERT_TRUE(frame.LoadFrame());
        frame.AddDocumentWindow(doc.get());
        frame.Router().SetDocumentSource([this] { return doc.get(); });
        frame.show();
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
    void TearDown() override { frame.RemoveDocumentWindow(doc.get()); }

    CRoView* View() { return dynamic_cast<CRoView*>(frame.FindChildFrame(doc.get())->View()); }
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

    vnk::test::TempFolder folder;
    vnk::test::PromptRecorder boxes;
    std::unique_ptr<CRoDoc> doc;
    CMainFrame frame;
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
