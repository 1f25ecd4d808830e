/*
 * Builds a main frame around one document without an instrument or a running application object,
 * fills the document with a small made-up sweep, and chooses menu items by triggering their
 * actions. OpenWindow has to come first, since the other methods reach the view and the data
 * through its document.
 */
#include "DocumentWindow.h"

#include "MenuPath.h"

#include "app/CChildFrame.h"
#include "app/CommandRouter.h"
#include "document/TechniqueId.h"
#include "support/FreshSettings.h"
#include "view/ui/CRoView.h"

#include <QAction>
#include <QApplication>

namespace vnk::test {

void DocumentWindowTest::OpenWindow(const std::function<void()>& beforeDocument, int width,
                                    int height)
{
    FreshSettings();
    if (beforeDocument) beforeDocument();
    doc = std::make_unique<CRoDoc>();
    ASSERT_TRUE(frame.LoadFrame());
    frame.AddDocumentWindow(doc.get());
    // The lambda reads doc at each call, so the router does not keep a pointer of its own.
    frame.Router().SetDocumentSource([this] { return doc.get(); });
    if (width > 0) frame.resize(width, height);
    frame.show();
}

void DocumentWindowTest::TearDown()
{
    // The window goes while its document still exists; doc is null when OpenWindow stopped before
    // creating it.
    if (doc) frame.RemoveDocumentWindow(doc.get());
}

CRoView* DocumentWindowTest::View()
{
    return dynamic_cast<CRoView*>(frame.FindChildFrame(doc.get())->View());
}

void DocumentWindowTest::PlotSmallCv()
{
    CRoDoc& d = *doc;
    d.m_nTechnique = TECH_CV;
    d.m_nPoints = 50;
    d.m_fInitE = 0.25f, d.m_fHighE = 0.25f, d.m_fLowE = -0.25f, d.m_fInitPN = 0;
    d.m_fSampleInterval = 0.01f;
    d.m_fScanRate = 0.1f;
    d.m_fSegments = 1;
    for (int i = 0; i < 50; ++i) {
        // The last point, i = 49, lies at -0.24 V, just inside the low limit.
        d.m_pfX[i] = 0.25f - 0.01f * float(i);
        d.m_pfY[i] = 1e-6f * float(i % 5 + 1);
    }
    d.CopySetupToData();
    d.PreparePlotData();
    d.m_bPlotEnabled = 1;
}

void DocumentWindowTest::SizeView(int width, int height)
{
    View()->resize(width, height);
    QApplication::processEvents();
}

bool DocumentWindowTest::ChooseMenu(const char* menu, const char* item)
{
    frame.Router().UpdateAll();
    QAction* a = MenuAction(frame, menu, item);
    if (!a || !a->isEnabled()) return false;
    a->trigger();
    QApplication::processEvents();
    return true;
}

} // namespace vnk::test
