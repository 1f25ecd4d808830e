#pragma once
// Hooks the platform services to Qt: message boxes as QMessageBox, the beep, and the
// message pump as QCoreApplication::processEvents.
namespace vnk {
void InstallQtPlatform();
}
