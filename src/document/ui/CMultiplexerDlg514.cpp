#include "document/ui/CMultiplexerDlg514.h"

#include "document/RunSeries.h"
#include "document/ui/SeriesBrowse.h"
#include "link/InstrumentCommand.h"

namespace {

using V = SMultiplexerValues;
using R = vnk::ui::Control<V>;

vnk::ui::DialogTable<V> MultiplexerTable()
{
    vnk::ui::DialogTable<V> t{514, "Multiplexer", {}};
    AddMuxChannelControls(t);
    t.controls.push_back(
        R::Int(IDC_MUX_CHANNEL, "Channel:", &V::m_nMuxChannel, 1, 64).In("Immediate Channel Set"));
    t.controls.push_back(R::Button(IDC_MUX_SET_CHANNEL, "&Set").In("Immediate Channel Set"));
    t.controls.push_back(R::Radio(IDC_MUX_INDIVIDUAL, "Counter /Reference", &V::m_nCounterRef,
                                  {"Individual", "Common"}));
    t.controls.push_back(R::Button(IDC_MUX_SET_WIRING, "S&et"));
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
    if (id == IDC_MUX_BROWSE) OnBrowse();
    else if (id == IDC_MUX_RUN) OnRunMultiplexer();
    else if (id == IDC_MUX_SET_WIRING) OnSetCounterRef();
    else if (id == IDC_MUX_SET_CHANNEL) OnSetChannel();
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

void CMultiplexerDlg514::SendMuxCommand(unsigned code)
{
    AuxCommandWords words;
    words.muxIndividual = m_values.m_nCounterRef;
    words.muxChannelWord = m_nChannelWord;
    m_nReply = ::SendMuxCommand(m_link, m_values.m_nModel, code, words, m_bLinked);
}

void CMultiplexerDlg514::OnSetCounterRef()
{
    if (!UpdateData(true)) return;
    SendMuxCommand(kCmdMuxMode);
}

void CMultiplexerDlg514::OnSetChannel()
{
    // The data exchange refuses a channel outside 1..64; nothing is sent then.
    if (!UpdateData(true)) return;
    m_nChannelWord = MuxChannelWord(m_values.m_nMuxChannel - 1);
    SendMuxCommand(kCmdMuxChannel);
}

void CMultiplexerDlg514::OnRunMultiplexer()
{
    // The wiring goes out first; a failed set does not keep the series from starting.
    OnSetCounterRef();
    m_values.m_bRun = 1;
    if (!OnOK()) m_values.m_bRun = 0;
}
