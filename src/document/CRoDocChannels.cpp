// The multi-channel switch: "Ch 1" to "Ch 8" make a channel's saved values and points the
// present ones, "All Ch" shows every channel.
#include "document/CRoDoc.h"

#include "document/CmdUI.h"
#include "document/FrameServices.h"
#include "platform/Prompt.h"
#include "view/ViewGlobals.h"

#include <algorithm>

int32_t g_nChannel = 1;
int32_t g_abChannelRunning[kChannelCount] = {};
int32_t g_bChannelChanged = 0;
int32_t g_bAllChannelsWhileRunning = 0;

namespace {

// The values each channel keeps, as the setup fields they are loaded into.
#define VNK_INT(expr) [](CRoDoc& d) -> int32_t& { return d.expr; }
#define VNK_FLOAT(expr) [](CRoDoc& d) -> float& { return d.expr; }
using IntField = int32_t& (*)(CRoDoc&);
using FloatField = float& (*)(CRoDoc&);

// clang-format off
const IntField kIntFields[] = {
    VNK_INT(m_nTechnique), VNK_INT(m_bAutoSens), VNK_INT(m_nSensitivityIndex), VNK_INT(m_nSwitchPolarity),
    VNK_INT(m_anGraphFlags[0]), VNK_INT(m_anGraphFlags[1]), VNK_INT(m_nSegmentFrom), VNK_INT(m_nSegmentTo),
    VNK_INT(m_anDateTime[0]), VNK_INT(m_anDateTime[1]), VNK_INT(m_anDateTime[2]), VNK_INT(m_anDateTime[3]),
    VNK_INT(m_anDateTime[4]), VNK_INT(m_anDateTime[5]), VNK_INT(m_anDataInfo[0]), VNK_INT(m_anDataInfo[1]),
    VNK_INT(m_anDataInfo[2]), VNK_INT(m_anDataInfo[3]), VNK_INT(m_anDataInfo[4]), VNK_INT(m_bCurrentDensity),
    VNK_INT(m_abProcessed[15]), VNK_INT(m_anSpectrumOptions[0]), VNK_INT(m_anSpectrumOptions[1]),
    VNK_INT(m_anSpectrumOptions[2]),
};
const FloatField kFloatFields[] = {
    VNK_FLOAT(m_fInitE), VNK_FLOAT(m_fSampleInterval), VNK_FLOAT(m_fRunTime), VNK_FLOAT(m_fCurrent),
    VNK_FLOAT(m_fAnodicCurrent), VNK_FLOAT(m_fHighE), VNK_FLOAT(m_fLowE), VNK_FLOAT(m_fScanRate),
    VNK_FLOAT(m_afStepE[0]), VNK_FLOAT(m_afStepE[1]), VNK_FLOAT(m_afStepE[2]), VNK_FLOAT(m_afStepE[3]),
    VNK_FLOAT(m_fInitPN), VNK_FLOAT(m_fSegments), VNK_FLOAT(m_fElectrodeArea), VNK_FLOAT(m_fImageXFrom),
    VNK_FLOAT(m_fImageXTo), VNK_FLOAT(m_fImageYFrom), VNK_FLOAT(m_fImageYTo),
};
// clang-format on
#undef VNK_INT
#undef VNK_FLOAT
constexpr int kInfoStrings = 8; // technique code and name, six information strings

} // namespace

void CRoDoc::SaveChannelParameters(int index)
{
    if (index < 0 || index >= kChannelCount) return;
    SChannelSet& c = m_channels.m_aChannels[index];
    c.ints.clear();
    c.floats.clear();
    for (IntField f : kIntFields) c.ints.push_back(f(*this));
    for (FloatField f : kFloatFields) c.floats.push_back(f(*this));
    c.infos.assign(m_strInfo, m_strInfo + kInfoStrings);
}

void CRoDoc::LoadChannelParameters(int index)
{
    if (index < 0 || index >= kChannelCount) return;
    const SChannelSet& c = m_channels.m_aChannels[index];
    // A channel that was never filled keeps the present values.
    for (size_t i = 0; i < c.ints.size() && i < std::size(kIntFields); ++i)
        kIntFields[i](*this) = c.ints[i];
    for (size_t i = 0; i < c.floats.size() && i < std::size(kFloatFields); ++i)
        kFloatFields[i](*this) = c.floats[i];
    for (size_t i = 0; i < c.infos.size() && i < size_t(kInfoStrings); ++i)
        m_strInfo[i] = c.infos[i];
    m_nPoints = c.points;
    m_nPoints2 = c.points2;
}

void CRoDoc::SelectChannel(int n)
{
    if (n < 1 || n > kChannelCount) return;
    if (g_bAllChannels) {
        g_bAllChannels = 0;
        g_bChannelChanged = 1;
    }
    m_nPlotType = 0;
    if (g_nChannel != n) g_bChannelChanged = 1;
    g_nChannel = n;
    SChannelSet& c = m_channels.m_aChannels[n - 1];
    m_strDataTitle = c.title;
    CFrameServices::Get().SetDocumentTitle(*this, c.title);
    if (g_abChannelRunning[n - 1]) {
        m_bRunning = 1;
        m_nPoints = 0;
        return;
    }
    m_bRunning = 0;
    // Both segments of the channel's arrays, as far as they and the working arrays reach.
    const int total = std::max(0, c.points) + std::max(0, c.points2);
    const int copy = std::min({total, m_nArrayLength, int(c.x.size()), int(c.y.size())});
    std::copy(c.x.begin(), c.x.begin() + std::max(copy, 0), m_pfX);
    std::copy(c.y.begin(), c.y.begin() + std::max(copy, 0), m_pfY);
    if (m_pnPointPhase) {
        const int phases = std::min({copy, int(c.phase.size()), m_nPointPhaseLength});
        std::copy(c.phase.begin(), c.phase.begin() + std::max(phases, 0), m_pnPointPhase);
    }
    LoadChannelParameters(n - 1);
    m_nPlotMode = m_anGraphFlags[0];
    LeaveZoom();
    m_bManualResults = 0;
    CopySetupToData();
    PreparePlotData();
    CFrameServices::Get().UpdateAllViews(*this);
}

void CRoDoc::OnAllChannels()
{
    g_bAllChannels = 1;
    if (std::any_of(g_abChannelRunning, g_abChannelRunning + kChannelCount,
                    [](int32_t r) { return r != 0; }))
        g_bAllChannelsWhileRunning = 1;
    m_nPlotType = 4;
    CFrameServices::Get().UpdateAllViews(*this);
}

void CRoDoc::SelectChannelByIndex(int index)
{
    if (index >= 0 && index < kChannelCount) SelectChannel(index + 1);
    else if (index == kChannelCount) OnAllChannels();
}

void CRoDoc::OnChannel()
{
    vnk::Prompt::MessageBox("CRoDoc::OnChannel() somehow called when not model 5274 battery tester",
                            "VNK", vnk::MB_OK);
}

void CRoDoc::UpdateChannelCommand(CCmdUI& ui, int n) const
{
    ui.Enable(true);
    if (n == 0) ui.SetCheck(g_bAllChannels ? 1 : 0);
    else ui.SetCheck(!g_bAllChannels && g_nChannel == n ? 1 : 0);
}
