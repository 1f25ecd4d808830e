// Every item of every menu and of the toolbar, chosen as a person chooses it, against
// vnk-instrument after a CV: an enabled item opens a dialog or a message, changes the
// document, its window or the frame, or talks to the instrument; none is enabled and inert.
// The commands still to be built stay greyed, and the walk prints them. A technique without
// a run procedure refuses Run Experiment before anything is sent and keeps the present data.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "app/CommandRouter.h"
#include "control/RunRequests.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/CTechniqueInfo.h"
#include "document/CommandIds.h"
#include "document/NotYetBuilt.h"
#include "document/TechniqueId.h"
#include "document/ui/CTechniqueDlg.h"
#include "document/ui/SeriesDialogs.h"
#include "params/CTechParams.h"
#include "params/ParamDialogHost.h"
#include "params/ui/ParamDialogRegistry.h"
#include "run/CRunEngine.h"
#include "view/ui/CRoView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>

namespace {

using vnk::test::Control;
using vnk::test::CvSettings;
using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::Pump;

QString Plain(const QString& text) { return text.section('\t', 0, 0).remove('&'); }

// Every modal window that comes up is noted and cancelled, so no command waits for a person.
class CancelEveryDialog {
public:
    CancelEveryDialog()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            m_seen.push_back(w->windowTitle().toStdString());
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
            else w->close();
        });
        m_timer.start();
        m_oldFiles = DataFileDialogs::SetResponder([this](const SFileDialogRequest& r) {
            m_seen.push_back("file dialog: " + r.title);
            return SFileDialogResult{};
        });
    }
    ~CancelEveryDialog() { DataFileDialogs::SetResponder(m_oldFiles); }
    size_t Count() const { return m_seen.size(); }

private:
    QTimer m_timer;
    std::vector<std::string> m_seen;
    DataFileDialogs::Responder m_oldFiles;
};

// What a person could see change: the documents, their windows, the frame, the clipboard.
std::string Fingerprint(GuiSession& s)
{
    std::ostringstream f;
    CRoApp& app = s.App();
    f << app.Documents().size() << ' ' << app.GetActiveRoDoc() << ' ';
    if (CRoDoc* d = app.GetActiveRoDoc())
        f << d->m_nTechnique << ' ' << d->m_nPoints << ' ' << d->m_strDataTitle << ' '
          << d->m_bDataSaved << ' ' << d->m_bProbeStatusShown << ' ' << d->m_nPlotType << ' '
          << d->m_bZoomMode << ' ' << d->m_bRunning << ' ';
    CMainFrame& frame = s.Frame();
    for (QMdiSubWindow* w : frame.MdiArea()->subWindowList()) {
        const QRect g = w->geometry();
        f << g.x() << ',' << g.y() << ',' << g.width() << ',' << g.height() << ','
          << int(w->windowState()) << ' ';
        if (auto* view = dynamic_cast<CRoView*>(static_cast<CChildFrame*>(w)->View()))
            f << view->m_nPlotPaints << ' ';
    }
    for (unsigned id : frame.ToolbarLayout()) f << id << ',';
    for (QToolBar* bar : frame.findChildren<QToolBar*>()) f << bar->isVisible();
    f << ' ' << QGuiApplication::clipboard()->image().cacheKey() << ' ' << frame.isVisible();
    for (QWidget* w : QApplication::topLevelWidgets()) f << (w->isVisible() ? 'v' : '.');
    return f.str();
}

struct Walked {
    std::string path;
    unsigned id;
    bool enabled;
};

TEST(MenuWalk, EveryEnabledItemOfTheMenusAndTheToolbarDoesItsWork)
{
    GuiSession s({"--redox", "--conc", "2.5e-7", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    InstallSeriesDialogs(); // as the program's start installs them
    CvSettings cv;
    cv.segments = "2";
    ASSERT_EQ(s.ChooseCv(cv), "");
    ASSERT_TRUE(s.RunExperiment(nullptr, 30000)); // data for the data commands
    ASSERT_GT(s.Doc().m_nPoints, 100);
    CMainFrame& frame = s.Frame();

    // The items in menu order, then the toolbar's own buttons; Exit goes last.
    std::vector<std::pair<std::string, QAction*>> items;
    std::set<QAction*> listed;
    QAction* exitItem = nullptr;
    for (QAction* top : frame.menuBar()->actions()) {
        if (!top->menu()) continue;
        for (QAction* a : top->menu()->actions()) {
            if (a->isSeparator()) continue;
            const std::string path = (Plain(top->text()) + " > " + Plain(a->text())).toStdString();
            listed.insert(a);
            if (a->data().toUInt() == ID_APP_EXIT) exitItem = a;
            else items.emplace_back(path, a);
        }
    }
    for (QToolBar* bar : frame.findChildren<QToolBar*>())
        if (bar->isVisible())
            for (QAction* a : bar->actions())
                if (!a->isSeparator() && listed.insert(a).second)
                    items.emplace_back("toolbar > " + a->toolTip().toStdString(), a);
    ASSERT_NE(exitItem, nullptr);

    std::vector<Walked> walked;
    std::vector<std::string> inert;
    auto choose = [&](const std::string& path, QAction* a) {
        const unsigned id = a->data().toUInt();
        s.Frame().Router().UpdateCommand(id);
        walked.push_back({path, id, a->isEnabled()});
        if (!a->isEnabled()) return;
        if (id == ID_WINDOW_ARRANGE) {
            // Arrange Icons has icons to arrange: the window minimised somewhere in the middle.
            if (QMdiSubWindow* w = s.Frame().MdiArea()->activeSubWindow()) {
                w->showMinimized();
                w->move(150, 100);
            }
        }
        Pump(60);
        CancelEveryDialog dialogs;
        const size_t boxes = s.Boxes().Requests().size();
        const size_t sent = s.Instrument().Trace().size();
        const std::string before = Fingerprint(s);
        if (id == ID_RUN_EXPERIMENT) {
            // The run goes on inside the event loop; its controls are chosen while it runs:
            // Pause twice, then Stop.
            CRoDoc& doc = s.Doc();
            const int pointsBefore = doc.m_nPoints;
            std::vector<unsigned> controls = {ID_PAUSE_RESUME, ID_PAUSE_RESUME, ID_STOP_RUN};
            std::vector<std::string> failures;
            QTimer during;
            during.setInterval(30);
            int ticks = 0;
            QObject::connect(&during, &QTimer::timeout, [&] {
                // Some points first, so the stopped run leaves data to the commands after it.
                if (!doc.m_bRunning || !doc.m_bRunStarted || controls.empty() || ++ticks < 10)
                    return;
                const unsigned control = controls.front();
                controls.erase(controls.begin());
                s.Frame().Router().UpdateCommand(control);
                QAction* c = s.Frame().Router().Action(control);
                if (!c->isEnabled()) failures.push_back(std::to_string(control) + " greyed");
                const int32_t paused = g_bPauseRequest;
                c->trigger();
                if (control == ID_PAUSE_RESUME && g_bPauseRequest == paused)
                    failures.push_back("Pause / Resume did not change the pause request");
            });
            during.start();
            a->trigger();
            QElapsedTimer limit;
            limit.start();
            while ((doc.m_bRunning || !doc.m_bRunStarted) && limit.elapsed() < 20000) Pump(10);
            during.stop();
            EXPECT_FALSE(doc.m_bRunning) << "the run did not end";
            EXPECT_TRUE(controls.empty()) << "the run ended before its controls were tried";
            EXPECT_TRUE(failures.empty()) << failures.front();
            EXPECT_LT(doc.m_nPoints, pointsBefore) << "Stop Run did not stop the run";
            // Stopped before its first point (a slow start): a whole run gives the commands
            // after it their data.
            if (doc.m_nPoints == 0) {
                EXPECT_TRUE(s.RunExperiment(nullptr, 30000));
            }
            return;
        }
        a->trigger();
        Pump(60);
        const bool acted = dialogs.Count() > 0 || s.Boxes().Requests().size() > boxes ||
                           s.Instrument().Trace().size() > sent || Fingerprint(s) != before;
        if (!acted) inert.push_back(path);
    };
    for (const auto& [path, a] : items) choose(path, a);

    std::ostringstream greyed;
    for (const Walked& w : walked)
        if (!w.enabled)
            greyed << "  " << w.path << " (" << w.id
                   << (vnk::IsNotYetBuilt(w.id) ? ", not yet built" : ", by its rule") << ")\n";
    std::cout << "Greyed after a CV:\n" << greyed.str();
    std::cout << "Not yet built:";
    for (unsigned id : vnk::NotYetBuiltCommands()) std::cout << ' ' << id;
    std::cout << '\n';

    std::string inertList;
    for (const std::string& path : inert) inertList += "\n  " + path;
    EXPECT_TRUE(inert.empty()) << "enabled and inert:" << inertList;
    for (const Walked& w : walked) {
        if (vnk::IsNotYetBuilt(w.id)) {
            EXPECT_FALSE(w.enabled) << w.path;
        }
    }
    // The built file commands are on after a run.
    for (unsigned id : {ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP,
                        ID_UPDATE_PROGRAM})
        EXPECT_TRUE(std::any_of(walked.begin(), walked.end(), [id](const Walked& w) {
            return w.id == id && w.enabled;
        })) << id;

    // The accelerators of the built file commands.
    EXPECT_EQ(frame.Router().Action(ID_FILE_SAVE_AS)->shortcut(), QKeySequence("Ctrl+S"));
    EXPECT_EQ(frame.Router().Action(ID_FILE_PRINT)->shortcut(), QKeySequence("Ctrl+P"));

    // File > Exit closes the program's windows (the unsaved run is asked about).
    {
        CancelEveryDialog dialogs;
        s.Boxes().Answer(vnk::IDYES);
        exitItem->trigger();
        Pump(60);
        EXPECT_TRUE(s.App().Documents().empty() || !frame.isVisible() ||
                    !s.Boxes().Requests().empty());
    }
}

// Run Experiment of a technique whose run is still to come: the message, nothing sent, the
// present data as they were.
TEST(RunRefusal, ProbeTechniquesRefuseBeforeAnythingIsSent)
{
    for (const char* code : {"SECM"}) {
        SCOPED_TRACE(code);
        GuiSession s({"--redox", "--speed", "20"});
        ASSERT_TRUE(s.Started()) << s.Error();
        const bool listed = s.ChooseTechnique(std::string(code) + " - ");
        if (!listed) {
            std::cout << code << " is not offered for this instrument\n";
            continue;
        }
        CRoDoc& doc = s.Doc();
        ASSERT_NE(doc.m_nTechnique, TECH_CV);
        // SECM images in its modes 0 .. 4; a stored mode beyond them has no procedure.
        doc.m_nProbeMode = 5;
        Pump(300);
        const std::string title = doc.m_strDataTitle;
        const int points = doc.m_nPoints;
        const int32_t saved = doc.m_bDataSaved;
        const size_t sent = s.Instrument().Trace().size();
        s.Boxes().Clear();
        ASSERT_TRUE(s.ChooseMenu("Control", "Run Experiment"));
        Pump(500);
        ASSERT_EQ(s.Boxes().Texts().size(), 1u);
        EXPECT_EQ(s.Boxes().Texts().front(),
                  "Running " + doc.m_strTechName +
                      " is not available in this version of the program." +
                      "\n\nThe present data are kept.");
        EXPECT_EQ(doc.m_bRunning, 0);
        EXPECT_EQ(doc.m_bRunStarted, 0);
        EXPECT_EQ(doc.m_strDataTitle, title);
        EXPECT_EQ(doc.m_nPoints, points);
        EXPECT_EQ(doc.m_bDataSaved, saved);
        EXPECT_EQ(s.Instrument().Trace().size(), sent) << "something went to the instrument";
    }
}

// A technique the chooser does not offer, as a data file of it leaves the document, is
// refused by Run Experiment before anything is sent, special step functions included (its run
// would acquire nothing and end as a success).
TEST(RunRefusal, TechniquesNotOfferedAreRefusedBeforeAnythingIsSent)
{
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CRoDoc& doc = s.Doc();
    const struct {
        int technique;
        const char* name;
    } cases[] = {{TECH_QCM, "Quartz Crystal Microbalance"},
                 {TECH_SSTEP, "Special Step Functions"},
                 {TECH_SONIC, "CP with Sonic"},
                 {TECH_ICHRG, "Galvanostatic Charge-Discharge"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(CTechniqueDlg::IsTechniqueAvailable(c.technique), 0);
        doc.m_nTechnique = c.technique;
        doc.m_bPolarographic = doc.m_bStripping = 0;
        Pump(100);
        const int points = doc.m_nPoints;
        const size_t sent = s.Instrument().Trace().size();
        s.Boxes().Clear();
        ASSERT_TRUE(s.ChooseMenu("Control", "Run Experiment"));
        Pump(500);
        EXPECT_EQ(s.Boxes().Texts(),
                  std::vector<std::string>{"Running " + std::string(c.name) +
                                           " is not available in this version of the program."
                                           "\n\nThe present data are kept."});
        EXPECT_EQ(doc.m_bRunStarted, 0);
        EXPECT_EQ(doc.m_nPoints, points);
        EXPECT_EQ(s.Instrument().Trace().size(), sent) << "something went to the instrument";
    }
}

// Setup > Parameters of a technique whose dialog is still to come says so and changes
// nothing, instead of returning as if the parameters had been edited. The present
// technique's dialog is taken out of the registry for the test.
TEST(RunRefusal, ParametersOfATechniqueWithoutItsDialogSaySo)
{
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    CRoDoc& doc = s.Doc();
    const int templateId =
        paramdlg::ChooseTemplate(doc.m_nTechnique, doc.m_bElectrode2 != 0, doc.m_nModel);
    ASSERT_GT(templateId, 0);
    const paramrows::Table* table = paramdlg::FindTable(templateId);
    ASSERT_NE(table, nullptr) << templateId;
    const paramrows::Table kept = *table;
    paramdlg::Register(templateId, [](CTechParams&) { return nullptr; });
    struct Restore {
        const paramrows::Table& table;
        ~Restore() { paramdlg::Register(table); }
    } restore{kept};
    // Values the dialog's checks would have put right, had it been shown and confirmed.
    doc.m_fInitE = 12.5f;
    doc.m_fScanRate = 0;
    const std::string title = doc.m_strDataTitle;
    s.Boxes().Clear();
    ModalScript none; // no dialog comes up but the message
    ASSERT_TRUE(s.ChooseMenu("Setup", "Parameters..."));
    EXPECT_TRUE(none.Done()) << none.Report();
    EXPECT_EQ(s.Boxes().Texts(),
              (std::vector<std::string>{"The parameter dialog of this technique is not "
                                        "available in this version of the program."}));
    EXPECT_EQ(doc.m_fInitE, 12.5f);
    EXPECT_EQ(doc.m_fScanRate, 0.0f);
    EXPECT_EQ(doc.m_strDataTitle, title);
}

} // namespace
