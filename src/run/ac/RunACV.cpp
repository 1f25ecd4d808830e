// AC and second-harmonic AC voltammetry: a slow staircase with a small sine on it; at every
// step the instrument returns four quarter-period sums of the current, from which the
// in-phase and quadrature parts of the AC current at the fundamental (or at twice the
// frequency) follow. Per point the run may renegotiate the gain (automatic sensitivity) and
// compensate the DC current through the auxiliary output; it paces the steps itself.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/ac/AcvPlan.h"
#include "run/ac/AcvShared.h"
#include "run/current/CurrentControl.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Readings in the instrument's DC sum.
constexpr double kSumRequestCount = 1;

// The gain byte: the low byte of the stage flags and the range code.
int GainByte(const CRunEngine& e)
{
    return (64 * e.m_wGainSwitch[2] + 32 * e.m_wGainSwitch[1] + 16 * e.m_wGainSwitch[0] +
            e.m_wSensitivity) &
           0xFF;
}

} // namespace

void CRunEngine::RunACV(DC* dc)
{
    const bool second = m_nTechnique == TECH_SHACV;
    // The frequency plan, the potential range and the signed step and amplitude words.
    acv::AcvPlan plan = acv::PlanTable(second, m_fFrequency, m_bBiasDCCurrent);
    SelectPotentialRange(m_fAmplitude);
    const float D = acv::SignedStep(*this, m_fIncrE);
    const float a = acv::SignedStep(*this, m_fAmplitude);
    const int32_t code = vnk::TruncUnchecked(double(a) * 10000 + 0.1);
    m_fSampleInterval = D;

    // The table, unless the instrument holds it.
    acv::SineTable table;
    table.period = plan.tableLength;
    table.points = plan.tableLength + 100;
    table.amplitude = a;
    table.code = code;
    table.tailAddress = 32766;
    table.tailCount = 4;
    if (!acv::DownloadSineTable(*this, dc, table)) return;
    if (m_fFrequency < 10.001 && dc) dc->TextOut(100, m_nStatusY + 100, std::string(60, ' '));

    // Timer, frequency, the quarters, cycles per point.
    const float t = static_cast<float>(1.0 / m_fFrequency / plan.tableLength);
    SetSampleTimer(t);
    m_fFrequency = acv::AdjustedFrequency(t, plan.tableLength, m_fFrequency);
    // Above the techniques' range the converter has no divisor: no run.
    if (!acv::PlanSampling(plan, second, m_fFrequency, m_fPulsePeriod)) return;
    m_fPulsePeriod = plan.pulsePeriod;
    m_fCycles = static_cast<float>(plan.cycles);
    m_wAcqOption[5] = plan.word34;
    for (int k = 0; k < 4; ++k) m_wAcqOption[1 + k] = plan.quarter * (k + 1);
    m_wAcqParam3 = plan.tableLength;
    m_wAcqOption[7] = plan.samples;
    m_wAcqParam4 = plan.samples * (plan.cycles - plan.skip);
    m_wAcqParam5 = plan.skip;
    m_wAverageCount = 1;
    m_wAverageExp = 0;
    m_wAcqOption[0] = 0;
    m_wAcqOption[6] = 1;
    m_fSumCount = static_cast<float>(plan.cycles - plan.skip);
    const int32_t n = std::min(acv::StaircaseSteps(*this, m_fIncrE), m_nDataLength / 3);
    m_dwPointCount = static_cast<uint32_t>(n);
    SetStepWordsFromScale(D);

    // Acquisition: automatic sensitivity, the plot range and the DC bias.
    m_wAcqMode = m_bAutoSens ? 1 : 0;
    if (m_bAutoSens) m_fPlotYRange = 1e-10f;
    if (second) m_fPlotYRange = static_cast<float>(m_fPlotYRange / 10.0);
    m_wAcqParam1 = plan.biasDC ? 1 : 0;

    // Axes, pre-run, sensitivity.
    LayOutLivePlot(dc);
    acv::StartOnBiasConverter(*this);
    if (!engine::RunPreStart(*this, dc)) {
        SetAuxPotential(0);
        return;
    }
    int range = acv::SetSensitivityForSine(*this);

    // The start.
    SendCommand(kCmdStartAcv);
    if (!m_bLinkOk) {
        SetAuxPotential(0);
        return;
    }
    WaitForTriggerAfterStart(dc);
    engine::SetReadLimit(*this, m_fPulsePeriod, 0);
    m_dwStartTick = vnk::GetTickCount();
    uint32_t next = m_dwStartTick + static_cast<uint32_t>(m_fPulsePeriod * 1000);
    m_nPoints = 0;
    bool decreased = false, endedInRead = false, linkLost = false;
    int tries = 0;
    const int third = m_nDataLength / 3;
    const int perQuarter = plan.samples / 4;
    const double L2 = m_nAdcRange1 == 1 ? 0.6 : 0.15;

    for (int32_t i = 0; i < n; ++i) {
        m_pfX[i] = static_cast<float>(double(m_fInitE) + (i + 1.0) * D);
        double A = 0, B = 0, fMax = 0, fMin = 0;
        bool ok = true;
        // The point, measured again while the gain changes.
        for (;;) {
            double s[4];
            s[0] = ReadSum40(dc);
            if (m_bStopped || m_bReadTimedOut) {
                endedInRead = true;
                break;
            }
            for (int k = 1; k < 4; ++k) s[k] = acv::LinkRead(*this, 5, ok);
            const double wMax = acv::LinkRead(*this, 2, ok), wMin = acv::LinkRead(*this, 2, ok);
            if (!ok) break;
            double q[4];
            for (int k = 0; k < 4; ++k)
                q[k] = ((s[k] / m_fSumCount / perQuarter) - 32768) * m_fAdcRange1 / 32768 / 4;
            A = -m_fSensInUse * (q[0] + q[1] - q[2] - q[3]);
            B = -m_fSensInUse * (q[0] - q[1] - q[2] + q[3]);
            fMax = (wMax - 32768) * m_fAdcRange1 / 32768;
            fMin = (wMin - 32768) * m_fAdcRange1 / 32768;
            if (!m_bAutoSens) break;
            const double scale = range == 0 ? 40 : range == 1 ? 2 : 1;
            const double l1 = m_fOverflowLevel / scale;
            int move = 0;
            if (fMax > l1 || fMin < -l1) {
                if (range > 0) move = -1;
            } else if (!(fMax > L2 / scale || fMin < -L2 / scale) && !decreased && tries < 6 &&
                       range < 9) {
                move = 1;
            }
            if (move == 0) {
                m_link.WriteByte(0);
                tries = 0;
                break;
            }
            range += move;
            if (move < 0) decreased = true;
            ++tries;
            SensitivityStages(range, m_fFrequency);
            m_fSensInUse = m_fCurrentScale;
            m_link.WriteByte(1);
            m_link.WriteByte(m_wInputConfig & 0xFF);
        }
        if (endedInRead) break;
        if (!ok) {
            linkLost = true;
            break;
        }

        // The DC current compensated on the auxiliary output.
        while (plan.biasDC) {
            const double r = acv::LinkRead(*this, 4, ok);
            if (!ok) break;
            const double v =
                ((r / kSumRequestCount - 32768) * m_fAdcRange1 / 32768 - m_fAdcOffset1) /
                m_fAdcGain1;
            const bool inRange = v > -9.95 && v < 9.95;
            if (inRange || (m_wGainSwitch[1] && m_wGainSwitch[2])) {
                m_fBiasOffset = static_cast<float>(inRange ? v : v > 9.95 ? 9.95 : -9.95);
                m_link.WriteByte(0);
                SendWord(static_cast<int>(SetAuxDacValue(m_fBiasOffset)));
                m_link.WriteByte(GainByte(*this));
                SleepMs(5);
                break;
            }
            if (!m_wGainSwitch[2]) m_wGainSwitch[2] = 1;
            else m_wGainSwitch[1] = 1;
            m_wSensitivity = std::max(m_wSensitivity - 1, 0);
            m_link.WriteByte(1);
            m_link.WriteByte((16 * m_wGainSwitch[0] + m_wSensitivity) & 0xFF);
        }
        if (!ok) {
            linkLost = true;
            break;
        }

        // The step time, paced here.
        while (static_cast<int32_t>(vnk::GetTickCount() - next) < 0) vnk::Sleep(1);
        next = vnk::GetTickCount() + static_cast<uint32_t>(m_fPulsePeriod * 1000);
        m_link.WriteByte(0);

        // Store, log, show.
        if (!m_bCathodicPositive) A = -A, B = -B;
        const float magnitude = static_cast<float>(std::sqrt(A * A + B * B));
        m_pfY[i] = magnitude;
        m_pfY[third + i] = static_cast<float>(A);
        m_pfY[2 * third + i] = static_cast<float>(B);
        WriteLogField(&m_pfX[i]);
        WriteLogField(&m_pfY[i]);
        WriteLogField(&m_pfY[third + i]);
        WriteLogField(&m_pfY[2 * third + i]);
        CheckYRange(dc, magnitude);
        if (fMax > m_fOverflowLevel || fMin < -m_fOverflowLevel) {
            char text[120];
            std::snprintf(text, sizeof text,
                          "Point %d Overflow!  fMax=%.3f  fMin=%.3f  adcov=%.3f ", int(i), fMax,
                          fMin, double(m_fOverflowLevel));
            acv::ReportOverflow(*this, dc, text);
        }
        if (m_bAutoSens)
            std::snprintf(m_szStatus, sizeof m_szStatus,
                          "E = %+.3fV  i = %+.3eA  AutoSens = %4.0e     ", double(m_pfX[i]),
                          double(magnitude), double(m_fSensInUse));
        else
            std::snprintf(m_szStatus, sizeof m_szStatus, "E = %+.3fV  i = %+.3eA      ",
                          double(m_pfX[i]), double(magnitude));
        // The point shown, then Stop, Pause, a repaint and the abort level.
        if (acv::FinishPoint(*this, dc, i, magnitude, static_cast<float>(fMax * m_fSensInUse)))
            break;
    }
    m_nReadLimitMs = 0;

    // End: the abort bytes unless a read has sent them; the three curves packed.
    if (!endedInRead && !linkLost) galv::AbortRun(*this);
    acv::ClampLastToFinal(*this, D);
    const int count = m_nPoints;
    for (int k = 0; k < count; ++k) {
        m_pfX[count + k] = m_pfX[2 * count + k] = m_pfX[k];
        m_pfY[count + k] = m_pfY[third + k];
    }
    for (int k = 0; k < count; ++k) m_pfY[2 * count + k] = m_pfY[2 * third + k];
    SetAuxPotential(0);
}
