#include "document/ui/CMultiplexerDlg514.h"

#include "document/RunSeries.h"
#include "document/ui/SeriesBrowse.h"

namespace {

using V = SMultiplexerValues;
using R = vnk::ui::Control<V>;

// "Individual" is the first of the two mode buttons.
vnk::ui::Member<V> IndividualPosition()
{
    vnk::ui::Member<V> m;
    m.get = [](const V& v) { return v.m_bMuxIndividual ? 0.0 : 1.0; };
    m.set = [](V& v, double position) { v.m_bMuxIndividual = position == 0 ? 1 : 0; };
    return m;
}

vnk::ui::DialogTable<V> MultiplexerTable()
{
    vnk::ui::DialogTable<V> t{514, "Multiplexer", {}};
    for (int k = 0; k < 64; ++k)
        t.controls.push_back(R::Check(IDC_MUX_FIRST_CHANNEL + k, std::to_string(k + 1), vnk::ui::Elem(&V::m_anChannels, size_t(k)))
                                 .In("Channels"));
    t.controls.push_back(R::Radio(IDC_MUX_PROMPT_NONE, "Prompt", &V::m_nPromptMode, {"None", "Manual", "External Trigger"}));
    t.controls.push_back(R::Text(IDC_MUX_BASE_FILE, "&Base Filename ...", &V::m_strBaseFileName));
    t.controls.push_back(R::Button(IDC_MUX_BROWSE, "&Browse"));
    t.controls.push_back(R::Int(IDC_MUX_CHANNEL, "Channel", &V::m_nMuxChannel, 1, 64));
    t.controls.push_back(R::Radio(IDC_MUX_INDIVIDUAL, "Counter/Reference", IndividualPosition(), {"Individual", "Common"}));
    t.controls.push_back(R::Button(IDC_MUX_RUN, "Run Multiplexer"));
    return t;
}

const vnk::ui::DialogTable<V>& Table()
{
    static const auto table = MultiplexerTable();
    return table;
}

} // namespace

CMultiplexerDlg514::CMultiplexerDlg514(QWidget* parent) : CTableDialog(Table(), m_values, parent) {}

void CMultiplexerDlg514::OnControlChanged(int id)
{
    if (id == IDC_MUX_BROWSE)
        OnBrowse();
    else if (id == IDC_MUX_RUN)
        OnRunMultiplexer();
}

void CMultiplexerDlg514::OnBrowse()
{
    if (!UpdateData(true)) return;
    const std::string path = BrowseSeriesFile(this, m_values.m_strDataFolder);
    if (!path.empty()) TakeBrowsedPath(path);
}

void CMultiplexerDlg514::TakeBrowsedPath(const std::string& path)
{
    TakeSeriesPath(path, m_values.m_strBaseFileName, m_values.m_strDataFolder);
    UpdateData(false);
}

void CMultiplexerDlg514::OnRunMultiplexer()
{
    m_values.m_bRun = 1;
    if (!OnOK()) m_values.m_bRun = 0;
}
