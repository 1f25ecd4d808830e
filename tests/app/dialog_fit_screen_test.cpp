// Every dialog of the program on a 1280 x 800 screen, as the window manager places it: each
// menu item is chosen after a CV against vnk-instrument and every technique's parameter
// dialog is opened; each dialog that comes up must fit the screen with its OK and Cancel in
// reach, show its whole title, name no group twice (a label that repeats its box's caption),
// spell its labels and be no larger than what it shows needs. The impedance bands and the
// sweep-step sequences read in their order.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "app/CommandRouter.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/ui/SeriesDialogs.h"
#include "params/CTechParams.h"
#include "params/ui/ParamDialogRegistry.h"
#include "platform/ui/CTableDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>

namespace {

using vnk::test::CvSettings;
using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::OnScreen;
using vnk::test::Settle;

constexpr int kScreenWidth = 1280, kScreenHeight = 800;

QString Plain(const QString& text)
{
    QString t = text.section('\t', 0, 0).remove('&').trimmed();
    if (t.endsWith(':')) t.chop(1);
    return t.trimmed();
}

// Texts a person reads in the dialog.
QStringList Texts(QWidget& d)
{
    QStringList all;
    for (QLabel* l : d.findChildren<QLabel*>()) all << l->text();
    for (QAbstractButton* b : d.findChildren<QAbstractButton*>()) all << b->text();
    for (QGroupBox* g : d.findChildren<QGroupBox*>()) all << g->title();
    for (QComboBox* c : d.findChildren<QComboBox*>())
        for (int i = 0; i < c->count(); ++i) all << c->itemText(i);
    return all;
}

// The window with the frame the window manager drew around it. The widget keeps the frame
// margins it read at the window's last move, which may date from before the manager sized
// its frame (a frame of 1 x 1 that no event corrects); the window's handle reads them afresh.
QRect FrameOf(QWidget& d)
{
    return d.windowHandle() ? d.windowHandle()->frameGeometry() : d.frameGeometry();
}

// The share of the dialog's inside that its controls and the room around them take: each
// shown control (a widget showing no widgets of its own) with a margin of 16 px about it.
double FilledShare(QWidget& d)
{
    QRegion filled;
    for (QWidget* w : d.findChildren<QWidget*>()) {
        if (!w->isVisible() || w->isWindow()) continue;
        bool leaf = true;
        for (QWidget* c : w->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            leaf &= !c->isVisible();
        if (!leaf) continue;
        const QRect r(w->mapTo(&d, QPoint(0, 0)), w->size());
        filled += r.adjusted(-16, -16, 16, 16) & d.rect();
    }
    double area = 0;
    for (const QRect& r : filled) area += double(r.width()) * r.height();
    return area / (double(d.width()) * d.height());
}

// What is wrong with a dialog on the screen; empty when nothing is.
std::vector<std::string> Faults(QWidget& d)
{
    std::vector<std::string> faults;
    const QRect frame = FrameOf(d);
    if (frame.width() < 40) return faults; // gone before it was mapped
    if (frame.width() > kScreenWidth || frame.height() > kScreenHeight)
        faults.push_back("is " + std::to_string(frame.width()) + " x " +
                         std::to_string(frame.height()));
    // On a screen of that size the dialog shows all of itself: its buttons must lie in it.
    const QRect reach = d.geometry();
    for (int id : {1, 2}) {
        auto* b = d.findChild<QAbstractButton*>(QStringLiteral("ctl_%1").arg(id));
        if (!b) continue;
        const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        if (b->isVisible() && !reach.contains(r))
            faults.push_back(id == 1 ? "OK out of reach" : "Cancel out of reach");
    }
    QFont bold = d.font();
    bold.setBold(true);
    if (QFontMetrics(bold).horizontalAdvance(d.windowTitle()) + 80 > frame.width())
        faults.push_back("title cut at " + std::to_string(frame.width()) + " px");
    for (QGroupBox* g : d.findChildren<QGroupBox*>())
        for (QLabel* l : g->findChildren<QLabel*>())
            if (!g->title().isEmpty() && Plain(l->text()) == Plain(g->title()))
                faults.push_back("label repeats the group \"" + g->title().toStdString() + "\"");
    // A dialog far larger than what it shows: its controls and their margins leave most of it
    // empty (columns beside a half-empty one, room kept for rows it does not show).
    const double filled = FilledShare(d);
    if (filled < 0.42)
        faults.push_back("is " + std::to_string(d.width()) + " x " + std::to_string(d.height()) +
                         " and its controls fill " + std::to_string(int(100 * filled)) +
                         " % of it");
    for (const QString& t : Texts(d))
        for (const char* wrong : {"Gausian", "Sygmoid", "grithm", "Formular"})
            if (t.contains(QLatin1String(wrong)))
                faults.push_back("spelling: \"" + t.toStdString() + "\"");
    return faults;
}

// Labels inside a group box, in reading order: column by column, top to bottom.
QStringList LabelsInReadingOrder(QWidget& d, const QString& group)
{
    QGroupBox* box = nullptr;
    for (QGroupBox* g : d.findChildren<QGroupBox*>())
        if (g->title() == group) box = g;
    if (!box) return {};
    std::vector<std::pair<QPoint, QString>> at;
    for (QLabel* l : box->findChildren<QLabel*>())
        at.emplace_back(l->mapTo(box, QPoint(0, 0)), l->text());
    std::sort(at.begin(), at.end(), [](const auto& a, const auto& b) {
        return a.first.x() != b.first.x() ? a.first.x() < b.first.x() : a.first.y() < b.first.y();
    });
    QStringList out;
    for (const auto& p : at) out << p.second;
    return out;
}

// Group captions in reading order (boxes that start left of another come first).
QStringList GroupsInReadingOrder(QWidget& d)
{
    std::vector<std::pair<QPoint, QString>> at;
    for (QGroupBox* g : d.findChildren<QGroupBox*>())
        at.emplace_back(g->mapTo(&d, QPoint(0, 0)), g->title());
    std::sort(at.begin(), at.end(), [](const auto& a, const auto& b) {
        return a.first.x() != b.first.x() ? a.first.x() < b.first.x() : a.first.y() < b.first.y();
    });
    QStringList out;
    for (const auto& p : at) out << p.second;
    return out;
}

class DialogsOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!OnScreen()) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
        const QSize screen = QGuiApplication::primaryScreen()->size();
        ASSERT_GE(screen.width(), kScreenWidth);
        ASSERT_GE(screen.height(), kScreenHeight);
    }

    // Shows a dialog, waits for the window manager, notes its faults under the name.
    void Look(QWidget& d, const std::string& name)
    {
        (void)QTest::qWaitForWindowExposed(&d);
        // Mapped and placed by the window manager (a dialog may fill in before it shows).
        QElapsedTimer wait;
        wait.start();
        while (d.isVisible() && FrameOf(d).width() < 40 && wait.elapsed() < 30000) Settle(20);
        Settle(60);
        if (!d.isVisible()) return;
        const std::string title = name + " (" + d.windowTitle().toStdString() + ")";
        for (const std::string& f : Faults(d)) m_faults[title].push_back(f);
        std::cout << "  " << title << ": " << FrameOf(d).width() << " x " << FrameOf(d).height()
                  << ", " << int(100 * FilledShare(d)) << " % filled\n";
        ++m_looked;
    }

    std::string Report() const
    {
        std::string r;
        for (const auto& [name, faults] : m_faults) {
            r += "\n  " + name + ":";
            for (const std::string& f : faults) r += " " + f + ";";
        }
        return r;
    }

    std::map<std::string, std::vector<std::string>> m_faults;
    int m_looked = 0;
};

TEST_F(DialogsOnScreen, ParameterDialogsFitAndReadInTheirOrder)
{
    GuiSession s({"--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    s.Frame().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.Frame()));
    std::set<int> shown;
    for (int id = 1; id < 2000; ++id) {
        CTechParams work;
        auto dialog = paramdlg::Create(id, work);
        if (!dialog) continue;
        dialog->setParent(&s.Frame(), Qt::Dialog);
        dialog->InitDialog();
        dialog->show();
        Look(*dialog, "parameters " + std::to_string(id));
        shown.insert(id);
        if (id == 826) {
            const QStringList bands = {"100K - 1M Hz :",
                                       "10K - 100K Hz :",
                                       "1K - 10K Hz :",
                                       "100 - 1K Hz :",
                                       "10 - 100 Hz :",
                                       "1 - 10 Hz :",
                                       "0.1 - 1 Hz (cycles)",
                                       "0.01 - 0.1 Hz (cycles)",
                                       "0.001 - 0.01 Hz (cycles)",
                                       ".0001 - .001 Hz (cycles)",
                                       ".00001 - .0001 Hz (cyc)"};
            EXPECT_EQ(LabelsInReadingOrder(*dialog, "Avrg/Cycles"), bands);
            EXPECT_EQ(LabelsInReadingOrder(*dialog, "Points / Decade Freq"), bands);
        }
        if (id == 343) {
            QStringList sequences;
            for (int k = 1; k <= 12; ++k)
                sequences
                    << (k % 2 ? QStringLiteral("Sequence %1%2 Sweep").arg(k).arg(k == 7 ? "" : ":")
                              : QStringLiteral("Sequence %1: Step").arg(k));
            EXPECT_EQ(GroupsInReadingOrder(*dialog), sequences);
            EXPECT_EQ(LabelsInReadingOrder(*dialog, "Sequence 1: Sweep"),
                      (QStringList{"Init E (V)", "Final E (V)", "Scan Rate (V/s)"}));
        }
        dialog->close();
    }
    EXPECT_TRUE(shown.count(826) && shown.count(343));
    EXPECT_TRUE(m_faults.empty()) << m_looked << " dialogs looked at;" << Report();
}

TEST_F(DialogsOnScreen, EveryDialogOfTheMenusFitsTheScreen)
{
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    InstallSeriesDialogs(); // as the program's start installs them
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_EQ(s.ChooseCv(CvSettings{}), "");
    ASSERT_TRUE(s.RunExperiment(nullptr, 30000)); // data for the data commands

    // Each modal window that comes up is looked at and cancelled; the data-file dialogs and
    // the message boxes are answered without a window.
    std::string item;
    QTimer timer;
    std::set<QWidget*> seen;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible() || seen.count(w)) return;
        seen.insert(w);
        timer.stop(); // the look waits in the event loop
        Look(*w, item);
        if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        else w->close();
        timer.start();
    });
    const auto oldFiles = DataFileDialogs::SetResponder(
        [](const SFileDialogRequest&) { return SFileDialogResult{}; });
    timer.start();
    // Commands that run, close or leave: not dialogs.
    const std::set<unsigned> skipped = {ID_APP_EXIT, ID_FILE_CLOSE, ID_RUN_EXPERIMENT};
    for (QAction* top : frame.menuBar()->actions()) {
        if (!top->menu()) continue;
        for (QAction* a : top->menu()->actions()) {
            if (a->isSeparator() || a->menu()) continue;
            const unsigned id = a->data().toUInt();
            if (skipped.count(id)) continue;
            Q_EMIT top->menu()->aboutToShow();
            if (!a->isEnabled()) continue;
            item = (Plain(top->text()) + " > " + Plain(a->text())).toStdString();
            seen.clear();
            a->trigger();
            Settle(60);
            if (!s.App().GetActiveRoDoc()) break;
        }
        if (!s.App().GetActiveRoDoc()) break;
    }
    timer.stop();
    DataFileDialogs::SetResponder(oldFiles);
    EXPECT_GT(m_looked, 20);
    EXPECT_TRUE(m_faults.empty()) << m_looked << " dialogs looked at;" << Report();
}

// Whether the dialogs a script expects have all come and been dealt with within ms.
bool AwaitDone(ModalScript& script, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!script.Done() && t.elapsed() < ms) QTest::qWait(5);
    return script.Done();
}

// The dialogs that show some of their rows only, as a person reaches them after a CV of the
// couple: the digital simulation's Kinetics and Conc for one reaction, CV Fitting's
// parameters for one line; then the font dialog, whose swatches show their colours only, and
// View > SECM Probe Status, a panel that stays on the screen.
TEST_F(DialogsOnScreen, DialogsThatShowPartOfTheirRowsTakeTheSizeOfWhatTheyShow)
{
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMainFrame& frame = s.Frame();
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    ASSERT_EQ(s.ChooseCv(CvSettings{}), "");
    const auto look = [this](const char* name) {
        return [this, name](QWidget& d) {
            Look(d, name);
            static_cast<vnk::ui::CTableDialog&>(d).OnCancel();
        };
    };
    {
        ModalScript script;
        script.Expect("mechanism", ModalScript::TitleIs("Digital Simulation"), [&](QWidget& w) {
            vnk::test::Control<QPlainTextEdit>(w, 349)->setPlainText("A + e = B");
            for (const auto& [button, title] :
                 {std::pair{383, "Potentials and Rate Constants"},
                  {382, "Concentration and Diffusion Coefficients"}}) {
                ModalScript inner;
                inner.Expect(title, ModalScript::TitleIs(title), look(title));
                vnk::test::Control<QPushButton>(w, button)->click();
                EXPECT_TRUE(inner.Done()) << inner.Report();
            }
            static_cast<vnk::ui::CTableDialog&>(w).OnOK();
        });
        // The command opens the dialog at the window's next paint, which a loaded machine
        // may bring late: the test waits for the dialog to have come and gone.
        ASSERT_TRUE(s.ChooseMenu("Sim", "Mechanism..."));
        EXPECT_TRUE(AwaitDone(script, 30000)) << script.Report();
        CRoDoc& d = s.Doc();
        QElapsedTimer t;
        t.start();
        while ((d.m_bSimPending || d.m_bRunning) && t.elapsed() < 30000) QTest::qWait(5);
        ASSERT_FALSE(d.m_bSimPending || d.m_bRunning);
    }
    ASSERT_TRUE(s.RunExperiment(nullptr, 30000)); // a CV to fit
    {
        ModalScript script;
        script.Expect("confirm", ModalScript::TitleIs("Digital Simulation"),
                      [](QWidget& w) { static_cast<vnk::ui::CTableDialog&>(w).OnOK(); });
        script.Expect("fit", ModalScript::TitleIs("CV Fitting Parameter"),
                      look("CV Fitting Parameter"));
        ASSERT_TRUE(s.ChooseMenu("Sim", "CV Fitting"));
        EXPECT_TRUE(AwaitDone(script, 30000)) << script.Report();
    }
    {
        ModalScript script;
        script.Expect("font", ModalScript::TitleIs("Font Selection"), [&](QWidget& d) {
            Look(d, "Graphics > Font...");
            EXPECT_FALSE(Texts(d).contains(QStringLiteral("Color"))) << "text over a swatch";
            static_cast<vnk::ui::CTableDialog&>(d).OnCancel();
        });
        ASSERT_TRUE(s.ChooseMenu("Graphics", "Font..."));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    ASSERT_TRUE(s.ChooseMenu("View", "SECM Probe Status..."));
    QWidget* panel = vnk::test::ShownTopLevel("ProbeStatusPanel");
    ASSERT_NE(panel, nullptr);
    Look(*panel, "View > SECM Probe Status...");
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(room.contains(FrameOf(*panel))) << "the panel's frame " << FrameOf(*panel).bottom()
                                                << " px down, the screen's " << room.bottom();
    EXPECT_EQ(m_looked, 5);
    EXPECT_TRUE(m_faults.empty()) << m_looked << " dialogs looked at;" << Report();
}

} // namespace
