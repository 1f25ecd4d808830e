// Differential normal pulse voltammetry: each period rests at the base potential, then
// gives a first and a second pulse (the second Amplitude further), both stepped from Init E
// toward Final E by Incr E per period; the current is summed at the end of each pulse and
// one point is stored per period, the potential reached and the difference of the two
// currents. The instrument runs the waveform of command 72 until the abort bytes.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/pulse/PulseShared.h"
#include "run/step/StepFunctions.h"

#include <cmath>
#include <cstdio>

namespace {

// The three level words (base, first pulse, second pulse) with the starting potentials,
// moved by the same shift into the scan converter's reach when a potential leaves it.
void SetLevels(CRunEngine& e)
{
    const double I = e.m_fInitE, M = e.m_fDacHalfRange;
    const double P = e.m_fFinalE <= e.m_fInitE ? I - e.m_fAmplitude : I + e.m_fAmplitude;
    double s = 0;
    if (e.m_fHighE > M) s = -(e.m_fHighE - M);
    if (e.m_fLowE < -M) s = -M - e.m_fLowE;
    e.m_fStartScanE = static_cast<float>(I + s);
    e.m_fStartBiasE = static_cast<float>(-s);
    e.m_wLevel[0] = e.m_wLevel[1] = int32_t(e.PotentialToDacWord(static_cast<float>(I + s)));
    e.m_wLevel[2] = int32_t(e.PotentialToDacWord(static_cast<float>(P + s)));
    e.SetPotentials(e.m_fStartScanE, e.m_fStartBiasE);
}

// Conversions summed per reading: 24-bit sums up to 255, 32-bit, then 40-bit sums.
void SetSampling(CRunEngine& e)
{
    const double q = e.m_fSampleWidth / e.m_fAdcConvTime;
    if (q <= 255) {
        e.m_wAcqMode = kAcqSum24;
        e.m_wAverageCount = vnk::TruncUnchecked(q);
        e.m_wAverageExp = 0;
    } else {
        e.m_wAcqMode = q > 65535 ? 5 : 4;
        const int32_t c = vnk::TruncUnchecked(q);
        e.m_wAverageExp = c >> 16;
        e.m_wAverageCount = c & 0xFFFF;
    }
}

} // namespace

void CRunEngine::RunDNPV(DC* dc)
{
    // 1. Potentials and the signed increment.
    SetLevels(*this);
    m_fSampleInterval = m_fInitE <= m_fFinalE ? m_fIncrE : -m_fIncrE;
    SetStepWords(m_fSampleInterval);
    // 2. Sampling, points and the four timer rows: rest, first and second pulse before
    // their sampling, sampling.
    SetSampling(*this);
    const double D = double(m_wAverageExp) * 65536 + m_wAverageCount;
    const int32_t points = pulse::StepCount(m_fInitE, m_fFinalE, m_fIncrE);
    m_dwPointCount = uint32_t(points);
    m_wAcqParam5 = m_bOpenCircuit ? 1 : 0;
    const double rows[4] = {double(m_fPulsePeriod) - m_fPulseWidth - m_fPulseWidth2,
                            double(m_fPulseWidth) - m_fSampleWidth,
                            double(m_fPulseWidth2) - m_fSampleWidth, double(m_fSampleWidth)};
    for (int r = 0; r < 4; ++r) {
        SetSampleTimer(static_cast<float>(rows[r]));
        m_awStepTable1[r] = m_wTimerReload;
        m_awStepTable2[r] = m_wTimerMode;
        m_awStepTable3[r] = m_dwTimerDivider;
    }

    // 3. Start.
    m_graph.m_bPenUp = 1;
    if (dc) {
        m_graph.DrawXAxis(*dc);
        m_graph.DrawYAxis(*dc);
    }
    if (!stepfn::PreStart(*this, dc, true)) return;
    if (m_bRdeDuringRun) RdeOn();
    else RdeOff();
    SendCommand(kCmdStartDnpv);
    if (!m_bLinkOk) return;
    WaitForTriggerAfterStart(dc);
    m_dwStartTick = vnk::GetTickCount();
    m_nPoints = 0;
    engine::SetReadLimit(*this, m_fPulsePeriod, 0);

    // 4. One point per period.
    const int mode = m_wAcqMode;
    auto read = [&] {
        return mode == 3 ? ReadUInt24(dc) : mode == 4 ? ReadSum32(dc) : ReadSum40(dc);
    };
    bool complete = true;
    for (int n = 0; n < points && n < m_nDataLength; ++n) {
        const float x = static_cast<float>(double(m_fInitE) + (n + 1.0) * m_fSampleInterval);
        m_pfX[n] = x;
        const double a = read();
        const double b = m_bStopped ? 0 : read();
        if (m_bStopped) {
            complete = false;
            break;
        }
        const float va = engine::Volts(*this, a / D, 1), vb = engine::Volts(*this, b / D, 1);
        const float y = engine::Signed(*this, double(vb) - va, m_fCurrentScale);
        m_pfY[n] = y;
        WriteLogField(&m_pfX[n]);
        WriteLogField(&m_pfY[n]);
        CheckYRange(dc, y);
        if (std::fabs(va) > m_fOverflowLevel || std::fabs(vb) > m_fOverflowLevel) {
            engine::NoteOverflow(*this, m_bOverflow, 1);
            if (dc) dc->TextOut(8500, m_nStatusY, "Overflow!");
        }
        std::snprintf(m_szStatus, sizeof m_szStatus, "E = %+.3fV  i = %+.3eA  ", double(x),
                      double(y));
        StatusLine(dc, m_nStatusY, m_szStatus);
        PlotLivePoint(dc, x, y);
        m_nPoints = n + 1;
        if (PollRunControl(dc)) {
            complete = false;
            break;
        }
        if (g_bRepaintWanted) RedrawRunPlot(dc);
        if (CheckAbortLevel(y)) {
            complete = false;
            break;
        }
    }
    m_nReadLimitMs = 0;

    // 5. The instrument runs on until told: stop it, and end the data on Final E.
    if (complete) {
        m_link.WriteAbort();
        Wait(m_nEscSpacingMs);
        m_link.WriteAbort();
        Wait(100);
    }
    if (m_nPoints >= 1) {
        float& last = m_pfX[m_nPoints - 1];
        if ((m_fInitE <= m_fFinalE && last > m_fFinalE) ||
            (m_fInitE > m_fFinalE && last < m_fFinalE))
            last = m_fFinalE;
    }
}
