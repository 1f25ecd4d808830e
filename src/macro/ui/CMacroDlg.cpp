#include "macro/ui/CMacroDlg.h"

#include "platform/Paths.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

namespace {

using R = vnk::ui::Control<CMacro>;

const char* const kFilters[] = {"Macro Files (*.mcr) ", "Text Files (*.txt)"};

vnk::ui::Member<CMacro> RunOnOK()
{
    vnk::ui::Member<CMacro> m;
    m.get = [](const CMacro&) { return double(CMacro::s_bRunOnOK); };
    m.set = [](CMacro&, double v) { CMacro::s_bRunOnOK = v != 0 ? 1 : 0; };
    return m;
}

const vnk::ui::DialogTable<CMacro>& Table()
{
    static const vnk::ui::DialogTable<CMacro> table{
        164,
        "Macro Command",
        {
            R::Button(IDC_MACRO_RUN, "Run &Macro"),
            R::Lines(IDC_MACRO_EDITOR, "Macro Command &Editor:", &CMacro::m_strMacro,
                     CMacro::kEditorLimit),
            R::Button(IDC_MACRO_READ, "&Read"),
            R::Button(IDC_MACRO_SAVE, "&Save"),
            R::Button(IDC_MACRO_TEST, "&Test"),
            R::Check(IDC_MACRO_RUN_ON_OK, "R&un on OK", RunOnOK()),
        }};
    return table;
}

std::string QtChooser(QWidget* parent, bool save, const std::string& folder, int& filter)
{
    const QString filters =
        QString::fromLatin1(kFilters[0]) + ";;" + QString::fromLatin1(kFilters[1]);
    QString selected = QString::fromLatin1(kFilters[filter == 1 ? 1 : 0]);
    const QString start =
        QString::fromStdString(folder.empty() ? std::string() : vnk::MapStoredPath(folder));
    const QString path =
        save ? QFileDialog::getSaveFileName(parent, QString(), start, filters, &selected)
             : QFileDialog::getOpenFileName(parent, QString(), start, filters, &selected);
    filter = selected.startsWith(QStringLiteral("Text")) ? 1 : 0;
    return path.toStdString();
}

CMacroDlg::FileChooser& Chooser()
{
    static CMacroDlg::FileChooser chooser = QtChooser;
    return chooser;
}

} // namespace

CMacroDlg::CMacroDlg(QWidget* parent) : CTableDialog(Table(), m_macro, parent) {}

CMacroDlg::FileChooser CMacroDlg::SetFileChooser(FileChooser chooser)
{
    FileChooser old = Chooser();
    Chooser() = chooser ? std::move(chooser) : FileChooser(QtChooser);
    return old;
}

std::string CMacroDlg::EditorText() const
{
    QString text = QString::fromStdString(ItemText(IDC_MACRO_EDITOR));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text.toStdString();
}

void CMacroDlg::OnControlChanged(int id)
{
    switch (id) {
    case IDC_MACRO_RUN: OnRunMacro(); break;
    case IDC_MACRO_READ: OnRead(); break;
    case IDC_MACRO_SAVE: OnSave(); break;
    case IDC_MACRO_TEST: OnTest(); break;
    default: break;
    }
}

void CMacroDlg::OnRunMacro()
{
    m_macro.m_strCheckText = EditorText();
    if (!m_macro.CheckMacro()) return; // the dialog stays open after the message
    m_macro.m_bRun = 1;
    OnOK();
}

bool CMacroDlg::OnOK()
{
    if (ItemValue(IDC_MACRO_RUN_ON_OK)) {
        m_macro.m_strCheckText = EditorText();
        if (m_macro.CheckMacro()) m_macro.m_bRun = 1;
    }
    // The dialog closes with OK whatever the check gave; the caller keeps the text.
    return CTableDialog::OnOK();
}

void CMacroDlg::OnTest()
{
    m_macro.m_strCheckText = EditorText();
    if (m_macro.CheckMacro()) vnk::Prompt::MessageBox("Macro test succeeded.", "VNK", vnk::MB_OK);
}

void CMacroDlg::OnRead()
{
    int filter = 0;
    const std::string path = Chooser()(QApplication::activeWindow(), false, std::string(), filter);
    if (path.empty()) return;
    if (!m_macro.ReadMacro(path)) return;
    QString text = QString::fromStdString(m_macro.m_strMacro);
    SetItemText(IDC_MACRO_EDITOR,
                text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).toStdString());
    activateWindow();
}

void CMacroDlg::OnSave()
{
    const std::string text = EditorText();
    int filter = 0;
    const std::string path =
        Chooser()(QApplication::activeWindow(), true, m_macro.m_strFolder, filter);
    if (path.empty()) return;
    m_macro.SaveMacro(path, filter, text);
    activateWindow();
}
