/*
 * Lets the user choose a HEX file and upload it to the instrument. Button clicks arrive in
 * OnControlChanged; Browse stores an accepted path in m_values, and Update hands the file, link
 * and model to UploadFirmware. The dialog passes itself as the observer, so progress and cursor
 * changes come back to it during the upload.
 */
#include "link/ui/CFlashUpdateDlg.h"

#include "platform/Paths.h"

#include <QApplication>
#include <QFileDialog>
#include <QLayout>
#include <QProgressBar>

#include <algorithm>
#include <cctype>

namespace {

using R = vnk::ui::Control<SFlashUpdateValues>;

vnk::ui::DialogTable<SFlashUpdateValues> FlashTable()
{
    // clang-format off
    vnk::ui::DialogTable<SFlashUpdateValues> t{474, "Update Flash Memory in the Instrument", {
        R::Text(IDC_FLASH_FILE, "Filename:", &SFlashUpdateValues::m_strFile),
        R::Button(IDC_FLASH_UPDATE, "&Update"),
        R::Button(IDC_FLASH_BROWSE, "&Browse"),
    }};
    // clang-format on
    return t;
}

const vnk::ui::DialogTable<SFlashUpdateValues>& Table()
{
    // Built once and shared by every instance of the dialog.
    static const auto table = FlashTable();
    return table;
}

} // namespace

CFlashUpdateDlg::CFlashUpdateDlg(QWidget* parent) : CTableDialog(Table(), m_values, parent) {}

// Adds the progress bar here because the control table has no row for it.
void CFlashUpdateDlg::OnInitDialog()
{
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("ctl_1229");
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    if (layout()) layout()->addWidget(m_progress);
}

void CFlashUpdateDlg::OnControlChanged(int id)
{
    if (id == IDC_FLASH_UPDATE) OnUpdate();
    else if (id == IDC_FLASH_BROWSE) OnBrowse();
}

bool CFlashUpdateDlg::TakeBrowsedFile(const std::string& path)
{
    // Only the text after the last dot counts: "a.b.HEX" yields "hex" and passes, while a path
    // without a dot yields an empty extension and is refused.
    const size_t dot = path.find_last_of('.');
    std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    // The unsigned char parameter matters: tolower is undefined for negative values, which
    // non-ASCII bytes of a path can be.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (ext != "hex") {
        ShowUploadError(kFwNotHex);
        return false;
    }
    m_values.m_strFile = path;
    UpdateData(false);
    return true;
}

void CFlashUpdateDlg::OnBrowse()
{
    const QString file = QFileDialog::getOpenFileName(
        this, QString(), QString::fromStdString(vnk::MapStoredPath("c:\\")), "Data Files (*.hex)",
        nullptr, QFileDialog::ReadOnly);
    // A cancelled file dialog returns an empty string, and the current name then stays.
    if (!file.isEmpty()) TakeBrowsedFile(file.toStdString());
}

void CFlashUpdateDlg::OnUpdate()
{
    // When the fields cannot be read, nothing is sent and m_nLastResult keeps its earlier value.
    if (!UpdateData(true)) return;
    m_nLastResult = UploadFirmware(m_link, m_nModel, m_values.m_strFile, this, m_timeouts);
}

void CFlashUpdateDlg::SetProgress(int percent)
{
    // The bar does not exist until OnInitDialog has run.
    if (!m_progress) return;
    m_progress->setValue(percent);
    m_progress->repaint();
}

void CFlashUpdateDlg::SetWaitCursor(bool wait)
{
    // Qt stacks override cursors, so each call with true needs a matching call with false.
    if (wait) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}
