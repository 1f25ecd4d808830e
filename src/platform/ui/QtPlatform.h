#pragma once
// Hooks the platform services to Qt: message boxes as QMessageBox, the beep, and the
// message pump as QCoreApplication::processEvents.
#include <QEventLoop>

namespace vnk {
struct PromptRequest;
// What the message pump processes: all events, but the user's input while an exchange with
// the instrument holds it (HoldUserInput) and no modal dialog takes it.
QEventLoop::ProcessEventsFlags PumpFlags();
void InstallQtPlatform();
// The box itself: a QMessageBox (or a notice) on the screen, answered by the user.
int ShowQtBox(const PromptRequest& request);
} // namespace vnk
