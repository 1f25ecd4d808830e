// Hydrodynamic modulation voltammetry: the potential steps along a staircase while the
// rotating disk's rate is modulated sinusoidally in its square root; the instrument sums the
// current over each half of the modulation period and half their difference is the
// modulated current. The rotation table goes to the instrument before every run.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/Ticks.h"
#include "run/LiveDisplay.h"
#include "run/ReadingPlan.h"
#include "run/ac/AcvShared.h"
#include "run/sweep/HmvTable.h"
#include "run/sweep/SweepShared.h"

#include <algorithm>
#include <cstdio>

void CRunEngine::RunHMV(DC* dc)
{
    // Staircase and the rotation table.
    const int32_t n = std::min(acv::StaircaseSteps(*this, m_fIncrE), m_nDataLength);
    const float D = acv::SignedStep(*this, m_fIncrE);
    m_fSampleInterval = D;
    SendCommand(kCmdRotationTable);
    if (!m_bLinkOk) return;
    for (int32_t w : hmv::RotationTable(m_fRdeRate, m_fAmplitude, m_fDacGainCal)) SendWord(w);
    bool ok = true;
    acv::LinkRead(*this, 1, ok);
    if (!ok) return;

    // The table's pace, the readings of one sum and the step.
    const float t = static_cast<float>(1.0 / m_fFrequency / 200);
    SetSampleTimer(t);
    m_wAcqParam3 = readingplan::WholeCount(m_fCycles);
    m_wAverageCount = hmv::ReadingsPerTablePoint(t, m_fAdcConvTime);
    m_fSumCount = static_cast<float>(double(m_wAverageCount) * 100 * m_fCycles);
    SetStepWordsFromScale(D);
    m_dwPointCount = static_cast<uint32_t>(n);

    // The axes with the run's ranges.
    LayOutLivePlot(dc);

    // Cell on, conditioning and quiet time; the table drives the rotation.
    CellOn();
    if (RunPreconditioning(dc) || RunQuietTime(dc) || !m_bLinkOk) return;

    // The start.
    SendCommand(kCmdStartHmv);
    if (!m_bLinkOk) return;
    WaitForTriggerAfterStart(dc);
    engine::SetReadLimit(*this, double(m_fCycles) / m_fFrequency, 0);
    m_dwStartTick = vnk::GetTickCount();
    m_nPoints = 0;

    for (int32_t i = 0; i < n; ++i) {
        m_pfX[i] = static_cast<float>(double(m_fInitE) + (i + 1.0) * D);
        const double s1 = ReadSum40(dc);
        if (m_bStopped || m_bReadTimedOut) break;
        const double s2 = ReadSum40(dc);
        if (m_bStopped || m_bReadTimedOut) break;
        const int status = static_cast<int>(acv::LinkRead(*this, 1, ok));
        if (!ok) break;

        auto current = [&](double s) {
            return -((s / m_fSumCount - 32768) * m_fAdcRange1 / 32768) * m_fSensInUse;
        };
        float y = static_cast<float>((current(s1) - current(s2)) / 2);
        if (!m_bCathodicPositive) y = -y;
        m_pfY[i] = y;
        WriteLogField(&m_pfX[i]);
        WriteLogField(&m_pfY[i]);
        CheckYRange(dc, y);
        if (status != 0) acv::ReportOverflow(*this, dc, "Overflow!");
        std::snprintf(m_szStatus, sizeof m_szStatus, "E = %+.3fV  i = %+.3eA     ",
                      double(m_pfX[i]), double(y));
        if (acv::FinishPoint(*this, dc, i, y, y)) break;
    }
    m_nReadLimitMs = 0;

    // The last stored potential put on Final E when it lies beyond it.
    acv::ClampLastToFinal(*this, D);
}
