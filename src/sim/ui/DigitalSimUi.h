#pragma once
// Installs the Qt simulation dialogs (the main window does at construction).
void InstallQtSimDialogs();
