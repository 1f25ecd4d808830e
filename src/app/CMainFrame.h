#pragma once
// The main window. Its menus, toolbars and status bar are built from the resource tables;
// until those come it carries the top-level menus only.
#include <QMainWindow>

class CMainFrame : public QMainWindow {
public:
    CMainFrame();
    // Builds the window (resource 128); false when that fails.
    bool LoadFrame();
    // Restores the toolbar layout kept in the profile (only when the model is unchanged).
    void RestoreToolbarLayout();

protected:
    // Files dropped on the window open as documents, in the order given.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};
