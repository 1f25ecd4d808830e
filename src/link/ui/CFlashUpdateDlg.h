#pragma once
// Dialog 474 "Update Flash Memory in the Instrument": the HEX file name, Browse, and Update,
// which runs the upload (link/FirmwareUpload) with this dialog's progress bar and cursor.
#include "link/CSerialLink.h"
#include "link/FirmwareUpload.h"
#include "platform/ui/CTableDialog.h"

#include <string>

class QProgressBar;

struct SFlashUpdateValues {
    std::string m_strFile; // edit 349
};

class CFlashUpdateDlg : public vnk::ui::CTableDialog, public FirmwareUploadObserver {
public:
    explicit CFlashUpdateDlg(QWidget* parent = nullptr);

    SFlashUpdateValues m_values;
    int32_t m_bLinked = 0;
    int32_t m_nModel = 0;
    CSerialLink m_link;
    LoaderTimeouts m_timeouts = DefaultLoaderTimeouts();
    int m_nLastResult = kFwOk;

    void OnBrowse();
    // Browse's check of a chosen path: a ".hex" extension in any case is taken.
    bool TakeBrowsedFile(const std::string& path);
    void OnUpdate();
    QProgressBar* Progress() const { return m_progress; }

    void SetProgress(int percent) override;
    void SetWaitCursor(bool wait) override;

protected:
    void OnInitDialog() override;
    void OnControlChanged(int id) override;

private:
    QProgressBar* m_progress = nullptr;
};

enum : int {
    IDC_FLASH_FILE = 349,
    IDC_FLASH_UPDATE = 1228,
    IDC_FLASH_PROGRESS = 1229,
    IDC_FLASH_BROWSE = 1230
};
