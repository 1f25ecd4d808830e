#pragma once
// The main frame with one document window over a fresh document, in a temporary program
// folder, message boxes recorded: what the menu and dialog tests of the plotted data start
// from.
//   class AxisOptions : public vnk::test::DocumentWindowTest {
//       void SetUp() override { OpenWindow([] { InstallAxisOptionsDialog(); }); PlotSmallCv(); }
//   };
#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class CRoView;

namespace vnk::test {

class DocumentWindowTest : public ::testing::Test {
protected:
    // Fresh settings, then beforeDocument (dialogs installed, settings changed), then the
    // document and the frame loaded and shown with its window; at width x height when given.
    void OpenWindow(const std::function<void()>& beforeDocument = {}, int width = 0,
                    int height = 0);
    void TearDown() override;

    CRoView* View();
    // 50 points of a sweep from 0.25 V down by 10 mV, currents 1 to 5 uA over and over,
    // made the present data and plotted.
    void PlotSmallCv();
    // The view at width x height with the events that follow handled.
    void SizeView(int width = 800, int height = 600);
    // Opens the menu and chooses the item; false when it is missing or greyed.
    bool ChooseMenu(const char* menu, const char* item);

    TempFolder folder;
    PromptRecorder boxes;
    std::unique_ptr<CRoDoc> doc;
    CMainFrame frame;
};

} // namespace vnk::test
