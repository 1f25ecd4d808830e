/*
 * Starts the instrument process and the application for one test, then drives the program through
 * its menus and modal dialogs. Dialog work follows one pattern: the steps are registered in a
 * ModalScript, ChooseMenu triggers the item, and the script's report becomes the error text. Runs
 * are followed by a timer that keeps ticking while the run pumps messages. The constructor
 * installs process-wide hooks and the destructor takes the pump and cursor hooks out again, so
 * sessions should not overlap.
 */
#include "GuiSession.h"

#include "ModalScript.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "app/CommandRouter.h"
#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/ui/CAxisOptionsDlg.h"
#include "document/ui/CColorSelectionDlg.h"
#include "document/ui/CFontSelectionDlg.h"
#include "document/ui/CGraphOptionsDlg.h"
#include "document/ui/CInsertTextDlg.h"
#include "document/ui/PeakDefinitionDlg.h"
#include "link/LinkState.h"
#include "macro/ui/MacroDialogs.h"
#include "params/ui/ParamDialogRegistry.h"
#include "platform/RecordingSurface.h"
#include "platform/Ticks.h"
#include "platform/WaitCursor.h"
#include "platform/ui/CTableDialog.h"
#include "platform/ui/CursorService.h"
#include "platform/ui/QtPlatform.h"
#include "support/FreshSettings.h"
#include "support/RunHost.h"
#include "view/ui/CRoView.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace vnk::test {

namespace {

constexpr int kTickMs = 30;

// An id without an edit is passed over silently, and the dialog keeps the value it came up with.
void Type(QWidget& dialog, int id, const std::string& text)
{
    if (auto* edit = Control<QLineEdit>(dialog, id)) edit->setText(QString::fromStdString(text));
}

void Click(QWidget& dialog, int id)
{
    if (auto* button = Control<QPushButton>(dialog, id)) button->click();
}

} // namespace

GuiSession::GuiSession(std::vector<std::string> instrumentArgs, std::vector<std::string> appArgs,
                       const std::function<void()>& beforeStart)
{
    FreshSettings();
    ResetRunGlobals();
    m_instrument = std::make_unique<InstrumentProcess>(std::move(instrumentArgs));
    // On this return m_app stays null, so a test must check Started() before it calls Frame(),
    // Doc() or the menu methods.
    if (!m_instrument->Started()) {
        m_error = "instrument: " + m_instrument->Error();
        return;
    }
    paramdlg::InstallParamDialogs();
    InstallMacroDialogs();
    InstallColorSelectionDialog();
    InstallGraphOptionsDialogs();
    InstallAxisOptionsDialog();
    InstallFontSelectionDialog();
    InstallInsertTextDialog();
    InstallPeakDefinitionDialogs();
    // The run pumps messages through the platform's pump, as the program's does.
    vnk::SetMessagePump([] { QCoreApplication::processEvents(vnk::PumpFlags()); });
    vnk::InstallWaitCursor();
    // Called after the installs above, so a test can replace a dialog or the pump with its own
    // before the program starts.
    if (beforeStart) beforeStart();
    m_app = std::make_unique<CRoApp>(std::move(appArgs));
    if (!m_app->InitInstance() || !m_app->GetActiveRoDoc()) m_error = "the program did not start";
}

GuiSession::~GuiSession()
{
    // The trace is printed while the instrument object still exists, and only when the test has
    // failed.
    if (m_instrument && ::testing::Test::HasFailure()) m_instrument->PrintTraceTail();
    if (m_app) {
        m_app->CloseAllDocuments();
        m_app->ExitInstance();
        m_app.reset();
    }
    // The hooks are cleared only after the application is gone, so closing it can still pump
    // messages. The instrument and the folder are members declared before m_app and are destroyed
    // after this body, so both outlast the program.
    vnk::SetMessagePump(nullptr);
    vnk::SetWaitCursorHandler(nullptr);
    CloseComPort();
    ResetRunGlobals();
}

CMainFrame& GuiSession::Frame() { return *m_app->MainFrame(); }

CRoDoc& GuiSession::Doc() { return *m_app->GetActiveRoDoc(); }

CChildFrame* GuiSession::DocumentWindow() { return Frame().FindChildFrame(&Doc()); }

void GuiSession::Command(unsigned nID)
{
    // Brings the action up to date without opening a menu. Unlike ChooseMenu, this reports nothing
    // when the command is greyed.
    Frame().Router().UpdateCommand(nID);
    Frame().Router().Action(nID)->trigger();
}

namespace {
// The text as the menu shows it: access-key marks left out, "&&" read as one "&".
QString Plain(const QString& text)
{
    // Cuts off the shortcut after the tab, then parks "&&" as character 1 so that removing the
    // single marks spares it: "Save &As...\tF12" gives "Save As...", and "A && B" gives "A & B".
    QString t = text.section('\t', 0, 0);
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove('&');
    return t.replace(QChar(1), QChar('&'));
}
QMenu* MenuOf(CMainFrame& frame, const std::string& menu)
{
    for (QAction* top : frame.menuBar()->actions())
        if (top->menu() && Plain(top->text()).toStdString() == menu) return top->menu();
    return nullptr;
}
} // namespace

QAction* GuiSession::MenuItem(const std::string& menu, const std::string& item)
{
    if (QMenu* m = MenuOf(Frame(), menu))
        for (QAction* a : m->actions())
            if (!a->isSeparator() && Plain(a->text()).toStdString() == item) return a;
    return nullptr;
}

bool GuiSession::ChooseMenu(const std::string& menu, const std::string& item)
{
    QMenu* m = MenuOf(Frame(), menu);
    QAction* a = MenuItem(menu, item);
    if (!m || !a) return false;
    // Emitted before isEnabled() is asked, because the items take their states from this signal.
    Q_EMIT m->aboutToShow();
    if (!a->isEnabled()) return false;
    // A modal dialog opened by the item runs inside trigger(), so callers can ask their script for
    // its result as soon as this method returns.
    a->trigger();
    return true;
}

bool GuiSession::Enabled(unsigned nID)
{
    Frame().Router().UpdateCommand(nID);
    return Frame().Router().Action(nID)->isEnabled();
}

std::string GuiSession::ChooseCv(const CvSettings& cv, int* templateShown)
{
    ModalScript script;
    // Both steps are registered before the menu is chosen. The chooser is known by its list 1120,
    // the second dialog by its title. The lambdas may hold cv by reference because they run before
    // this method returns.
    script.Expect(
        "technique chooser", [](QWidget& w) { return Control<QListWidget>(w, 1120) != nullptr; },
        [](QWidget& w) {
            QListWidget* list = Control<QListWidget>(w, 1120);
            const auto rows = list->findItems("CV - Cyclic Voltammetry", Qt::MatchExactly);
            if (!rows.isEmpty()) list->setCurrentItem(rows.front());
            Click(w, 1);
        });
    script.Expect("cyclic voltammetry parameters",
                  ModalScript::TitleIs("Cyclic Voltammetry Parameters"), [&](QWidget& w) {
                      // *templateShown is left untouched when the dialog is not a CTableDialog, so
                      // the caller should give it a starting value.
                      if (auto* t = qobject_cast<vnk::ui::CTableDialog*>(&w); t && templateShown)
                          *templateShown = t->TemplateId();
                      Type(w, 128, cv.segments);
                      Type(w, 149, cv.highE);
                      Type(w, 134, cv.initE);
                      Type(w, 150, cv.lowE);
                      Type(w, 139, cv.quietTime);
                      Type(w, 137, cv.scanRate);
                      Type(w, 138, cv.sampleInterval);
                      Type(w, 135, cv.finalE);
                      if (auto* p = Control<QComboBox>(w, 436)) p->setCurrentIndex(cv.polarity);
                      if (auto* s = Control<QComboBox>(w, 321))
                          s->setCurrentIndex(cv.sensitivityIndex);
                      // Runs after the standard fields, so it can overwrite any of them, and
                      // before the OK click.
                      if (cv.more) cv.more(w);
                      Click(w, 1);
                  });
    if (!ChooseMenu("Setup", "Technique...")) return "Setup > Technique... is missing or greyed";
    return script.Done() ? std::string() : script.Report();
}

namespace {

// The chooser's step: the entry that starts with `entry` picked and OK; *listed says whether
// the chooser had it.
void ExpectChooserEntry(ModalScript& script, const std::string& entry, bool* listed)
{
    // OK is clicked even when the entry is not found, so the chooser closes and does not hold up
    // the test; *listed then tells the caller. The flag is written through the pointer and has to
    // live as long as the script. When several entries match, the first one is taken.
    script.Expect(
        "technique chooser", [](QWidget& w) { return Control<QListWidget>(w, 1120) != nullptr; },
        [entry, listed](QWidget& w) {
            QListWidget* list = Control<QListWidget>(w, 1120);
            const auto rows = list->findItems(QString::fromStdString(entry), Qt::MatchStartsWith);
            *listed = !rows.isEmpty();
            if (*listed) list->setCurrentItem(rows.front());
            Click(w, 1);
        });
}

// The parameter dialog after the chooser: filled by `fill`, then OK.
void ExpectParameterDialog(ModalScript& script, const std::function<void(QWidget&)>& fill)
{
    // Accepts whatever dialog lacks the chooser's list, so no title has to be known. That works
    // only as the step after the chooser.
    script.Expect(
        "technique parameters", [](QWidget& w) { return Control<QListWidget>(w, 1120) == nullptr; },
        [fill](QWidget& w) {
            fill(w);
            Click(w, 1);
        });
}

} // namespace

bool GuiSession::ChooseTechnique(const std::string& entry)
{
    bool listed = false;
    ModalScript script;
    ExpectChooserEntry(script, entry, &listed);
    // Comes only when the technique changes (or every time with "always show").
    ExpectParameterDialog(script, [](QWidget&) {});
    // The script's own result is left out on purpose: the second step may rightly never happen, so
    // only the listing counts.
    return ChooseMenu("Setup", "Technique...") && listed;
}

std::string GuiSession::ChooseTechniqueWith(const std::string& entry,
                                            const std::function<void(QWidget&)>& fill)
{
    bool listed = false;
    ModalScript script;
    ExpectChooserEntry(script, entry, &listed);
    ExpectParameterDialog(script, fill);
    if (!ChooseMenu("Setup", "Technique...")) return "Setup > Technique... is missing or greyed";
    // Asked before the script's report, so that a misspelt entry is named as such. Here the
    // parameter dialog has to appear, as Done() covers both steps.
    if (!listed) return "the chooser lists no " + entry;
    return script.Done() ? std::string() : script.Report();
}

std::string GuiSession::ChooseTechniqueTyping(const std::string& entry,
                                              const std::vector<std::pair<int, std::string>>& typed)
{
    return ChooseTechniqueWith(entry, [&](QWidget& w) {
        for (const auto& [id, text] : typed) Type(w, id, text);
    });
}

bool GuiSession::RunExperiment(const std::function<void()>& whileRunning, int limitMs)
{
    // The document is fixed here, so the ticks watch the same one throughout.
    CRoDoc& doc = Doc();
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    bool timedOut = false;
    QTimer tick;
    tick.setInterval(kTickMs);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (doc.m_bRunning) {
            if (clock.elapsed() > limitMs && !timedOut) {
                // Stop is sent once, at the first tick past the limit. The ticks then go on, still
                // calling whileRunning, until m_bRunning drops, so the method does not return in
                // the middle of a run.
                timedOut = true;
                Command(ID_STOP_RUN);
            }
            if (whileRunning) whileRunning();
            return;
        }
        // Ended (or never started: Run Experiment refused before the paint took it).
        if (doc.m_bRunStarted || clock.elapsed() > limitMs) loop.quit();
    });
    // Started before the menu is chosen, so that ticks arrive wherever the run pumps messages. A
    // quit() that comes before exec() has no effect, but the next tick repeats it.
    tick.start();
    if (!ChooseMenu("Control", "Run Experiment")) return false;
    loop.exec();
    tick.stop();
    // A run that had to be stopped counts as failed even though it started; one that never started
    // fails once the limit has passed.
    return !timedOut && doc.m_bRunStarted;
}

std::string GuiSession::OpenFile(const std::string& path)
{
    ModalScript script;
    script.Expect(
        "open", [](QWidget& w) { return qobject_cast<QFileDialog*>(&w) != nullptr; },
        [path](QWidget& w) {
            if (auto* edit = w.findChild<QLineEdit*>("fileNameEdit"))
                edit->setText(QString::fromStdString(path));
            // accept() is protected in QFileDialog, so it is invoked by name. "fileNameEdit" is
            // the object name of the name field in Qt's own dialog, not in a native one.
            QMetaObject::invokeMethod(qobject_cast<QDialog*>(&w), "accept");
        });
    if (!ChooseMenu("File", "Open...")) return "File > Open... is missing or greyed";
    return script.Done() ? std::string() : script.Report();
}

std::string GuiSession::RunShortCv()
{
    CvSettings cv;
    cv.scanRate = "1";
    cv.sampleInterval = "0.002";
    const std::string chosen = ChooseCv(cv);
    if (!chosen.empty()) return chosen;
    return RunExperiment(nullptr, 60000) ? std::string() : "the CV did not run to its end";
}

QImage GuiSession::ViewImage()
{
    CChildFrame* child = DocumentWindow();
    // Without a window or view the image is null, and InkedPixels counts 0 for it.
    return child && child->View() ? child->View()->grab().toImage() : QImage();
}

int InkedPixels(const QImage& image)
{
    int n = 0;
    // One 32-bit layout lets each row be read as QRgb; the mask below drops the top byte, so
    // 0xFFFFFFFF counts as white.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if ((row[x] & 0xFFFFFF) != 0xFFFFFF) ++n;
    }
    return n;
}

bool ShowMainWindow(GuiSession& s)
{
    s.Frame().show();
    // False when the window is not exposed within Qt's default waiting time.
    return QTest::qWaitForWindowExposed(&s.Frame());
}

std::vector<std::string> DrawnTexts(GuiSession& s)
{
    auto* view = dynamic_cast<CRoView*>(s.DocumentWindow()->View());
    if (!view) return {};
    // The surface takes the view's size, so the drawing is laid out for the same area as on the
    // screen. OnDraw is called directly, with no paint event needed.
    vnk::RecordingSurface dc(view->width(), view->height());
    view->OnDraw(&dc);
    return dc.Texts();
}

} // namespace vnk::test
