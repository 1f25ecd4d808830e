// Potentiometric stripping: material deposited at the Deposition E is stripped at open
// circuit or by a constant current (start command 28, the chronopotentiometry block) while
// the potential is recorded; the instrument ends with code 99 when the potential reaches the
// far end of the window.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/current/CurrentControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void CRunEngine::RunPSA(DC* dc)
{
    // The window from the deposition potential toward Final E.
    m_fInitE = m_fDepositionE;
    m_fInitPN = m_fDepositionE <= m_fFinalE ? 1.0f : 0.0f;
    m_fLowE = std::min(m_fDepositionE, m_fFinalE);
    m_fHighE = std::max(m_fDepositionE, m_fFinalE);
    m_fSampleInterval = m_fSampleIntervalParam;
    const float interval = m_fSampleInterval;
    // The pre-run phases hold the cell at the deposition potential (on the bias converter,
    // which reaches every potential the window may have).
    m_fStartScanE = 0;
    m_fStartBiasE = m_fDepositionE;
    m_bStrippingMode = 1;

    // Live plot.
    galv::DrawPlot(*this, dc, 1, static_cast<float>(1000.0 * interval), m_fLowE, m_fHighE);

    auto end = [&] {
        CellOff();
        SendCommand(kCmdPotentiostatMode);
        SendCommand(kCmdChannelCurrent);
    };

    // Drops, deposition, quiet time.
    KnockDrops();
    if (m_fDepositionTime > 1e-6) {
        CellOn();
        if (RunPreconditioning(dc) == 1 || RunDeposition(dc) == 1) return end();
    }
    if (RunQuietTime(dc) == 1 || m_bStopped || !m_bLinkOk) return end();

    // Cell off (kept on or not: the connected cell carries no 0 V), rotation as set, both
    // potentials at 0 before the stripping.
    engine::CellOffForOwnControl(*this);
    if (m_bRdeDuringRun) RdeOn();
    else RdeOff();
    SetPotentials(0, 0);
    m_wAcqParam5 = 0;

    // Sample mode.
    int mode = 1;
    if (interval < galv::StreamThreshold(*this)) m_wAverageCount = 1;
    else mode = galv::SummedMode(*this, interval);
    m_wAcqMode = mode;
    m_fSumCount = static_cast<float>(m_wAverageCount);

    // Potential gain and the limits.
    const int gain = galv::SetPotentialGain(*this, true);

    // The stripping current (none at 1e-11 A and below) and the start.
    SetFilters(m_nPotentialFilter, 0, m_nSignalFilter);
    SendCommand(kCmdChannelPotential);
    m_wAcqOption[3] = m_bFourElectrode ? 1 : 0;
    const float strip = std::fabs(m_fCathodicCurrent);
    const float c = std::fabs(SelectCurrentRange(strip));
    m_wAcqOption[1] = m_wAcqOption[2] = m_wSensitivity;
    const float control = m_fInitPN == 0 ? c : -c;
    m_wLevel[0] = int32_t(PotentialToDacWord(strip <= 1e-11f ? 0.0f : control));
    m_wLevel[1] = m_wLevel[0];
    SetSwitch93(1);
    SetSwitch92(1);
    SendCommand(kCmdSensitivityWord);
    SleepMs(5);
    m_dwPointCount = 1;
    m_wAcqParam5 = 0;
    galv::StartReadings(*this, dc, interval, kCmdStartChronopot);

    // Acquisition until the instrument's end code or Stop.
    m_nPoints = 0;
    m_dwStartTick = vnk::GetTickCount();
    galv::PointAverager points(*this, 0, m_nDataLength, &m_fSampleInterval);
    galv::Pen pen;
    const int bytes = mode == 1 ? 2 : mode;
    long r = 0;
    for (int code = 0;;) {
        if (!galv::ReadCode(*this, dc, mode == 1, code)) break;
        const float value = galv::ReadReading(*this, dc, bytes, mode != 1);
        if (m_bStopped) break;
        float t = static_cast<float>(++r * double(interval));
        float E = galv::Potential(*this, value, m_fSumCount, gain);
        WriteLogField(&t);
        WriteLogField(&E);
        std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.2fs  E = %+.4f   ", double(t),
                      double(E));
        galv::EndOfReading(*this, dc, galv::kRampEnd, pen, &points, t, E);
        LiveTick();
    }
    m_nReadLimitMs = 0;
    galv::SpaceTimes(*this);

    // End of run.
    end();
}
