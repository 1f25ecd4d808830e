#include "datafile/ui/CDataFileDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QShowEvent>

#include <algorithm>

namespace {

constexpr int kOverrideId = 172;

QStringList NameFilters(const std::string& filter)
{
    QStringList out;
    for (const SFileFilter& f : ParseFileFilter(filter)) {
        QString d = QString::fromStdString(f.description).trimmed();
        // The toolkit filters by the patterns in the description's brackets, blank separated:
        // the pattern part ("*.txt;*.csv") goes there.
        d = d.section('(', 0, 0).trimmed();
        out << d + QStringLiteral(" (") + QString::fromStdString(f.pattern).replace(';', ' ') + ')';
    }
    return out;
}

vnk::ui::DialogTable<SChannelAssign> ChannelTable()
{
    using R = vnk::ui::Control<SChannelAssign>;
    // clang-format off
    vnk::ui::DialogTable<SChannelAssign> t{804, "Data File Channel Assignment", {
        R::Radio(201, "Static", &SChannelAssign::m_nChannel,
                 {"Channel 1", "Channel 2", "Channel 3", "Channel 4", "Channel 5", "Channel 6",
                  "Channel 7", "Channel 8"}),
    }};
    // clang-format on
    return t;
}

const vnk::ui::DialogTable<SChannelAssign>& Channels()
{
    static const auto table = ChannelTable();
    return table;
}

} // namespace

CDataFileDialog::CDataFileDialog(QWidget* parent, bool bMultiSelect)
    : QFileDialog(parent), m_bMultiLayout(bMultiSelect)
{
    // The toolkit's own dialog, so the check box can be added to it.
    setOption(QFileDialog::DontUseNativeDialog, true);
    setOption(QFileDialog::ReadOnly, false);
    setAcceptMode(QFileDialog::AcceptOpen);
    if (bMultiSelect) {
        setFileMode(QFileDialog::ExistingFiles);
    } else {
        setFileMode(QFileDialog::AnyFile);
        selectFile(QStringLiteral("*.bin"));
    }
}

CDataFileDialog::~CDataFileDialog()
{
    delete m_btnOverride;
    m_btnOverride = nullptr;
}

void CDataFileDialog::OnInitDialog()
{
    if (!m_btnOverride) {
        m_btnOverride = new QCheckBox(QStringLiteral("Override"), this);
        m_btnOverride->setObjectName(QStringLiteral("ctl_%1").arg(kOverrideId));
        // The box changes its state only through OnOverride.
        m_btnOverride->setCheckable(true);
        connect(m_btnOverride, &QCheckBox::clicked, this, [this] {
            m_btnOverride->setChecked(m_bOverride != 0); // undo the toolkit's own toggle
            OnOverride();
        });
    }
    const vnk::RECT r = OverrideBoxRect(width(), height(), m_bMultiLayout);
    m_btnOverride->setGeometry(r.left, r.top, r.right - r.left, r.bottom - r.top);
    m_btnOverride->setChecked(m_bOverride != 0);
    m_btnOverride->show();
}

void CDataFileDialog::OnOverride()
{
    m_bOverride = m_bOverride == 0 ? 1 : 0;
    if (m_btnOverride) m_btnOverride->setChecked(m_bOverride != 0);
}

void CDataFileDialog::showEvent(QShowEvent* event)
{
    QFileDialog::showEvent(event);
    OnInitDialog();
}

CDataFileMultiDialog::CDataFileMultiDialog(QWidget* parent) : CDataFileDialog(parent, true)
{
    setNameFilter(QStringLiteral("*.bin"));
}

CDataFileCheckDialog::CDataFileCheckDialog(QWidget* parent) : QFileDialog(parent)
{
    setOption(QFileDialog::DontUseNativeDialog, true);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilters(NameFilters("Data Files (*.bin) |*.bin||"));
}

CChannelAssignDlg::CChannelAssignDlg(QWidget* parent) : CTableDialog(Channels(), m_values, parent)
{
}

SFileDialogResult ShowQtFileDialog(const SFileDialogRequest& request, QWidget* parent)
{
    const bool withBox = request.nOverride >= 0;
    CDataFileDialog boxed(parent, request.bMultiSelect);
    QFileDialog plain(parent);
    plain.setOption(QFileDialog::DontUseNativeDialog, true);
    QFileDialog& dlg = withBox ? static_cast<QFileDialog&>(boxed) : plain;
    if (withBox) boxed.m_bOverride = request.nOverride;
    if (!request.title.empty()) dlg.setWindowTitle(QString::fromStdString(request.title));
    dlg.setAcceptMode(request.bSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (request.bSave) dlg.setFileMode(QFileDialog::AnyFile);
    if (request.bSave && request.bCallerAsksToReplace)
        dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    else if (request.bMultiSelect) dlg.setFileMode(QFileDialog::ExistingFiles);
    else dlg.setFileMode(request.bMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        dlg.selectNameFilter(filters.value(request.nFilterIndex - 1, filters.first()));
    }
    if (!request.initialFolder.empty())
        dlg.setDirectory(QString::fromStdString(request.initialFolder));
    if (!request.initialName.empty()) dlg.selectFile(QString::fromStdString(request.initialName));
    SFileDialogResult result;
    if (dlg.exec() != QDialog::Accepted) return result;
    result.bOk = true;
    for (const QString& f : dlg.selectedFiles()) result.paths.push_back(f.toStdString());
    result.nFilterIndex = std::max(1, int(filters.indexOf(dlg.selectedNameFilter())) + 1);
    result.nOverride = withBox ? boxed.m_bOverride : 0;
    return result;
}

void InstallQtDataFileDialogs()
{
    DataFileDialogs::SetResponder([](const SFileDialogRequest& r) {
        return ShowQtFileDialog(r, QApplication::activeWindow());
    });
}
