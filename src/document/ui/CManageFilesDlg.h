#pragma once
// Dialog 859, the list editor of an overlay or parallel plot ("Manage Overlay Files",
// "Manage Parallel Files"): the present data's title pinned first, then the listed files,
// which the user adds, removes and moves up or down in blocks.
#include "platform/ui/CTableDialog.h"

#include <string>
#include <vector>

class QListWidget;

class CManageFilesDlg : public vnk::ui::CTableDialog {
public:
    explicit CManageFilesDlg(QWidget* parent = nullptr);

    std::vector<std::string> m_astrFiles; // entry 0 the document's title, then full paths
    int m_nMode = 2;                      // 0 overlay, 1 parallel

    void OnAdd();
    void OnRemove();
    void MoveSelection(int direction); // 0 up, 1 down
    // The selected positions, ascending; returns the number of entries.
    int GetSelection(std::vector<int>& selected) const;
    void OnSelChangeList();

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    void Fill();
    QListWidget* m_pList = nullptr;
};

enum : int {
    IDC_MANAGE_LIST = 275,
    IDC_MANAGE_REMOVE = 1716,
    IDC_MANAGE_UP = 1718,
    IDC_MANAGE_DOWN = 1719,
    IDC_MANAGE_ADD = 1720,
};

// Installs the dialog as the document's list editor for the life of the process.
void InstallManageFilesDialog();
