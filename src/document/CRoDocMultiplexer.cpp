// Control > Multiplexer: the dialog, then one run on each selected channel, the multiplexer
// switched before each run, each channel's data saved under its number.
#include "document/CRoDoc.h"

#include "document/DocSeriesSteps.h"
#include "document/SeriesServices.h"
#include "document/ShellGlobals.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>

namespace {

constexpr uint32_t kBeforeChannelMs = 500;

class CMultiplexerSteps : public CDocSeriesSteps {
public:
    using CDocSeriesSteps::CDocSeriesSteps;

    SeriesStep BeforeRun(int index, int number) override
    {
        vnk::Sleep(kBeforeChannelMs);
        const SSeriesPrompt prompt = PromptFor(number);
        CSeriesServices& ui = CSeriesServices::Get();
        if (m_doc.m_nRepPromptMode == 1 && index > 0 && ui.ShowRunPrompt(prompt) != vnk::IDOK)
            return SeriesStep::Cancel;
        if (m_doc.m_nRepPromptMode == 2 && ui.ShowTriggerWait(prompt) != vnk::IDOK)
            return SeriesStep::Cancel;
        m_doc.m_nMuxChannelWord = MuxChannelWord(number - 1);
        m_doc.SendAuxCommand(109);
        if (!m_doc.m_bLinked) {
            m_doc.ShowError(ERR_LINK_FAILED);
            return SeriesStep::Abort;
        }
        if (m_doc.m_nMuxReply == 0) {
            m_doc.ShowError(ERR_NO_MULTIPLEXER);
            return SeriesStep::Abort;
        }
        return SeriesStep::Go;
    }
};

} // namespace

void CRoDoc::OnMultiplexer()
{
    // A series never starts inside another one (a menu click taken while it pumps).
    // Nor while another window's run has the port.
    if (IsBusy() || m_bSeriesRunning || g_bSpecialViewMode) return;
    SMultiplexerValues v;
    std::copy(g_anMuxChannels, g_anMuxChannels + 64, v.m_anChannels);
    v.m_nPromptMode = m_nRepPromptMode;
    v.m_strBaseFileName = m_strBaseFileName;
    v.m_strDataFolder = g_strDataFolder;
    v.m_nModel = m_nModel;
    v.m_nMuxChannel = m_nMuxChannel;
    v.m_nCounterRef = m_nMuxCounterRef;
    if (CSeriesServices::Get().RunMultiplexerDialog(v) != vnk::IDOK) return;
    std::copy(v.m_anChannels, v.m_anChannels + 64, g_anMuxChannels);
    m_nRepPromptMode = v.m_nPromptMode;
    m_strBaseFileName = v.m_strBaseFileName;
    g_strDataFolder = v.m_strDataFolder;
    m_nMuxChannel = v.m_nMuxChannel;
    m_nMuxCounterRef = v.m_nCounterRef;
    if (!v.m_bRun) return;

    m_strBaseFileName = SeriesBaseName(m_strBaseFileName);
    const std::string base = m_strBaseFileName;
    std::vector<int> channels;
    for (int k = 0; k < 64; ++k)
        if (g_anMuxChannels[k]) channels.push_back(k + 1);
    if (!ConfirmSeriesFiles(base, channels)) return;

    m_bSeriesRunning = 1;
    // The prompts show the highest channel as the total; the repetitive count comes back after.
    const int32_t repRuns = m_nRepRuns;
    m_nRepRuns = channels.empty() ? 0 : channels.back();
    CMultiplexerSteps steps(*this, base);
    const RunSeriesResult r = RunSeries(steps, channels, base, false, g_nDataLength);
    steps.Finish(r);
    m_nRepRuns = repRuns;
    m_bSeriesRunning = 0;
}
