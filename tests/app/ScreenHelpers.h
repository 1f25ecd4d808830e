#pragma once
// What the screen tests share: whether the test runs on the X server's screen, a widget's
// part of the screen as the X server shows it, the count of pixels two pictures differ in,
// the answer a person gives a file dialog of the toolkit's own, and the fixtures that set up
// such a test.
#include "ModalScript.h"

#include "datafile/DataFileDialogs.h"

#include <QImage>
#include <QPoint>

#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class CRoView;
class QWidget;

namespace vnk::test {

class GuiSession;

bool OnScreen();
QImage GrabFromScreen(QWidget& w);
// What the screen shows of w once it shows what the test expects: grabs, pumping events
// between grabs, until shows() holds or limitMs pass (then the last grab, which fails the
// test's own check). A picture that a later paint draws is waited for, not read in passing.
QImage WaitForScreen(QWidget& w, const std::function<bool(const QImage&)>& shows,
                     int limitMs = 10000);
// What the view draws at its present size, on a white page: what the screen should show.
QImage OwnPicture(CRoView& view);
int DifferingPixels(const QImage& a, const QImage& b);
// A file dialog of Qt's own: the name typed into its name field, then its accept.
ModalScript::Act TypeFileName(const QString& path);
// Several files of one folder chosen at once: the folder opened, the names typed quoted.
ModalScript::Act TypeFileNames(const std::vector<QString>& paths);
bool IsFileDialog(QWidget& w);
// Lets the event loop run for ms milliseconds (paints, the window manager's replies).
void Settle(int ms = 200);
// Processes events for ms milliseconds without a nested wait: what a render window or a
// panel's timer needs between checks.
void Pump(int ms);
// The shown top-level window of that object name, or null.
QWidget* ShownTopLevel(const char* objectName);
// A left-button drag on a view from a to b through their midpoint, as the mouse makes it.
void DragOnView(CRoView& view, QPoint a, QPoint b);
// Graphics > Graph Options..., entry `entry` of the "Data:" list, OK; the list's entries.
std::vector<std::string> ChooseData(GuiSession& s, int entry);
// Chooses the Sim menu's item, then runs the event loop until the document is idle again
// (no Digital Simulation dialog waiting for its paint, no simulation, run or fit pending);
// false when the item is missing or greyed, or the document is still busy after limitMs.
bool ChooseSimAndWait(GuiSession& s, const char* item, int limitMs);

// Holds back a widget's paints for ms milliseconds, as a busy machine does: the paints that
// come meanwhile are dropped, and one repaint is asked for when the time is up (or when the
// hold ends first). What a command leaves to the next paint then comes late, for certain.
class HeldPaints {
public:
    HeldPaints(QWidget& widget, int ms);
    ~HeldPaints();
    HeldPaints(const HeldPaints&) = delete;
    HeldPaints& operator=(const HeldPaints&) = delete;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

// A test on the X server's screen (skipped without one) whose file commands show the
// toolkit's own file dialogs, as the program's start installs them.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    DataFileDialogs::Responder m_oldFileDialogs;
    bool m_installed = false;
};

// A screen test with the program running against vnk-instrument: StartSession starts it with
// the instrument's options and shows its main window; it ends at tear-down, before the file
// dialogs are put back (and before the test's own members go).
class SessionScreenTest : public ScreenTest {
protected:
    SessionScreenTest();
    ~SessionScreenTest() override;
    void TearDown() override;
    // A fatal failure when the session does not start or its window is never exposed.
    void StartSession(std::vector<std::string> instrumentArgs);

    std::unique_ptr<GuiSession> m_session;
};

} // namespace vnk::test
