/*
 * Lets the user add, remove and reorder the files of an overlay or parallel plot. The vector
 * m_astrFiles is the master and the list widget mirrors it, row i showing element i, so edits
 * change the vector first and then refill or extend the list. Row 0 stands for the present data
 * and is kept out of selections, which fixes it in place. The service copies the vector back on OK
 * only.
 */
#include "document/ui/CManageFilesDlg.h"

#include "datafile/DataFileDialogs.h"
#include "document/PlotListServices.h"
#include "settings/SettingsGlobals.h"

#include <QApplication>
#include <QListWidget>
#include <QSignalBlocker>

namespace {

struct SNoMembers {};
// The dialog base needs a record to bind to, but this table has no data members, so an empty one
// stands in for it.
SNoMembers g_noMembers;

using R = vnk::ui::Control<SNoMembers>;
// clang-format off
const vnk::ui::DialogTable<SNoMembers> kManageFilesDlg859{859, "Dialog", {
    R::ListBox(IDC_MANAGE_LIST, "", nullptr, {}),
    R::Button(IDC_MANAGE_ADD, "Add"),
    R::Button(IDC_MANAGE_UP, "Move &Up"),
    R::Button(IDC_MANAGE_DOWN, "Move &Down"),
    R::Button(IDC_MANAGE_REMOVE, "Remove"),
}};
// clang-format on

class CQtPlotListServices : public CPlotListServices {
public:
    int RunManageFilesDialog(std::vector<std::string>& files, int mode) override
    {
        CManageFilesDlg dlg(QApplication::activeWindow());
        // Files and mode must be set before DoModal, because OnInitDialog reads both.
        dlg.m_astrFiles = files;
        dlg.m_nMode = mode;
        if (dlg.DoModal() != vnk::ui::IDC_OK) return 2;
        files = dlg.m_astrFiles;
        return 1;
    }
};

} // namespace

CManageFilesDlg::CManageFilesDlg(QWidget* parent)
    : CTableDialog(kManageFilesDlg859, g_noMembers, parent)
{
}

void CManageFilesDlg::OnInitDialog()
{
    m_pList = qobject_cast<QListWidget*>(Item(IDC_MANAGE_LIST));
    if (!m_pList) return;
    if (m_nMode != 0 && m_nMode != 1) return;
    setWindowTitle(m_nMode == 0 ? "Manage Overlay Files" : "Manage Parallel Files");
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pList->setMinimumWidth(480);
    connect(m_pList, &QListWidget::itemSelectionChanged, this, [this] { OnSelChangeList(); });
    Fill();
}

void CManageFilesDlg::Fill()
{
    // Clearing the list would otherwise fire the selection handler in the middle of the refill.
    const QSignalBlocker block(m_pList);
    m_pList->clear();
    for (const std::string& name : m_astrFiles) m_pList->addItem(QString::fromStdString(name));
}

void CManageFilesDlg::OnControlChanged(int id)
{
    switch (id) {
    case IDC_MANAGE_ADD: OnAdd(); break;
    case IDC_MANAGE_REMOVE: OnRemove(); break;
    case IDC_MANAGE_UP: MoveSelection(0); break;
    case IDC_MANAGE_DOWN: MoveSelection(1); break;
    default: break;
    }
}

int CManageFilesDlg::GetSelection(std::vector<int>& selected) const
{
    // Indexes come out in ascending order, which the removing and moving code relies on. The
    // return value is the number of rows, not of selected ones.
    selected.clear();
    if (!m_pList) return 0;
    for (int i = 0; i < m_pList->count(); ++i)
        if (m_pList->item(i)->isSelected()) selected.push_back(i);
    return m_pList->count();
}

// The present data stay first: their entry never stays selected.
void CManageFilesDlg::OnSelChangeList()
{
    if (m_pList && m_pList->count() > 0 && m_pList->item(0)->isSelected()) {
        // Deselecting would emit the same signal and enter this handler again.
        const QSignalBlocker block(m_pList);
        m_pList->item(0)->setSelected(false);
    }
}

void CManageFilesDlg::OnRemove()
{
    std::vector<int> selected;
    GetSelection(selected);
    if (selected.empty()) return;
    // Erases from the back so that the remaining indexes stay valid: with rows 1 and 3 selected, 3
    // goes first and 1 still names the same file.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        m_astrFiles.erase(m_astrFiles.begin() + *it);
    Fill();
}

void CManageFilesDlg::MoveSelection(int direction)
{
    std::vector<int> selected;
    const int count = GetSelection(selected);
    if (selected.empty()) return;
    if (direction == 0) {
        // Row 1 may not rise above the present data; if it is selected, the whole selection stays
        // put.
        if (selected.front() <= 1) return;
        // Ascending order moves a block intact: P a b c with rows 2 and 3 selected becomes P b a
        // c, then P b c a.
        for (int p : selected) std::swap(m_astrFiles[size_t(p)], m_astrFiles[size_t(p - 1)]);
    } else {
        if (selected.back() >= count - 1) return;
        // Runs from the back, since going forwards would carry the first of two neighbouring files
        // along twice.
        for (auto it = selected.rbegin(); it != selected.rend(); ++it)
            std::swap(m_astrFiles[size_t(*it)], m_astrFiles[size_t(*it + 1)]);
    }
    Fill();
    const QSignalBlocker block(m_pList);
    // Selects the moved files again at their new rows, so repeated clicks keep moving them.
    for (int p : selected) m_pList->item(direction == 0 ? p - 1 : p + 1)->setSelected(true);
}

void CManageFilesDlg::OnAdd()
{
    SFileDialogRequest req;
    req.bMultiSelect = true;
    req.bMustExist = true;
    req.filter = "Data Files (*.bin) |*.bin||";
    req.title = "Add Files";
    req.initialFolder = g_strDataFolder;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk) return;
    for (const std::string& path : res.paths) {
        // Appends to vector and list alike, keeping rows and elements in step without losing the
        // selection.
        m_astrFiles.push_back(path);
        if (m_pList) m_pList->addItem(QString::fromStdString(path));
    }
}

void InstallManageFilesDialog()
{
    // Static, because Install receives a pointer that must stay valid after this function returns.
    static CQtPlotListServices services;
    CPlotListServices::Install(&services);
}
