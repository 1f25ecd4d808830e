/*
 * Compares what a view draws with what the X server displays, and drives the dialogs, mouse and
 * menus that lead there. GrabFromScreen and OwnPicture both deliver RGB32 images, which
 * DifferingPixels can compare value by value. Waiting is done by turning the event loop, since
 * paints, timers and scripted dialog answers arrive through it. The fixtures swap the file dialog
 * responder for the length of a test and own the session.
 */
#include "ScreenHelpers.h"

#include "GuiSession.h"

#include "datafile/ui/CDataFileDialog.h"
#include "document/CRoDoc.h"
#include "document/ui/CGraphOptionsDlg.h"
#include "platform/Ticks.h"
#include "platform/ui/CTableDialog.h"
#include "platform/ui/QPainterSurface.h"
#include "view/ViewGlobals.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace vnk::test {

bool OnScreen() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

QImage GrabFromScreen(QWidget& w)
{
    // Window 0 stands for the whole screen, so the position has to be global; another window
    // covering w would show up in the picture.
    const QPoint at = w.mapToGlobal(QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, at.x(), at.y(), w.width(), w.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage WaitForScreen(QWidget& w, const std::function<bool(const QImage&)>& shows, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const QImage shown = GrabFromScreen(w);
        // Checked after the grab, so even a limit of 0 gives one picture, and a picture that
        // passes late is still returned.
        if (shows(shown) || clock.elapsed() >= limitMs) return shown;
        Pump(20);
    }
}

QImage OwnPicture(CRoView& view)
{
    QImage image(view.width(), view.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    vnk::QPainterSurface dc(&image);
    view.OnDraw(&dc);
    return image;
}

int DifferingPixels(const QImage& a, const QImage& b)
{
    // Pictures of different sizes count as differing in every pixel of a: 100 x 50 against another
    // size gives 5000.
    if (a.size() != b.size()) return a.width() * a.height();
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

ModalScript::Act TypeFileName(const QString& path)
{
    return [path](QWidget& w) {
        if (auto* edit = w.findChild<QLineEdit*>("fileNameEdit")) edit->setText(path);
        if (auto* dialog = qobject_cast<QDialog*>(&w)) QMetaObject::invokeMethod(dialog, "accept");
    };
}

ModalScript::Act TypeFileNames(const std::vector<QString>& paths)
{
    return [paths](QWidget& w) {
        auto* dialog = qobject_cast<QFileDialog*>(&w);
        if (!dialog || paths.empty()) return;
        // The folder goes first because only bare file names are typed below.
        dialog->setDirectory(QFileInfo(paths.front()).absolutePath());
        QString text;
        // For a.dat and b.dat the field reads "a.dat" "b.dat", with the trailing space trimmed
        // off.
        for (const QString& p : paths) text += '"' + QFileInfo(p).fileName() + "\" ";
        if (auto* edit = w.findChild<QLineEdit*>("fileNameEdit")) edit->setText(text.trimmed());
        // QFileDialog declares accept as protected, so it is invoked by name through the
        // meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    };
}

bool IsFileDialog(QWidget& w) { return qobject_cast<QFileDialog*>(&w) != nullptr; }

void Settle(int ms)
{
    QTest::qWait(ms);
    QCoreApplication::processEvents();
}

void Pump(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

QWidget* ShownTopLevel(const char* objectName)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String(objectName) && w->isVisible()) return w;
    return nullptr;
}

void DragOnView(CRoView& view, QPoint a, QPoint b)
{
    // Built by hand so that the event carries the buttons held during the move, while its own
    // button is none, as Qt expects of a move.
    auto move = [&view](QPoint p, Qt::MouseButtons buttons) {
        QMouseEvent e(QEvent::MouseMove, p, view.mapToGlobal(p), Qt::NoButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    };
    // Brings the pointer to the start before the press. From (10,10) to (50,30) the drag then
    // passes through (30,20).
    move(a, Qt::NoButton);
    QTest::mousePress(&view, Qt::LeftButton, Qt::NoModifier, a);
    move((a + b) / 2, Qt::LeftButton);
    move(b, Qt::LeftButton);
    QTest::mouseRelease(&view, Qt::LeftButton, Qt::NoModifier, b);
}

bool ChooseSimAndWait(GuiSession& s, const char* item, int limitMs)
{
    if (!s.ChooseMenu("Sim", item)) return false;
    CRoDoc& d = s.Doc();
    QElapsedTimer t;
    t.start();
    // Events are processed once before the first check, so work that the command only posted can
    // start and set its flags.
    do {
        QApplication::processEvents();
        vnk::Sleep(1);
    } while ((g_bShowMechanism || d.m_bSimPending || d.m_bRunning || d.m_bFitPending ||
              d.m_cvFitter.m_bFitting) &&
             t.elapsed() < limitMs);
    // Decided by the clock alone: work that ends just as limitMs is reached counts as not
    // finished.
    return t.elapsed() < limitMs;
}

struct HeldPaints::Impl : QObject {
    // Becomes null when the widget is destroyed first, and Release then leaves it alone.
    QPointer<QWidget> widget;
    QTimer timer;
    bool held = true;
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        return held && watched == widget && e->type() == QEvent::Paint;
    }
    void Release()
    {
        if (!held) return;
        // Cleared first, so that when both the timer and the destructor call Release, the second
        // call does nothing.
        held = false;
        if (widget) {
            // The filter comes off before update, so that the repaint asked for gets through.
            widget->removeEventFilter(this);
            widget->update();
        }
    }
};

HeldPaints::HeldPaints(QWidget& widget, int ms) : m(std::make_unique<Impl>())
{
    m->widget = &widget;
    widget.installEventFilter(m.get());
    m->timer.setSingleShot(true);
    // Capturing this is sound because HeldPaints can be neither copied nor moved, and the timer
    // goes with Impl.
    QObject::connect(&m->timer, &QTimer::timeout, m.get(), [this] { m->Release(); });
    m->timer.start(ms);
}

HeldPaints::~HeldPaints() { m->Release(); }

std::vector<std::string> ChooseData(GuiSession& s, int entry)
{
    std::vector<std::string> offered;
    ModalScript script;
    // Capturing by reference works because the script and the list both live until this function
    // returns. If the combo box is missing, the dialog is left unanswered.
    script.Expect("graph options", ModalScript::TitleIs("Graph Options"), [&](QWidget& w) {
        auto* list = Control<QComboBox>(w, IDC_GO_DATA);
        if (!list) return;
        for (int i = 0; i < list->count(); ++i) offered.push_back(list->itemText(i).toStdString());
        list->setCurrentIndex(entry);
        // The title match is what the cast relies on. OnOK is called directly so that its result
        // can be checked.
        EXPECT_TRUE(static_cast<vnk::ui::CTableDialog&>(w).OnOK());
    });
    EXPECT_TRUE(s.ChooseMenu("Graphics", "Graph Options..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    Settle(200);
    return offered;
}

void ScreenTest::SetUp()
{
    // The skip returns from SetUp with m_installed still false. TearDown runs even so, and the
    // flag keeps it from putting back a responder that was not saved.
    if (!OnScreen()) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    m_oldFileDialogs = DataFileDialogs::SetResponder(nullptr);
    InstallQtDataFileDialogs();
    m_installed = true;
}

void ScreenTest::TearDown()
{
    if (m_installed) DataFileDialogs::SetResponder(m_oldFileDialogs);
}

// Defined here, where GuiSession is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
SessionScreenTest::SessionScreenTest() = default;
SessionScreenTest::~SessionScreenTest() = default;

void SessionScreenTest::StartSession(std::vector<std::string> instrumentArgs)
{
    m_session = std::make_unique<GuiSession>(std::move(instrumentArgs));
    // A failed ASSERT returns from StartSession only, so a test that goes on to use m_session has
    // to check HasFatalFailure itself.
    ASSERT_TRUE(m_session->Started()) << m_session->Error();
    ASSERT_TRUE(ShowMainWindow(*m_session));
}

void SessionScreenTest::TearDown()
{
    m_session.reset();
    ScreenTest::TearDown();
}

} // namespace vnk::test
