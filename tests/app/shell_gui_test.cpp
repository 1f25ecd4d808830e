/*
 * Drives the main frame, its toolbar and two settings dialogs within the test process, with
 * message boxes recorded and answered by a PromptRecorder where a test expects them. Frame tests
 * load a CMainFrame on fresh settings, attach a document on the stack if they need one, and set
 * run or fit states by hand instead of running anything. Those states are partly process-wide
 * globals, so a test that sets them puts them back. Dialog tests hand over a struct of values,
 * call InitDialog, work the controls and read the struct after OnOK.
 */
#include "ModalScript.h"
#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "app/ShellDialogs.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using vnk::test::FreshSettings;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

// A run is imitated by flags alone. QWidget::close returns false when the close event is refused,
// so each false means that the window stayed.
TEST(ShellFrame, ClosingDuringARunWarnsAndKeepsTheWindows)
{
    TempFolder folder;
    FreshSettings();
    PromptRecorder boxes;
    CRoDoc doc;
    {
        CMainFrame frame;
        ASSERT_TRUE(frame.LoadFrame());
        CChildFrame* child = frame.AddDocumentWindow(&doc);
        // The router asks this function for the current document; it refers to the local doc,
        // which outlives the frame in the inner block.
        frame.Router().SetDocumentSource([&doc] { return &doc; });
        // Boxes raised while the window was being set up are dropped, so the list holds the two
        // close warnings alone, the child's first.
        boxes.Clear();
        // The run is marked both in the document and in the process-wide flag, and both are taken
        // back below.
        doc.m_bRunning = 1;
        g_bRunning = 1;
        EXPECT_FALSE(child->close());
        EXPECT_FALSE(frame.close());
        EXPECT_EQ(boxes.Texts(),
                  (std::vector<std::string>{
                      "Please terminate experiment or simulation before close this window.",
                      "Please terminate the present experiment or simulation before closing "
                      "the application."}));
        EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 1);
        // During the run the router leaves Stop on and Technique off.
        frame.Router().UpdateAll();
        EXPECT_TRUE(frame.Router().Action(ID_STOP_RUN)->isEnabled());
        EXPECT_FALSE(frame.Router().Action(ID_TECHNIQUE)->isEnabled());
        // g_bRunning would otherwise carry over into later tests, where closing a frame could be
        // refused. The actions follow the flags at the next UpdateAll.
        doc.m_bRunning = 0;
        g_bRunning = 0;
        frame.Router().UpdateAll();
        EXPECT_TRUE(frame.Router().Action(ID_TECHNIQUE)->isEnabled());
        frame.RemoveDocumentWindow(&doc);
    }
}

// The layout is a list of command ids in toolbar order. A 0 in it is no command but keeps its
// place through saving and restoring.
TEST(ShellFrame, DefaultToolbarLacksTheOptionalButtonsAndABadProfileFallsBack)
{
    TempFolder folder;
    FreshSettings();
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    const std::vector<unsigned> ids = frame.ToolbarLayout();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), unsigned(ID_MACRO)), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), unsigned(ID_APP_ABOUT)), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), unsigned(ID_RUN_EXPERIMENT)), 1);
    frame.SetToolbarLayout({ID_RUN_EXPERIMENT, 0, ID_STOP_RUN});
    frame.SaveRestoreToolbar(true);
    // The reset between saving and restoring matters: without it the layout would already match
    // and the comparison would prove nothing about the stored one.
    frame.ResetToolbar();
    frame.SaveRestoreToolbar(false);
    EXPECT_EQ(frame.ToolbarLayout(), (std::vector<unsigned>{ID_RUN_EXPERIMENT, 0, ID_STOP_RUN}));
    // A list with an id the toolbar does not know is turned down with false.
    EXPECT_FALSE(frame.SetToolbarLayout({12345}));
}

TEST(ShellFrame, ClosingAWindowWithUnsavedDataClosesOnlyOnYes)
{
    TempFolder folder;
    FreshSettings();
    PromptRecorder boxes;
    CRoDoc doc;
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    CChildFrame* child = frame.AddDocumentWindow(&doc);
    // The unsaved-data question depends on a global setting, switched on here and off again at the
    // end.
    g_bWarnUnsavedData = 1;
    doc.m_nPoints = 100; // a run not saved
    doc.m_bDataSaved = 0;
    boxes.Clear();
    // The answer is set before close() because the question is asked within that call. No refuses
    // the close; the same window is then closed with Yes.
    boxes.Answer(vnk::IDNO);
    EXPECT_FALSE(child->close());
    // The question names the window ("Empty" for a new one).
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{
                  "Empty\n\nPresent data has not been saved! Close without saving?!"}));
    boxes.Answer(vnk::IDYES);
    EXPECT_TRUE(child->close());
    frame.RemoveDocumentWindow(&doc);
    g_bWarnUnsavedData = 0;
}

// Takes values to the controls and back. The dialog works on v by reference, so the struct shows
// the new choices after OnOK.
TEST(ShellDialogs, SystemSetupShowsTheSettingsOnItsButtonsAndReadsThemBack)
{
    SSystemSetupValues v;
    v.nComPortIndex = 2;
    v.nLineFrequency = 50;
    v.bPotentialPositiveLeft = 0;
    v.bCurrentPositiveUp = 1;
    v.bCathodicPositive = 0;
    v.nDataLengthIndex = 3;
    CSystemSetupDlg701 dlg(v);
    dlg.InitDialog();
    // For a radio group, ItemValue of its first id gives the zero-based position of the checked
    // button. Where the first button stands for a flag of 1, a stored 0 reads back as 1:
    // bPotentialPositiveLeft is 0, so group 205 gives 1, the right-hand choice.
    EXPECT_EQ(dlg.ItemValue(1222), 2); // "Com 3"
    EXPECT_EQ(dlg.ItemValue(209), 1);  // "50 Hz"
    EXPECT_EQ(dlg.ItemValue(205), 1);  // "Positive &Right"
    EXPECT_EQ(dlg.ItemValue(207), 0);  // "Positive &Up"
    EXPECT_EQ(dlg.ItemValue(203), 1);  // "&Anodic Positive"
    EXPECT_EQ(dlg.findChild<QComboBox*>("ctl_1248")->currentText(), "2048K");

    // With automatic detection on the port buttons are closed; switching it off opens them.
    EXPECT_FALSE(dlg.findChild<QRadioButton*>("ctl_1232")->isEnabled());
    // This click has to come before the port choice below, since a disabled Qt button ignores
    // click().
    dlg.findChild<QCheckBox*>("ctl_1724")->click();
    EXPECT_TRUE(dlg.findChild<QRadioButton*>("ctl_1232")->isEnabled());

    // Button 1232 lies ten ids after the group's first, 1222, so the port index becomes 10, shown
    // as "Com 11".
    dlg.findChild<QRadioButton*>("ctl_1232")->click(); // "Com 11"
    dlg.findChild<QRadioButton*>("ctl_209")->click();  // "60 Hz"
    dlg.findChild<QRadioButton*>("ctl_205")->click();  // "Positive &Left"
    // Clicking a radio button that is already checked leaves it checked, so bCathodicPositive must
    // stay 0.
    dlg.findChild<QRadioButton*>("ctl_204")->click();  // already "&Anodic Positive"
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(v.nComPortIndex, 10);
    EXPECT_EQ(v.nLineFrequency, 60);
    EXPECT_EQ(v.bPotentialPositiveLeft, 1);
    EXPECT_EQ(v.bCathodicPositive, 0);
    EXPECT_EQ(v.nDataLengthIndex, 3);
}

// Checks what the dialog writes on a refusal and what on success: a refused Run still leaves its
// request in the struct, and a later OnOK stores the corrected values beside it.
TEST(ShellDialogs, RunStatusLocksSmoothingForBulkElectrolysisAndRunSurvivesARefusal)
{
    PromptRecorder boxes;
    SRunStatusValues v;
    // Technique 12 is the case in which the smoothing box is locked.
    v.nTechnique = 12;
    v.bSmoothAfterRun = 1;
    v.nAbortMode = v.nQuietAbortMode = v.nTriggerMode = v.nQuietDisplay = 0;
    v.nCurrentBiasMode = 0;
    v.bIrCompAuto = 1; // automatic iR compensation without a valid test
    v.bIrCompNextRun = 1;
    CRunStatusDlg dlg(v);
    dlg.InitDialog();
    auto* smooth = dlg.findChild<QCheckBox*>("ctl_363");
    ASSERT_NE(smooth, nullptr);
    // The locked box shows the indeterminate state, although bSmoothAfterRun came in as 1. The
    // click below must not move it on to another state.
    EXPECT_EQ(smooth->checkState(), Qt::PartiallyChecked);
    smooth->click();
    EXPECT_EQ(smooth->checkState(), Qt::PartiallyChecked);

    // "&Run" with 21 drops: refused, the dialog stays, the run request stays set.
    dlg.findChild<QLineEdit*>("ctl_334")->setText("21");
    dlg.findChild<QPushButton*>("ctl_361")->click();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter an integer between 0 and 20."});
    EXPECT_EQ(v.bRunRequest, 1);
    dlg.findChild<QLineEdit*>("ctl_334")->setText("2");
    // OnOK is called directly, not through the Run button, so the bRunRequest still set afterwards
    // comes from the refused click.
    ASSERT_TRUE(dlg.OnOK());
    EXPECT_EQ(v.nDropsBeforeRun, 2);
    // The locked box is stored as off: the 1 passed in at the start becomes 0.
    EXPECT_EQ(v.bSmoothAfterRun, 0);
    EXPECT_EQ(v.bIrCompNextRun, 1); // kept, whatever the indeterminate box reads
    EXPECT_EQ(v.bRunRequest, 1);
}

// Both closes return false, but for different reasons: the first asks a running fit to stop and
// leaves the editor open, the second leaves the editor and keeps the window.
TEST(ShellFrame, ClosingTheWindowInCircuitViewExitsTheEditorAndKeepsTheWindow)
{
    TempFolder folder;
    FreshSettings();
    PromptRecorder boxes;
    CRoDoc doc;
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    CChildFrame* child = frame.AddDocumentWindow(&doc);
    frame.Router().SetDocumentSource([&doc] { return &doc; });
    doc.m_nTechnique = 14;
    doc.m_bCircuitMode = 1;
    frame.SetDisplayMode(14);
    boxes.Clear(); // the document's port opening is not under test
    // A running fit is only asked to stop.
    frame.OnEnterSpecialView();
    // No fit is really running; the flag alone makes the close take the path for a running one.
    g_bCircuitFitRunning = 1;
    EXPECT_FALSE(child->close());
    EXPECT_EQ(g_bCircuitFitStop, 1);
    EXPECT_EQ(g_bCircuitView, 1);
    // With no fit to end and clear its own flags, the test does it. Left set, the next close would
    // again just ask for a stop.
    g_bCircuitFitRunning = g_bCircuitFitStop = 0;
    // Otherwise the close box is the editor's Exit: back to the plot, the window stays.
    ASSERT_EQ(g_bSpecialViewMode, 1);
    EXPECT_FALSE(child->close());
    EXPECT_EQ(g_bCircuitView, 0);
    EXPECT_EQ(g_bSpecialViewMode, 0);
    EXPECT_EQ(doc.m_bCircuitMode, 0);
    // The child window is still in the MDI area, so the close ended the editor and not the
    // document window.
    EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 1);
    // No close warning (the plot of the empty document may say it has no data).
    for (const std::string& t : boxes.Texts()) EXPECT_EQ(t.find("terminate"), std::string::npos);
    frame.RemoveDocumentWindow(&doc);
}

// The aspect is 8 to 5: a width of 1000 gives a height of 1000 * 5 / 8 = 625. With false a frame
// wider than tall keeps its size; with true even the 1000 by 400 frame is changed, to 640 by 400,
// again 8 to 5.
TEST(ShellFrame, FrameTallerThanWideTakesTheWideAspect)
{
    TempFolder folder;
    FreshSettings();
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    frame.resize(1000, 1200);
    frame.AdjustAspect(false);
    EXPECT_EQ(frame.size(), QSize(1000, 625));
    frame.resize(1000, 400);
    frame.AdjustAspect(false); // wider than tall: left alone
    EXPECT_EQ(frame.size(), QSize(1000, 400));
    frame.AdjustAspect(true);
    EXPECT_EQ(frame.size(), QSize(640, 400));
}

TEST(ShellFrame, CustomizeDialogCannotRemoveTheFixedButtons)
{
    TempFolder folder;
    FreshSettings();
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    frame.show();
    vnk::test::ModalScript script;
    std::vector<unsigned> refused;
    // The handler is registered before the action is triggered, because it has to run while the
    // modal dialog is open.
    script.Expect("customize", vnk::test::ModalScript::TitleIs("Customize Toolbar"),
                  [&refused](QWidget& w) {
                      auto* list = w.findChild<QListWidget*>();
                      ASSERT_NE(list, nullptr);
                      // The user clicks every check box: the fixed ones do not take it.
                      for (int i = 0; i < list->count(); ++i) {
                          QListWidgetItem* item = list->item(i);
                          const Qt::CheckState before = item->checkState();
                          // An item scrolled out of sight has a rectangle outside the viewport,
                          // and the click would miss it.
                          list->scrollToItem(item);
                          // On the item's check box, where the style draws it.
                          QStyleOptionViewItem opt;
                          // The option imitates what the list's delegate passes to the style.
                          // Without HasCheckIndicator the style would reserve no room for a check
                          // box and the rectangle would be of no use.
                          opt.initFrom(list);
                          opt.rect = list->visualItemRect(item);
                          opt.features = QStyleOptionViewItem::HasCheckIndicator |
                                         QStyleOptionViewItem::HasDisplay;
                          opt.text = item->text();
                          const QRect box = list->style()->subElementRect(
                              QStyle::SE_ItemViewItemCheckIndicator, &opt, list);
                          // Item views take mouse input on their viewport, and visualItemRect is
                          // in viewport coordinates, so the click goes there and not to the list
                          // itself.
                          QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.center());
                          QApplication::processEvents();
                          // An unchanged state after the click means that the item refused it; its
                          // command id is kept in the user role.
                          if (item->checkState() == before)
                              refused.push_back(item->data(Qt::UserRole).toUInt());
                      }
                      w.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                  });
    frame.Router().UpdateAll();
    frame.Router().Action(ID_CUSTOMIZE_TOOLBAR)->trigger();
    EXPECT_TRUE(script.Done()) << script.Report();
    // Ids were collected in list order; sorting makes the comparison independent of how the dialog
    // arranges them.
    std::sort(refused.begin(), refused.end());
    // Data Plot, SECM Probe Control and Customize toolbar refuse the click; every other
    // button turned, so the layout keeps the fixed ones and gains Macro and About.
    EXPECT_EQ(refused, (std::vector<unsigned>{32807, 32929, 33000}));
    // Each accepted click inverts a button, so those that were on, Run Experiment among them, are
    // gone and those that were off appear. Zeros are removed first because they are not commands.
    std::vector<unsigned> kept = frame.ToolbarLayout();
    kept.erase(std::remove(kept.begin(), kept.end(), 0u), kept.end());
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<unsigned>{32799, 32807, 32929, 33000, 57664}));
}

// The customize dialog's Help opens the help topic of the Customize toolbar command.
TEST(ShellFrame, CustomizeDialogHelpAsksForItsTopic)
{
    TempFolder folder;
    FreshSettings();
    // Stands in for the frame services and records the help context asked for, so no help viewer
    // is needed.
    struct HelpRecorder : CFrameServices {
        void WinHelp(uint32_t context) override { asked.push_back(context); }
        std::vector<uint32_t> asked;
    } help;
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    frame.show();
    // Install returns the services in force before, which the last line of the test puts back.
    // This has to happen while help still exists, as the installed pointer refers to this local
    // object.
    CFrameServices* old = CFrameServices::Install(&help);
    const std::vector<unsigned> before = frame.ToolbarLayout();
    vnk::test::ModalScript script;
    script.Expect("customize", vnk::test::ModalScript::TitleIs("Customize Toolbar"),
                  [&help](QWidget& w) {
                      QPushButton* button = nullptr;
                      // The button is looked up by its text with the ampersand, as Qt keeps the
                      // mnemonic mark in text().
                      for (QPushButton* b : w.findChildren<QPushButton*>())
                          if (b->text() == "&Help") button = b;
                      ASSERT_NE(button, nullptr) << "no Help button";
                      QTest::mouseClick(button, Qt::LeftButton);
                      // Help leaves the dialog open; Cancel then ends it.
                      EXPECT_TRUE(w.isVisible());
                      // The context is the command id plus 0x10000: 65536 + 33000 = 98536. The
                      // list must hold exactly this one request.
                      EXPECT_EQ(help.asked, std::vector<uint32_t>{0x10000 + 33000});
                      w.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
                  });
    frame.Router().UpdateAll();
    frame.Router().Action(ID_CUSTOMIZE_TOOLBAR)->trigger();
    EXPECT_TRUE(script.Done()) << script.Report();
    // Asking for help and then cancelling must leave the toolbar as it was.
    EXPECT_EQ(frame.ToolbarLayout(), before);
    CFrameServices::Install(old);
}
