// Multi-potential steps: up to twelve potentials held in turn for their own times and the
// sequence repeated for the cycles, sampled at one interval throughout. The instrument runs
// the step table of command 82 by itself and stops after the planned readings; the program
// stores current against time and draws it live. Special step functions acquire nothing.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/RunErrors.h"
#include "run/step/StepFunctions.h"

#include <algorithm>
#include <cstdio>

namespace {

// The interval that fits the run into the buffer and each step's readings into 16 bits, the
// steps that keep a reading, the table and the readings of the run; false (after the run
// error) when no step is left.
bool PlanSteps(CRunEngine& e, double& total)
{
    total = 0;
    for (int i = 0; i < 12; ++i) total += e.m_fStepTime[i];
    const int C = e.m_fSampleIntervalParam < e.m_fMinPointTime - 1e-5 ? e.m_nInstrumentMemory
                                                                      : e.m_nDataLength;
    float& si = e.m_fSampleInterval;
    si = e.m_fSampleIntervalParam;
    if (!(si > 0)) {
        e.RefuseRun(RUNERR_ZERO_DIVISOR);
        return false;
    }
    while (C < total / si * e.m_fCycles) si = static_cast<float>(2.0 * si);
    for (int i = 0; i < 12; ++i)
        while (e.m_fStepTime[i] / si > 65535) si = static_cast<float>(2.0 * si);
    bool any = false;
    for (int i = 0; i < 12; ++i) {
        const bool on = stepfn::StepHoldsAReading(e.m_fStepTime[i], si);
        if (!on) e.m_fStepTime[i] = 0;
        e.m_awStepTable8[i] = on ? 1 : 0;
        any = any || on;
    }
    if (!any) e.RefuseRun(RUNERR_STEPS_EMPTY);
    return any;
}

} // namespace

void CRunEngine::RunSTEP(DC* dc)
{
    double T = 0;
    if (!PlanSteps(*this, T)) return;
    float shift = 0;
    if (!stepfn::PlaceInDacReach(*this, m_fStepE, 12, shift)) return;
    const float si = m_fSampleInterval;
    uint32_t count = 0;
    for (int i = 0; i < 12; ++i) {
        m_awStepTable6[i] = vnk::TruncUnchecked(m_fStepTime[i] / si + 0.001);
        count += uint32_t(m_awStepTable6[i]);
        m_awStepTable7[i] =
            int32_t(PotentialToDacWord(static_cast<float>(double(m_fStepE[i]) + shift)));
    }
    const int cycles = vnk::TruncUnchecked(m_fCycles);
    m_dwPointCount = count * uint32_t(std::max(cycles, 0));
    m_wAcqOption[0] = cycles;
    m_fRunTotal = static_cast<float>(double(m_dwPointCount) * si);
    m_fRunTime = si;
    // The technique records no auxiliary voltage: its sampling is the plain step's.
    const int32_t aux = m_bAuxRecording;
    m_bAuxRecording = 0;
    SetStepSampling();
    m_bAuxRecording = aux;

    // Axes and start.
    const double span = T * m_fCycles;
    m_graph.m_fXMin = 0;
    m_graph.m_fXMax = static_cast<float>(span / si >= 500 ? 500.0 * si : span);
    m_graph.m_bReverseX = m_bXReverseOpt;
    m_fYRange = m_fSensitivity;
    m_graph.m_fYMin = -m_fSensitivity;
    m_graph.m_fYMax = m_fSensitivity;
    StorePlotRanges(1);
    m_graph.m_bPenUp = 1;
    if (dc) {
        m_graph.DrawXAxis(*dc);
        m_graph.DrawYAxis(*dc);
    }
    if (!stepfn::PreStart(*this, dc, false)) return;
    SendCommand(kCmdPotentialSteps);
    if (!m_bLinkOk) return;
    WaitForTriggerAfterStart(dc);
    // No point is kept before its reading has come.
    m_nPoints = 0;
    m_fCharge = 0;
    m_dwStartTick = vnk::GetTickCount();
    engine::SetReadLimit(*this, si, 0);

    const int mode = m_wAcqMode;
    for (uint32_t n = 0; n < m_dwPointCount && n < uint32_t(m_nDataLength); ++n) {
        const float x = static_cast<float>((n + 1.0) * si);
        m_pfX[n] = x;
        double value = 0;
        if (mode == 1) {
            value = ReadWord(dc);
            m_wAverageCount = 1; // the word is already averaged
        } else {
            value = mode == 3 ? ReadUInt24(dc) : ReadSum32(dc);
        }
        if (m_bStopped) break;
        if (mode != 1) UpdateWaitDisplay(dc);
        const float volts = engine::Volts(*this, value / std::max(m_wAverageCount, 1), 1);
        engine::CheckOverflow(*this, dc, volts, 1);
        const float y = engine::Signed(*this, volts, m_fCurrentScale);
        m_pfY[n] = y;
        m_fCharge = static_cast<float>(m_fCharge + double(y) * si);
        WriteLogField(&m_pfX[n]);
        WriteLogField(&m_pfY[n]);
        std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.3fs  i = %+.3eA  Q = %.4eC    ",
                      double(x), double(y), double(m_fCharge));
        StatusLine(dc, m_nStatusY, m_szStatus);
        // The time axis doubles as the time passes its end.
        if (x > m_graph.m_fXMax) {
            m_graph.m_fXMax = static_cast<float>(2.0 * m_graph.m_fXMax);
            StorePlotRanges(1);
            RedrawRunPlot(dc);
        }
        CheckYRange(dc, y);
        PlotLivePoint(dc, x, y);
        m_nPoints = int32_t(n + 1);
        if (g_bRepaintWanted) RedrawRunPlot(dc);
        LiveTick();
        if (CheckAbortLevel(y)) break;
    }
    m_nReadLimitMs = 0;
}
