// The linear variable differential transformer run: the excitation table goes to the
// instrument after command 1, command 3 starts its free-running sampling, and each sample
// brings two 40-bit sums of 25000 readings, the two secondary signals, whose difference V0
// is proportional to the core's position. Stored: the distance from the first position (um)
// against time, and V0 behind it. The dispatcher calls it without the end of run.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/LinkLoss.h"
#include "run/LiveDisplay.h"
#include "run/ReadingPlan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kTablePoints = 400;
constexpr float kTableStep = 5.0f / 32768; // V per table code
constexpr double kReadingsPerSum = 25000;
constexpr double kMicronsPerVolt = 20120;

double SecondaryVolts(double sum) { return ((sum / kReadingsPerSum - 32768) * 2.5 / 32768) / 2; }

} // namespace

int32_t CRunEngine::LvdtTableWord(int k)
{
    const double pi = 3.14159265358979;
    return static_cast<int32_t>(
        32768 - 4.9 * std::sin(2 * pi * k / kTablePoints) / double(kTableStep) + 0.001);
}

void CRunEngine::RunLVDT(DC* dc)
{
    // The dispatcher prepares nothing for this technique: the start word is Init E's on the
    // scan converter's fine range.
    m_wScanDac = static_cast<int32_t>(PotentialToDacWord(m_fInitE));
    m_fEStep = kTableStep;
    SendCommand(kCmdCellOff);
    // A command that finds no instrument loses the link, which the end of the run says.
    if (!m_bLinkOk) return;
    for (int k = 0; k < kTablePoints; ++k) SendWord(LvdtTableWord(k));
    double ack = 0;
    if (!ReadReplyValue(1, kReplyLimitMs, ack)) {
        ShowRunError(m_nRunError = 1);
        return;
    }
    StatusLine(dc, m_nStatusY + 100,
               "                                                                          ");

    m_fSumCount = static_cast<float>(kReadingsPerSum);
    const int half = m_nDataLength / 2;
    // The two curves share the arrays: no more samples than half of them.
    const int N = std::min(readingplan::LvdtSamples(m_fRunTime, m_fPulsePeriod), half);
    CGraph& g = m_graph;
    g.m_fXMin = 0;
    g.m_fXMax = m_fRunTime;
    g.m_fYMin = -10000;
    g.m_fYMax = 10000;
    m_fYRange = 10000;
    g.m_nTechnique = m_nTechnique;
    g.m_nPlotMode = 0;
    if (dc) {
        g.m_bPenUp = 1;
        g.DrawXAxis(*dc);
        g.DrawYAxis(*dc);
    }
    m_fRunTotal = m_fRunTime;

    SendCommand(kCmdScanDac);
    m_dwStartTick = vnk::GetTickCount();
    m_nPoints = 0;
    // A sample is due one sample interval after the last: a silence a second past that is a
    // silent instrument. Its second sum follows the first at once.
    engine::SetReadLimit(*this, m_fPulsePeriod, 0);
    float reference = 0;
    for (int i = 0; i < N; ++i) {
        const float s1 = ReadSum40(dc);
        if (m_bStopped || m_bReadTimedOut) break;
        double s2 = 0;
        if (!ReadReplyValue(5, m_nReadLimitMs, s2)) {
            NoteLinkLost(*this);
            break;
        }
        const float v0 = static_cast<float>(SecondaryVolts(s1) - SecondaryVolts(s2));
        if (i == 0) reference = v0;
        const float distance = static_cast<float>((double(v0) - reference) * kMicronsPerVolt);
        m_pfX[i] = static_cast<float>((i + 1) * double(m_fPulsePeriod));
        m_pfY[half + i] = v0;
        m_pfY[i] = distance;
        WriteLogField(&m_pfX[i]);
        WriteLogField(&m_pfY[i]);
        WriteLogField(&m_pfY[half + i]);
        CheckYRange(dc, distance);
        std::snprintf(m_szStatus, sizeof m_szStatus,
                      "time = %+.1fs  distance = %.1fum   V0 = %+.6fV    ", double(m_pfX[i]),
                      double(distance), double(v0));
        StatusLine(dc, m_nStatusY, m_szStatus);
        PlotLivePoint(dc, m_pfX[i], distance);
        m_nPoints = i + 1;
        if (PollRunControl(dc)) break;
        if (g_bRepaintWanted) RedrawRunPlot(dc);
    }
    m_nReadLimitMs = 0;
    m_link.WriteAbort();
    Wait(m_nEscSpacingMs);
    m_link.WriteAbort();
    Wait(100);
    const int n = m_nPoints;
    for (int i = 0; i < n; ++i) {
        m_pfX[n + i] = m_pfX[i];
        m_pfY[n + i] = m_pfY[half + i];
    }
}

// The dispatcher sends the technique to RunLVDT before its switch, so the switch's case,
// this variant (the excitation through the sine-table exchange), is never reached.
void CRunEngine::RunLVDTWaveform(DC* dc) { RunLVDT(dc); }
