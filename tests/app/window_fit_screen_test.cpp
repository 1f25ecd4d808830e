// Windows on a screen of 1280 x 800, as a person meets them on the X server's screen: the
// circuit editor's wider main window stays on the screen; Window > Tile draws every document
// window afresh at its new size, whatever technique each holds, and Window > Cascade leaves
// each a window of a size to work in.
#include "GuiSession.h"
#include "ImpedanceSetup.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "view/ui/CRoView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using vnk::test::CvSettings;
using vnk::test::DifferingPixels;
using vnk::test::GrabFromScreen;
using vnk::test::GuiSession;
using vnk::test::InkedPixels;
using vnk::test::IsFileDialog;
using vnk::test::ModalScript;
using vnk::test::OwnPicture;
using vnk::test::Settle;
using vnk::test::TypeFileName;

// The screen the windows must fit.
const QSize kScreen(1280, 800);

bool Show(GuiSession& s)
{
    s.Frame().show();
    return QTest::qWaitForWindowExposed(&s.Frame());
}

// The main window as large as a 1280 x 800 screen leaves it (less its frame), shown.
bool ShowOnSmallScreen(GuiSession& s)
{
    const QSize room =
        kScreen.boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size());
    s.Frame().resize(room - QSize(10, 40));
    return Show(s);
}

// The shown line edits and labels of a window whose text is cut: "object name: text".
std::vector<std::string> CutTexts(QWidget& w)
{
    std::vector<std::string> cut;
    for (QLineEdit* edit : w.findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || edit->text().isEmpty()) continue;
        // The line edit's frame and its fixed margin of 2 pixels each side.
        const int frame = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit);
        const QMargins m = edit->textMargins();
        const int room = edit->width() - 2 * frame - 4 - m.left() - m.right();
        if (edit->fontMetrics().horizontalAdvance(edit->text()) > room)
            cut.push_back(edit->objectName().toStdString() + ": " + edit->text().toStdString());
    }
    for (QLabel* label : w.findChildren<QLabel*>()) {
        if (!label->isVisible() || label->wordWrap() || label->text().isEmpty()) continue;
        if (label->width() < label->sizeHint().width())
            cut.push_back("label: " + label->text().toStdString());
    }
    return cut;
}

// The texts a window shows: its visible labels, buttons and group frames.
std::set<std::string> ShownTexts(QWidget& w)
{
    std::set<std::string> texts;
    const auto add = [&](const QWidget* x, const QString& t) {
        if (x->isVisibleTo(&w) && !t.isEmpty()) texts.insert(t.toStdString());
    };
    for (QLabel* l : w.findChildren<QLabel*>()) add(l, l->text());
    for (QAbstractButton* b : w.findChildren<QAbstractButton*>()) add(b, b->text());
    for (QGroupBox* g : w.findChildren<QGroupBox*>()) add(g, g->title());
    return texts;
}

// Screen tests whose File > Open shows the toolkit's file dialog.
using DocumentWindowsOnScreen = vnk::test::ScreenTest;

// The document windows of the main window with their views.
std::vector<std::pair<QMdiSubWindow*, CRoView*>> DocumentWindows(GuiSession& s)
{
    std::vector<std::pair<QMdiSubWindow*, CRoView*>> out;
    for (QMdiSubWindow* w : s.Frame().MdiArea()->subWindowList())
        if (auto* view = dynamic_cast<CRoView*>(w->widget())) out.emplace_back(w, view);
    return out;
}

} // namespace

TEST(WindowFitOnScreen, TheCircuitEditorKeepsTheMainWindowOnTheScreen)
{
    GuiSession s({"--randles", "100,1000,1e-6", "--speed", "25"});
    ASSERT_TRUE(s.Started()) << s.Error();
    // As tall as a 1280 x 800 screen holds, and taller than its width allows at 8:5.
    QScreen* screen = QGuiApplication::primaryScreen();
    const int room = std::min(kScreen.width(), screen->availableGeometry().width());
    s.Frame().resize(1100, 900);
    ASSERT_TRUE(Show(s));
    Settle(200);
    vnk::test::ChooseImpedance(s, 0);
    ASSERT_TRUE(s.ChooseMenu("Sim", "Mechanism..."));
    Settle(400);
    ASSERT_TRUE(s.Doc().m_bCircuitMode);
    const QRect frame = s.Frame().frameGeometry();
    EXPECT_LE(frame.width(), std::max(room, screen->availableGeometry().width()));
    EXPECT_LE(s.Frame().width(), room) << "wider than the screen";
    // The 8:5 of the editor is kept.
    EXPECT_NEAR(double(s.Frame().width()) / s.Frame().height(), 1.6, 0.01);
}

// Two documents of different techniques tiled: each window's view is drawn again at its new
// size, with its own document's plot; cascaded, each window keeps a plot of a size to read,
// within the main window, and the one in front shows it.
TEST_F(DocumentWindowsOnScreen, TileDrawsEveryDocumentAndCascadeKeepsThemUsable)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(ShowOnSmallScreen(s));
    // A cyclic voltammogram and a chronoamperogram, each in a window of its own.
    for (const char* name : {"v01_cv.bin", "v03_ca.bin"}) {
        const QString path = files.path() + "/" + name;
        ASSERT_TRUE(QFile::copy(QStringLiteral(VNK_FIXTURES_DIR "/datafile/") + name, path));
        ModalScript script;
        script.Expect("open", IsFileDialog, TypeFileName(path));
        ASSERT_TRUE(s.ChooseMenu("File", "Open..."));
        ASSERT_TRUE(script.Done()) << script.Report();
        Settle(300);
    }
    std::vector<std::pair<QMdiSubWindow*, CRoView*>> windows;
    for (const auto& w : DocumentWindows(s))
        if (w.second->GetDocument() && w.second->GetDocument()->m_nDataPoints > 0)
            windows.push_back(w);
    ASSERT_EQ(windows.size(), 2u);
    ASSERT_NE(windows[0].second->GetDocument()->m_nTechnique,
              windows[1].second->GetDocument()->m_nTechnique);

    using Windows = std::vector<std::pair<QMdiSubWindow*, CRoView*>>;
    const auto plotPaints = [&] {
        std::vector<int> paints;
        for (const auto& w : windows) paints.push_back(w.second->m_nPlotPaints);
        return paints;
    };
    // Each window of `shown` draws its plot again after `before`, and shows what its view
    // draws at the size it has now.
    const auto expectShown = [&](const char* when, const std::vector<int>& before,
                                 const Windows& shown) {
        SCOPED_TRACE(when);
        const bool painted = QTest::qWaitFor(
            [&] {
                for (size_t k = 0; k < windows.size(); ++k)
                    for (const auto& w : shown)
                        if (w == windows[k] && w.second->m_nPlotPaints == before[k]) return false;
                return true;
            },
            30000);
        EXPECT_TRUE(painted) << "a document window's plot was not drawn again";
        Settle(300);
        for (const auto& [window, view] : shown) {
            SCOPED_TRACE(window->windowTitle().toStdString());
            const QImage screen = GrabFromScreen(*view);
            const QImage own = OwnPicture(*view);
            EXPECT_GT(InkedPixels(own), 2000) << "the view draws no plot";
            EXPECT_LT(DifferingPixels(screen, own), screen.width() * screen.height() / 500)
                << "the window does not show its own plot";
        }
    };
    std::vector<int> before = plotPaints();
    ASSERT_TRUE(s.ChooseMenu("Window", "Tile"));
    expectShown("tiled", before, windows);

    before = plotPaints();
    ASSERT_TRUE(s.ChooseMenu("Window", "Cascade"));
    const QRect area = s.Frame().MdiArea()->viewport()->rect();
    for (const auto& [window, view] : windows) {
        SCOPED_TRACE(window->windowTitle().toStdString());
        EXPECT_GE(view->width(), area.width() / 3);
        EXPECT_GE(view->height(), area.height() / 3);
        EXPECT_TRUE(area.contains(window->geometry())) << "beyond the main window";
    }
    // The windows overlap: the one in front shows its whole plot.
    QMdiSubWindow* front = s.Frame().MdiArea()->activeSubWindow();
    ASSERT_NE(front, nullptr);
    for (const auto& w : windows)
        if (w.first == front) expectShown("cascaded", before, {w});
}

// Control > SECM Probe ... on the emulated stage: the panel fits a 1280 x 800 screen without
// scrolling, every position field shows its whole number, and the panel shows its own labels
// as they are, none made up of two.
TEST(WindowFitOnScreen, ProbeControlFitsTheScreenWithEveryFieldShown)
{
    if (!vnk::test::OnScreen()) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    GuiSession s({"--probe", "insulator", "--speed", "10"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(ShowOnSmallScreen(s));
    std::vector<std::string> cut;
    QSize size;
    bool scrolls = false;
    std::set<std::string> shown;
    ModalScript script;
    script.Expect("probe control", ModalScript::TitleIs("SECM Probe Control"), [&](QWidget& w) {
        size = w.frameGeometry().size();
        for (QScrollBar* bar : w.findChildren<QScrollBar*>())
            scrolls |= bar->isVisible() && !bar->objectName().startsWith("ctl_");
        cut = CutTexts(w);
        shown = ShownTexts(w);
        static_cast<QDialog&>(w).reject();
    });
    ASSERT_TRUE(s.ChooseMenu("Control", "SECM Probe ..."));
    ASSERT_TRUE(script.Done()) << script.Report();
    EXPECT_LE(size.width(), kScreen.width());
    EXPECT_LE(size.height(), kScreen.height());
    EXPECT_FALSE(scrolls) << "the panel scrolls";
    for (const std::string& c : cut) ADD_FAILURE() << "cut: " << c;
    const std::set<std::string> own = {
        // frames
        "Stage Home and Reset", "Stepper Stage Moving Speed (um/sec)",
        "Stepper Stage Position Set and Relocate", "Stepper Stage Position",
        "Piezo Stage Calibration", "Piezo Stage Position",
        // captions of rows and columns, the ends of the jog bars
        "Position 1", "Position 2", "Position 3", "Position 4", "X:", "Y:", "Z:", "Absolute (um)",
        "Relative (um)", "Travel (um)", "Full Range (um)", "Left", "Right", "Rear", "Front", "Up",
        "Down", "Time Left (sec):",
        // buttons, boxes and the reset axes
        "X", "Y", "Z", "All", "&Reset", "Max Speed", "Set", "Goto", "&Zero", "&Move", "&X Calib",
        "&Y Calib", "&Z Calib", "Scan Piezo", "Closed-loop Piezo", "Stop", "OK", "Cancel", "&Help",
        "Save to Disk", "Load From Disk"};
    for (const std::string& t : own) EXPECT_EQ(1u, shown.count(t)) << "not shown: \"" << t << "\"";
    for (const std::string& t : shown)
        EXPECT_EQ(1u, own.count(t)) << "not the panel's own: \"" << t << "\"";
}

// The side texts of each sample file at the window's size on a fresh start: none runs into
// the document window's right edge (the view's last two columns of pixels stay white), on a
// CV after its results too.
TEST(WindowFitOnScreen, SideTextsAreWholeAtTheDefaultWindowSize)
{
    if (!vnk::test::OnScreen()) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    for (const char* name : {"v01_cv.bin", "v03_ca.bin", "v12_dpv.bin", "v18_secm.bin"}) {
        SCOPED_TRACE(name);
        GuiSession s({"--speed", "20"}, {std::string(VNK_FIXTURES_DIR "/datafile/") + name});
        ASSERT_TRUE(s.Started()) << s.Error();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.Frame()));
        auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
        ASSERT_NE(view, nullptr);
        QImage own;
        for (int waited = 0; waited < 10000; waited += 100) {
            Settle(100);
            own = OwnPicture(*view);
            if (DifferingPixels(GrabFromScreen(*view), own) < own.width() * own.height() / 500)
                break;
        }
        own.save(QString::fromUtf8(VNK_TEST_OUTPUT_DIR) + "/side-texts-" + name + ".png");
        int edge = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x : {own.width() - 1, own.width() - 2})
                edge += (own.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
        EXPECT_EQ(edge, 0) << "a side text runs into the window's right edge";
    }
}
