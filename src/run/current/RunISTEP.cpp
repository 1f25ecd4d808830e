// Multi-current steps: up to twelve constant currents one after the other, each for its own
// time, repeated for a number of cycles; the instrument runs the sequence from the segment
// table of start command 88 and reports one potential per interval. The interval is chosen
// up front so that all readings fit the buffer: no averaging, no compression.
#include "run/CRunEngine.h"

#include "link/InstrumentProtocol.h"
#include "platform/Ticks.h"
#include "run/LiveDisplay.h"
#include "run/RunErrors.h"
#include "run/current/CurrentControl.h"
#include "run/step/StepFunctions.h"
#include "run/timebase/TimeBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

void CRunEngine::RunISTEP(DC* dc)
{
    // Steps 7 to 12 come from the second page of the technique's parameters.
    for (int k = 0; k < 6; ++k) {
        m_fStepE[6 + k] = m_fSweepStartE[k];
        m_fStepTime[6 + k] = m_fSweepEndE[k];
    }

    // The interval that fits every reading.
    double T = 0;
    for (int k = 0; k < 12; ++k) T += m_fStepTime[k];
    const float param = m_fSampleIntervalParam;
    const double limit = param < galv::StreamThreshold(*this) ? m_nInstrumentMemory : m_nDataLength;
    m_fSampleInterval = param;
    auto twice = [&] { m_fSampleInterval = static_cast<float>(double(m_fSampleInterval) * 2); };
    while (limit < double(m_fCycles) * (T / m_fSampleInterval)) twice();
    for (int k = 0; k < 12; ++k)
        while (double(m_fStepTime[k]) / m_fSampleInterval > 65535) twice();
    const float interval = m_fSampleInterval;

    // The steps' currents; a step shorter than an interval (or 1 ms) is empty.
    bool any = false;
    for (int k = 0; k < 12; ++k) {
        if (!stepfn::StepHoldsAReading(m_fStepTime[k], interval)) {
            m_fStepTime[k] = 0;
            m_awStepTable8[k] = 0;
            continue;
        }
        any = true;
        m_awStepTable8[k] = 1;
        float c = SelectCurrentRange(std::fabs(m_fStepE[k]));
        if (m_fStepE[k] < 0) c = -c;
        m_awStepTable7[k] = int32_t(PotentialToDacWord(m_bCathodicPositive ? c : -c));
        m_awStepTable4[k] = m_wSensitivity;
    }
    // A table with no step to run is refused.
    if (!any) {
        RefuseRun(RUNERR_STEPS_EMPTY);
        return;
    }

    // Counts; the sample mode and timer from the interval.
    uint64_t perCycle = 0;
    for (int k = 0; k < 12; ++k) {
        m_awStepTable6[k] = vnk::TruncUnchecked(double(m_fStepTime[k]) / interval + 0.001);
        perCycle += uint32_t(m_awStepTable6[k]);
    }
    const uint64_t total = perCycle * uint64_t(std::max(0, vnk::TruncUnchecked(m_fCycles)));
    m_dwPointCount = static_cast<uint32_t>(total);
    m_fRunTotal = static_cast<float>(double(total) * interval);
    m_fRunTime = interval;
    SetStepSampling();
    const int mode = m_wAcqMode;

    // Live plot.
    const double span = T * m_fCycles;
    m_graph.m_bReverseX = m_bXReverseOpt;
    galv::DrawPlot(*this, dc, 1,
                   static_cast<float>(span / interval >= 500 ? 500.0 * interval : span), m_fLowE,
                   m_fHighE);
    m_fYRange = std::max(std::fabs(m_fHighE), std::fabs(m_fLowE));

    // Pre-run and start (no command 48).
    KnockDrops();
    if (!galv::Precondition(*this, dc)) return;
    SetPotentials(0, 0);
    RunQuietTime(dc);
    if (m_bRdeDuringRun) RdeOn();
    else RdeOff();
    SetFilters(m_nPotentialFilter, m_nIEFilter, m_nSignalFilter);
    SendCommand(kCmdSensitivityWord);
    galv::StartReadings(*this, dc, interval, kCmdStartCurrentSteps);

    // One potential per reading, never past the buffer's end.
    m_nPoints = 1;
    m_fCharge = 0;
    m_dwStartTick = vnk::GetTickCount();
    const uint32_t readings =
        std::min<uint32_t>(m_dwPointCount, uint32_t(std::max(m_nDataLength, 0)));
    const int bytes = mode <= 2 ? 2 : mode;
    galv::Pen pen;
    bool ended = false;
    for (uint32_t j = 0; j < readings; ++j) {
        m_pfX[j] = static_cast<float>((j + 1) * double(interval));
        const float value = galv::ReadReading(*this, dc, bytes, mode > 2);
        if (m_bStopped) break;
        if (mode <= 2) m_wAverageCount = 1;
        const float E = galv::Potential(*this, value, m_wAverageCount, 1);
        m_pfY[j] = E;
        WriteLogField(&m_pfX[j]);
        WriteLogField(&m_pfY[j]);
        std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.2fs  E = %+.4f ", double(m_pfX[j]),
                      double(E));
        StatusLine(dc, m_nStatusY, m_szStatus);
        if (mode != 1 && (E > m_fHighE || E < m_fLowE)) {
            StatusLine(dc, m_nStatusY2, "Potential exceeds limit! Experiment Stopped.");
            m_nPoints = int(j) + 1;
            timebase::SendAbortTwice(*this);
            ended = true;
            break;
        }
        galv::EndOfReading(*this, dc, galv::kStepEnd, pen, nullptr, m_pfX[j], E, int(j) + 1);
        if (CheckAbortLevel(E)) break;
        LiveTick();
    }
    // Readings the buffer cannot take are not asked for: the instrument is stopped.
    if (!m_bStopped && !ended && readings < m_dwPointCount) timebase::SendAbortTwice(*this);

    // The cell off and the potentiostat mode back.
    galv::EndReadings(*this);
}
