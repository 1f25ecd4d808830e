// The main window as a desktop user meets it on a 1280 x 800 screen: it opens at a size that
// uses the screen and comes back maximised when it was left so; the Window menu lists the
// document windows and brings the one chosen to the front; opening a file that is already
// open brings its window to the front instead of reading it into a second one, but only while
// that window shows the file as it was read or saved: after Signal Averaging, or after a macro
// saved its data under another name, the file opens in a window of its own. A text file counts
// likewise while its window shows it as it was read, by Open or Import Text File.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "document/CRoDoc.h"
#include "document/MacroServices.h"
#include "document/ui/DataProcDialogs.h"
#include "macro/ui/MacroDialogs.h"
#include "platform/Profile.h"
#include "support/DialogControl.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::GuiSession;
using vnk::test::IsFileDialog;
using vnk::test::ModalScript;
using vnk::test::Settle;
using vnk::test::TypeFileName;

class ShellWindowsOnScreen : public vnk::test::SessionScreenTest {
protected:
    // File > Open... answered with path.
    void Open(GuiSession& s, const QString& path)
    {
        ModalScript script;
        script.Expect("open", IsFileDialog, TypeFileName(path));
        ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        Settle(300);
    }
    // The document window w brought to the front through the Window menu.
    void Activate(GuiSession& s, QMdiSubWindow* w)
    {
        QMdiArea& area = *s.Frame().findChild<QMdiArea*>("MdiArea");
        const int k = area.subWindowList().indexOf(w);
        ASSERT_GE(k, 0);
        // The menu lists the windows as it drops down.
        Q_EMIT s.Frame().menuBar()->findChild<QMenu*>("menu_Window")->aboutToShow();
        ASSERT_TRUE(
            s.ChooseMenu("Window", std::to_string(k + 1) + " " + w->windowTitle().toStdString()));
        Settle(200);
        ASSERT_EQ(area.currentSubWindow(), w);
    }
    QTemporaryDir m_files;
};

QMdiArea& Area(CMainFrame& f) { return *f.findChild<QMdiArea*>("MdiArea"); }

// The Window menu's entries after its commands, as it shows them when it drops down.
std::vector<QAction*> WindowEntries(CMainFrame& frame)
{
    QMenu* menu = frame.menuBar()->findChild<QMenu*>("menu_Window");
    if (!menu) return {};
    Q_EMIT menu->aboutToShow();
    std::vector<QAction*> list;
    bool after = false;
    for (QAction* a : menu->actions()) {
        if (a->isSeparator()) after = true;
        else if (after) list.push_back(a);
    }
    return list;
}

bool WaitFor(const std::function<bool()>& state, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!state() && t.elapsed() < ms) Settle(50);
    return state();
}

} // namespace

TEST_F(ShellWindowsOnScreen, TheMainWindowUsesTheScreenAndComesBackMaximised)
{
    if (IsSkipped()) return;
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    Settle(300);
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(room.contains(frame.frameGeometry())) << "beyond the screen";
    // At the frame's 8:5 the screen's width or its height is nearly all used.
    EXPECT_TRUE(frame.width() >= room.width() * 85 / 100 ||
                frame.height() >= room.height() * 85 / 100)
        << frame.width() << " x " << frame.height() << " on " << room.width() << " x "
        << room.height();

    // Left maximised: that is kept, and the next start shows it so.
    frame.showMaximized();
    ASSERT_TRUE(WaitFor([&] { return frame.isMaximized(); }, 10000));
    s.App().ExitInstance();
    EXPECT_EQ(vnk::Profile::GetInt("MainWindow", "Maximized", 0), 1);
    frame.showNormal();
    ASSERT_TRUE(WaitFor([&] { return !frame.isMaximized(); }, 10000));
    frame.ShowPlaced();
    EXPECT_TRUE(WaitFor([&] { return frame.isMaximized(); }, 10000)) << "not maximised again";
}

TEST_F(ShellWindowsOnScreen, TheWindowMenuListsTheDocumentsAndAnOpenFileIsNotOpenedTwice)
{
    if (IsSkipped()) return;
    ASSERT_TRUE(m_files.isValid());
    ASSERT_NO_FATAL_FAILURE(StartSession({"--speed", "20"}));
    GuiSession& s = *m_session;
    CMainFrame& frame = s.Frame();
    const QString ca = m_files.path() + "/v03_ca.bin", dpv = m_files.path() + "/v12_dpv.bin";
    for (const QString& path : {ca, dpv}) {
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(VNK_FIXTURES_DIR "/datafile/") + QFileInfo(path).fileName(), path));
        Open(s, path);
    }
    QMdiArea& area = Area(frame);
    ASSERT_EQ(area.subWindowList().size(), 3);

    // One entry per document window, numbered, the active one checked.
    std::vector<QAction*> entries = WindowEntries(frame);
    ASSERT_EQ(entries.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        QMdiSubWindow* w = area.subWindowList()[i];
        EXPECT_EQ(entries[size_t(i)]->text().toStdString(),
                  "&" + std::to_string(i + 1) + " " + w->windowTitle().toStdString());
        EXPECT_EQ(entries[size_t(i)]->isChecked(), w == area.activeSubWindow()) << i;
    }
    // The chronoamperogram's entry chosen: its window comes to the front.
    QMdiSubWindow* caWindow = nullptr;
    for (QMdiSubWindow* w : area.subWindowList())
        if (auto* c = dynamic_cast<CChildFrame*>(w))
            if (c->Document()->GetPathName() == ca.toStdString()) caWindow = w;
    ASSERT_NE(caWindow, nullptr);
    ASSERT_NE(area.activeSubWindow(), caWindow);
    const int k = area.subWindowList().indexOf(caWindow);
    ASSERT_TRUE(s.ChooseMenu("Window",
                             std::to_string(k + 1) + " " + caWindow->windowTitle().toStdString()));
    Settle(200);
    EXPECT_EQ(area.activeSubWindow(), caWindow);
    EXPECT_EQ(s.Doc().GetPathName(), ca.toStdString());

    // The open file opened again: no second window, the first one to the front.
    Open(s, ca);
    Open(s, dpv);
    EXPECT_EQ(area.subWindowList().size(), 3);
    EXPECT_EQ(s.Doc().GetPathName(), dpv.toStdString());
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

TEST_F(ShellWindowsOnScreen, AnOpenFileComesForwardOnlyFromTheWindowThatStillShowsIt)
{
    if (IsSkipped()) return;
    ASSERT_TRUE(m_files.isValid());
    ASSERT_NO_FATAL_FAILURE(StartSession({"--speed", "20"}));
    GuiSession& s = *m_session;
    CMainFrame& frame = s.Frame();
    QMdiArea& area = Area(frame);
    const QString cv1 = m_files.path() + "/cv1.bin", cv04 = m_files.path() + "/cv04.bin";
    ASSERT_TRUE(QFile::copy(QStringLiteral(VNK_FIXTURES_DIR "/datafile/v01_cv.bin"), cv1));
    Open(s, cv1);
    ASSERT_EQ(area.subWindowList().size(), 2);
    CRoDoc* const averaged = &s.Doc();
    const int filePoints = averaged->m_nPoints;
    ASSERT_GT(filePoints, 0);

    // LSV chosen and its parameters cancelled: the window shows cv1 as read all the same.
    {
        ModalScript script;
        script.Expect(
            "chooser",
            [](QWidget& w) { return vnk::test::Control<QListWidget>(w, 1120) != nullptr; },
            [](QWidget& w) {
                auto* list = vnk::test::Control<QListWidget>(w, 1120);
                list->setCurrentItem(list->findItems("LSV - ", Qt::MatchStartsWith).front());
                vnk::test::Control<QPushButton>(w, 1)->click(); // OK
            });
        script.Expect("parameters", ModalScript::TitleIs("Linear Sweep Voltammetry Parameters"),
                      [](QWidget& w) { vnk::test::Control<QPushButton>(w, 2)->click(); }); // Cancel
        ASSERT_TRUE(s.ChooseMenu("Setup", "Technique..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        Settle(200);
        ASSERT_EQ(averaged->m_nPoints, filePoints);
    }
    Open(s, cv1);
    ASSERT_EQ(area.subWindowList().size(), 2);
    ASSERT_EQ(&s.Doc(), averaged);

    // Signal Averaging with the file itself: the window shows "Averaging Unsaved" now.
    {
        ModalScript script;
        script.Expect("files", IsFileDialog, TypeFileName(cv1));
        ASSERT_TRUE(s.ChooseMenu("DataProc", "Signal Averaging..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        Settle(200);
        ASSERT_EQ(averaged->m_strDataTitle, "Averaging Unsaved");
    }
    Open(s, cv1);
    ASSERT_EQ(area.subWindowList().size(), 3);
    CRoDoc* const macroWindow = &s.Doc();
    EXPECT_NE(macroWindow, averaged);
    EXPECT_EQ(macroWindow->m_strDataTitle, "cv1.bin");
    EXPECT_EQ(macroWindow->m_nPoints, filePoints);

    // A macro in the new window saves its data as cv04: the window shows cv04 from now on.
    {
        CMacroServices* const oldServices = CMacroServices::Install(nullptr);
        InstallMacroDialogs();
        ModalScript script;
        const QString text = "folder: " + m_files.path() + "\nsave: cv04\n";
        script.Expect("macro command", ModalScript::TitleIs("Macro Command"), [&](QWidget& w) {
            vnk::test::Control<QPlainTextEdit>(w, 308)->setPlainText(text);
            vnk::test::Control<QPushButton>(w, 312)->click(); // Run Macro
        });
        ASSERT_TRUE(s.ChooseMenu("Control", "Macro Command..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        Settle(300);
        CMacroServices::Install(oldServices);
        ASSERT_TRUE(QFileInfo::exists(cv04));
        ASSERT_EQ(macroWindow->m_bDataSaved, 1);
    }
    Open(s, cv1);
    ASSERT_EQ(area.subWindowList().size(), 4);
    EXPECT_NE(&s.Doc(), macroWindow);
    EXPECT_EQ(s.Doc().m_strDataTitle, "cv1.bin");
    // cv04 is what the macro's window shows, as saved: that window comes to the front.
    Open(s, cv04);
    EXPECT_EQ(area.subWindowList().size(), 4);
    EXPECT_EQ(&s.Doc(), macroWindow);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}

// A text file's data are unsaved from the start; its window comes forward for it all the same
// while it shows the file as read, whether File > Open or Import Text File read it (Import
// reads into the window it is chosen in). Smoothed, the window shows the file no longer.
TEST_F(ShellWindowsOnScreen, ATextFileComesForwardFromTheWindowThatShowsItAsRead)
{
    if (IsSkipped()) return;
    ASSERT_TRUE(m_files.isValid());
    ASSERT_NO_FATAL_FAILURE(StartSession({"--speed", "20"}));
    GuiSession& s = *m_session;
    QMdiArea& area = Area(s.Frame());
    ASSERT_EQ(area.subWindowList().size(), 1);
    QMdiSubWindow* const first = area.subWindowList().front();
    CRoDoc* const firstDoc = &s.Doc();
    const QString txt = m_files.path() + "/cv.txt";
    ASSERT_TRUE(QFile::copy(QStringLiteral(VNK_FIXTURES_DIR "/textimport/written_0.txt"), txt));
    const auto smooth = [&] {
        ModalScript script;
        script.Expect("smooth", ModalScript::TitleIs("Smoothing"), [](QWidget& w) {
            vnk::test::SetCheck(w, IDC_SMOOTH_OVERRIDE, true);
            vnk::test::ClickOk(w);
        });
        ASSERT_TRUE(s.ChooseMenu("DataProc", "Smooth..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        Settle(200);
        ASSERT_EQ(s.Doc().m_strDataTitle, "Smooth Unsaved");
    };

    Open(s, txt);
    ASSERT_EQ(area.subWindowList().size(), 2);
    CRoDoc* const opened = &s.Doc();
    QMdiSubWindow* openedWindow = nullptr;
    for (QMdiSubWindow* w : area.subWindowList())
        if (auto* c = dynamic_cast<CChildFrame*>(w); c && c->Document() == opened) openedWindow = w;
    ASSERT_NE(openedWindow, nullptr);
    ASSERT_EQ(opened->m_strDataTitle, "cv.txt");
    ASSERT_EQ(opened->m_bDataSaved, 0);
    // File > Open of the text from the window from: the window shown comes to the front.
    const auto comesForward = [&](QMdiSubWindow* from, QMdiSubWindow* shown, CRoDoc* doc) {
        ASSERT_NO_FATAL_FAILURE(Activate(s, from));
        Open(s, txt);
        EXPECT_EQ(area.subWindowList().size(), 2);
        EXPECT_EQ(&s.Doc(), doc);
        EXPECT_EQ(area.currentSubWindow(), shown);
    };
    // Opened again from the other window: the window that read it comes to the front.
    ASSERT_NO_FATAL_FAILURE(comesForward(first, openedWindow, opened));

    // Smoothed; then imported into the first window.
    ASSERT_NO_FATAL_FAILURE(smooth());
    ASSERT_NO_FATAL_FAILURE(Activate(s, first));
    {
        ModalScript script;
        script.Expect("import", IsFileDialog, TypeFileName(txt));
        ASSERT_TRUE(s.ChooseMenu("File", "Import Text File..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        Settle(300);
    }
    ASSERT_EQ(area.subWindowList().size(), 2);
    ASSERT_EQ(firstDoc->m_strDataTitle, "cv.txt");
    // Open from the smoothed window: the window that shows the file as imported comes forward.
    ASSERT_NO_FATAL_FAILURE(comesForward(openedWindow, first, firstDoc));

    // That one smoothed too: no window shows the file, which is read into a window of its own.
    ASSERT_NO_FATAL_FAILURE(smooth());
    Open(s, txt);
    ASSERT_EQ(area.subWindowList().size(), 3);
    EXPECT_NE(&s.Doc(), opened);
    EXPECT_NE(&s.Doc(), firstDoc);
    EXPECT_EQ(s.Doc().m_strDataTitle, "cv.txt");
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
}
