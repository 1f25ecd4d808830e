#include "document/ui/CMultiplexerGroupDlg574.h"

#include "document/RunSeries.h"
#include "document/ui/CMuxParamDlg575.h"
#include "document/ui/SeriesBrowse.h"
#include "link/InstrumentCommand.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"

#include <QFileDialog>

#include <algorithm>
#include <cctype>

namespace {

using V = SMuxGroupValues;
using R = vnk::ui::Control<V>;

constexpr int kGroupParamIds[8] = {1001, 1002, 1003, 1356, 1357, 1358, 1359, 1360};
const char* const kFilter = "Multiplexer Files (*.mpl)";

vnk::ui::Member<V> GroupParamFlag()
{
    vnk::ui::Member<V> m;
    m.get = [](const V& v) { return double(v.m_set.groupParam); };
    m.set = [](V& v, double x) { v.m_set.groupParam = x != 0; };
    return m;
}

vnk::ui::DialogTable<V> GroupTable()
{
    vnk::ui::DialogTable<V> t{574, "Multiplexer", {}};
    AddMuxChannelControls(t);
    for (int g = 0; g < 8; ++g) {
        const std::string n = std::to_string(g + 1);
        t.controls.push_back(R::Check(IDC_MUXG_FIRST_GROUP + g, "Group " + n,
                                      vnk::ui::Elem(&V::m_abGroup, size_t(g)))
                                 .In("Group Selection"));
        t.controls.push_back(R::Button(kGroupParamIds[g], "Group " + n + " Param"));
    }
    t.controls.push_back(R::Check(IDC_MUXG_GROUP_PARAM, "Group Param", GroupParamFlag()));
    t.controls.push_back(
        R::Int(IDC_MUX_CHANNEL, "Group:", &V::m_nGroup, 1, 8).In("Immediate Group Set"));
    t.controls.push_back(R::Button(IDC_MUX_SET_CHANNEL, "&Set").In("Immediate Group Set"));
    t.controls.push_back(R::Button(IDC_MUXG_SAVE, "&Save"));
    t.controls.push_back(R::Button(IDC_MUXG_READ, "&Read"));
    t.controls.push_back(R::Button(IDC_MUX_RUN, "Run Multiplexer"));
    return t;
}

const vnk::ui::DialogTable<V>& Table()
{
    static const auto table = GroupTable();
    return table;
}

// The file name's extension, lower case, without its dot; false when the name has none.
bool FileExtension(const std::string& path, std::string& ext)
{
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    ext = path.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return true;
}

} // namespace

int MuxGroupParamId(int g) { return kGroupParamIds[g - 1]; }

CMultiplexerGroupDlg574::CMultiplexerGroupDlg574(QWidget* parent)
    : CTableDialog(Table(), m_values, parent)
{
}

void CMultiplexerGroupDlg574::CheckGroupsWithChannels()
{
    for (int g = 0; g < 8; ++g)
        m_values.m_abGroup[g] =
            std::any_of(m_values.m_anChannels + 8 * g, m_values.m_anChannels + 8 * g + 8,
                        [](int32_t c) { return c != 0; });
}

void CMultiplexerGroupDlg574::OnInitDialog()
{
    CheckGroupsWithChannels();
    UpdateData(false);
}

void CMultiplexerGroupDlg574::OnControlChanged(int id)
{
    if (id >= IDC_MUXG_FIRST_GROUP && id < IDC_MUXG_FIRST_GROUP + 8) {
        const int g = id - IDC_MUXG_FIRST_GROUP;
        UpdateData(true);
        const int32_t state = ItemValue(id) != 0;
        m_values.m_abGroup[g] = state;
        std::fill(m_values.m_anChannels + 8 * g, m_values.m_anChannels + 8 * g + 8, state);
        UpdateData(false);
        return;
    }
    for (int g = 1; g <= 8; ++g)
        if (id == MuxGroupParamId(g)) return OnGroupParam(g - 1);
    // clang-format off
    switch (id) {
    case IDC_MUX_SET_CHANNEL: OnSetGroup(); break;
    case IDC_MUX_RUN:
        m_values.m_bRun = 1;
        if (!OnOK()) m_values.m_bRun = 0;
        break;
    case IDC_MUX_BROWSE:
        if (UpdateData(true)) {
            const std::string path = BrowseSeriesFile(this, m_values.m_strDataFolder);
            if (!path.empty()) {
                TakeSeriesPath(path, m_values.m_strBaseFileName, m_values.m_strDataFolder);
                UpdateData(false);
            }
        }
        break;
    case IDC_MUXG_SAVE:
        if (UpdateData(true)) {
            const QString p = QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(m_values.m_strDataFolder), kFilter);
            if (!p.isEmpty()) SaveSetAs(p.toStdString());
        }
        break;
    case IDC_MUXG_READ: {
        const QString p = QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(m_values.m_strDataFolder), kFilter);
        if (!p.isEmpty()) ReadSetFrom(p.toStdString());
        break;
    }
    default: break;
    }
    // clang-format on
}

void CMultiplexerGroupDlg574::OnGroupParam(int group)
{
    CMuxParamDlg575 dlg(this);
    SMuxSet& s = m_values.m_set;
    const int first = 8 * group;
    std::copy(s.on + first, s.on + first + 8, dlg.m_values.on);
    std::copy(s.scan + first, s.scan + first + 8, dlg.m_values.scan);
    std::copy(s.sensIndex + first, s.sensIndex + first + 8, dlg.m_values.sensIndex);
    std::copy(s.potential + first, s.potential + first + 8, dlg.m_values.potential);
    if (dlg.DoModal() != vnk::ui::IDC_OK) return;
    std::copy(dlg.m_values.on, dlg.m_values.on + 8, s.on + first);
    std::copy(dlg.m_values.scan, dlg.m_values.scan + 8, s.scan + first);
    std::copy(dlg.m_values.sensIndex, dlg.m_values.sensIndex + 8, s.sensIndex + first);
    std::copy(dlg.m_values.potential, dlg.m_values.potential + 8, s.potential + first);
}

void CMultiplexerGroupDlg574::OnSetGroup()
{
    if (!UpdateData(true)) return;
    AuxCommandWords words;
    words.muxChannelWord = m_values.m_nGroup - 1;
    m_nReply = SendMuxCommand(m_link, m_values.m_nModel, kCmdMuxChannel, words, m_bLinked);
}

void CMultiplexerGroupDlg574::SaveSetAs(std::string path)
{
    if (!UpdateData(true)) return;
    std::string ext;
    if (!FileExtension(path, ext)) {
        path += ".mpl";
        if (vnk::FileExists(path)) {
            ShowMuxError("File exists, please select from list directory.");
            return;
        }
    } else if (ext != "mpl") {
        ShowMuxError("File must have a .mpl extension.");
        return;
    }
    std::copy(m_values.m_anChannels, m_values.m_anChannels + 64, m_values.m_set.selected);
    int error = 0;
    if (!WriteMuxSetFile(path, m_values.m_set, &error)) vnk::ShowCannotWrite(error);
}

void CMultiplexerGroupDlg574::ReadSetFrom(const std::string& path)
{
    std::string ext;
    if (!FileExtension(path, ext) || ext != "mpl") {
        ShowMuxError("Not a multiplexer file.");
        return;
    }
    // clang-format off
    switch (ReadMuxSetFile(path, m_values.m_set)) {
    case MuxSetRead::CannotOpen: vnk::Prompt::MessageBox("Can not open file for read.", "Error", vnk::MB_OK); return;
    case MuxSetRead::NotASet: ShowMuxError("Not a multiplexer file."); return;
    case MuxSetRead::Ok: break;
    }
    // clang-format on
    std::copy(m_values.m_set.selected, m_values.m_set.selected + 64, m_values.m_anChannels);
    CheckGroupsWithChannels();
    UpdateData(false);
}
