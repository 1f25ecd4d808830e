#pragma once
// Hooks the platform services to Qt: message boxes as QMessageBox, the beep, and the
// message pump as QCoreApplication::processEvents.
namespace vnk {
struct PromptRequest;
void InstallQtPlatform();
// The box itself: a QMessageBox (or a notice) on the screen, answered by the user.
int ShowQtBox(const PromptRequest& request);
} // namespace vnk
