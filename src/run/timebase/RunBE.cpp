// Bulk electrolysis with coulometry: an optional preelectrolysis at its own potential and a
// fixed 0.1 s interval, then the electrolysis at the Electrolysis E, each phase started with
// command 27. The current is integrated into the charge; the charge and the current of each
// point are stored (charge below, current in the upper half of the buffer while running, the
// current behind the charge at the end); the live plot shows the current as a share of the
// initial current (or the absolute charge). The electrolysis ends at the run time, when the
// current has fallen below the End Current Ratio of its initial value, on Stop or at an
// abort level.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/ReadingEnd.h"
#include "run/timebase/TimeBase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kPreelecInterval = 0.1f;
constexpr double kSumGap = 0.005; // time of an interval kept free of the 32-bit sum (s)

float Clamp10(float e) { return std::clamp(e, -10.0f, 10.0f); }

// The channel-1 scale of range code: 10^-code A/V, a tenth of it with the booster.
float BulkScale(const CRunEngine& e)
{
    const float s = e.SensitivityToScale(e.m_wSensitivity);
    return e.m_nAccessory == 3 ? static_cast<float>(s / 10.0) : s;
}

// Mode 4 summing c conversions, or mode 5 when c exceeds 16 bits (capped at 2^24).
void SumMode(CRunEngine& e, double c4, double c5)
{
    e.m_wAcqMode = kAcqSum32;
    double c = c4;
    if (c > 65536) {
        e.m_wAcqMode = kAcqSum40;
        c = std::min(c5, 16777216.0);
    }
    timebase::SetSumWords(e, c);
}

// The mean current at the end of the preelectrolysis: of all points within a second, of the
// last second's points up to 100 s, of the last hundredth beyond.
float PreelectrolysisCurrent(const CRunEngine& e)
{
    const int M = e.m_nPoints;
    if (M <= 0) return 0;
    const float* I = e.m_pfY + M; // the currents, behind the charges
    const double dx = M > 1 ? double(e.m_pfX[1]) - e.m_pfX[0] : e.m_fSampleInterval;
    const double span = M * dx;
    int n = M;
    if (span > 1 && span < 100) n = std::min(M, std::max(1, int(1 / dx + 0.5)));
    else if (span >= 100) n = std::max(1, M / 100);
    double sum = 0;
    for (int k = M - n; k < M; ++k) sum += I[k];
    return static_cast<float>(sum / n);
}

} // namespace

void CRunEngine::RunBE(DC* dc)
{
    if (m_bAutoSens) {
        SetSensitivity(3);
        SendCmd8(0, 0, 0);
        m_wAcqOption[2] = 1;
    } else {
        m_wAcqOption[2] = 0;
    }
    m_fCurrentScale = BulkScale(*this);
    m_wAcqOption[3] = m_bFourElectrode ? 1 : 0;
    for (int k = 0; k < m_nDropsBeforeRun; ++k) {
        Knock();
        Wait(1);
    }

    m_fElectrolysisResult = 0;
    if (m_fPreelecTime > 0.0001f) {
        m_fStartBiasE = Clamp10(m_fPreelecE);
        SetPotentials(0, m_fStartBiasE);
        m_wAcqMode = kAcqSum32;
        m_wAcqParam5 = 0;
        m_fSampleInterval = kPreelecInterval;
        SetSampleTimer(kPreelecInterval);
        timebase::SetSumWords(*this, (kPreelecInterval - kSumGap) / m_fAdcConvTime);
        const int f = std::max(10, int(std::log10(kPreelecInterval / 1e-11) + 0.01));
        const int sel = std::min(f - 4, 8);
        SetFilters(sel, 0, sel);
        RunBEElectrolysis(dc);
        m_fElectrolysisResult = PreelectrolysisCurrent(*this);
        m_graph.SetAxisTitles();
        if (dc) {
            m_graph.CreateTools(*dc);
            m_graph.PaintBackground(*dc);
        }
    }

    // The electrolysis (a stop in the preelectrolysis ended only that).
    m_fStartBiasE = Clamp10(m_fInitE);
    SetPotentials(0, m_fStartBiasE);
    SetSensitivity(3);
    SendCmd8(0, 0, 0);
    g_bStopRequest = 0;
    m_bStopped = 0;
    m_nPoints = 0;
    m_wAcqParam5 = 1;
    m_fSampleInterval = m_fSampleIntervalParam;
    const double x = m_fSampleInterval, conv = m_fAdcConvTime, dead = m_fMinSampleInterval;
    if (x < 0.099999) {
        m_wAcqMode = kAcqSum24;
        m_wAverageCount = 10;
        m_wAverageExp = 0;
        m_fSumCount = 10;
        SetSampleTimer(0.001f);
    } else {
        SetSampleTimer(m_fSampleInterval);
        SumMode(*this, (x - kSumGap) / conv, (x - kSumGap) / conv);
        if (!m_bAutoSens) {
            SumMode(*this, (x - 4 * dead) / conv, (x - 5 * dead) / conv);
            const int f2 = std::clamp(
                int(std::log10(m_fSampleIntervalParam / 3e-7) + 0.0001) + 5 - m_wSensitivity, 0, 6);
            const int f3 = int(std::log10(x / 1e-7) + 0.0001) - 2;
            SetFilters(5, f2, f3);
        }
    }
    m_fCurrentScale = BulkScale(*this);
    RunBEElectrolysis(dc);
}

void CRunEngine::RunBEElectrolysis(DC* dc)
{
    const bool electrolysis = m_wAcqParam5 != 0;
    SendCommand(kCmdStartBulk);
    if (!m_bLinkOk) return;

    // Readings every dt; k per point, g per display, r0 for the initial current.
    float dt = m_fSampleInterval;
    int perDisplay = 1, initial = 1;
    if (m_fSampleInterval < 0.099999f) {
        const int n = std::max(1, int(m_fSampleIntervalParam / 0.01 + 0.1));
        m_fSampleInterval = static_cast<float>(n * 0.01);
        dt = 0.01f;
        perDisplay = initial = n;
    }
    double xMax = std::min(1000.0 * m_fSampleInterval, double(m_fRunTime));
    if (!electrolysis) xMax = std::min(xMax, double(m_fPreelecTime));
    m_graph.m_fXMin = 0;
    m_graph.m_fXMax = static_cast<float>(xMax);
    m_graph.m_fYMin = 0;
    m_graph.m_fYMax = 1.1f;
    if (dc) {
        m_graph.DrawXAxis(*dc);
        m_graph.DrawYAxis(*dc);
        if (!electrolysis) dc->TextOut(100, m_nStatusY2, "Preelectrolysis");
    }
    engine::SetReadLimit(*this, dt, 0);

    const timebase::Width width = m_wAcqMode == kAcqSum24   ? timebase::Width::Sum24
                                  : m_wAcqMode == kAcqSum40 ? timebase::Width::Sum40
                                                            : timebase::Width::Sum32;
    timebase::PointStore points(*this, 2, initial); // k = n readings per point from the start
    double t = 0, displaySum = 0, initialSum = 0;
    int j = 0, displayCountdown = perDisplay;
    m_fCharge = 0;
    m_graph.m_bPenUp = 1;

    for (;;) {
        t = static_cast<float>(t + dt);
        if (m_bAutoSens) {
            const int code = ReadByte(dc);
            if (m_bStopped || m_bReadTimedOut) break;
            m_wSensitivity = code;
        }
        const float value = timebase::ReadValue(*this, dc, width);
        if (m_bStopped || m_bReadTimedOut) break;
        m_fCurrentScale = BulkScale(*this);
        const float i = engine::Signed(*this, engine::Volts(*this, value, 1), m_fCurrentScale);
        m_fCharge = static_cast<float>(m_fCharge + double(i) * dt);
        displaySum += i;
        if (j < initial) initialSum += i;
        const float tf = static_cast<float>(t);
        if (electrolysis) {
            WriteLogField(&tf);
            WriteLogField(&m_fCharge);
            WriteLogField(&i);
        }
        ++j;

        if (points.Add(tf, m_fCharge, i)) {
            m_pfY[points.Index()] = m_fCharge; // the charge at the point, not a mean
            points.Commit();
        }

        if (--displayCountdown == 0) {
            const double mean = displaySum / perDisplay, i0 = initialSum / initial;
            const double ratio = i0 != 0 ? std::fabs(mean / i0 * 100) : 0;
            const char* sens = m_bAutoSens ? "AutoSens" : "ManualSens";
            if (electrolysis)
                std::snprintf(m_szStatus, sizeof m_szStatus,
                              "t=%.1fs  i= %+.4eA  i%s=%.2f  Q=%+.4eC  %s=%.0e     ", t, mean, "%",
                              ratio, double(m_fCharge), sens, double(m_fCurrentScale));
            else
                std::snprintf(m_szStatus, sizeof m_szStatus,
                              "t=%.1fs  i= %+.4eA  Q=%+.4eC  %s=%.0e      ", t, mean,
                              double(m_fCharge), sens, double(m_fCurrentScale));
            StatusLine(dc, m_nStatusY, m_szStatus);
            if (m_bAbsolutePlot) {
                CheckYRange(dc, std::fabs(m_fCharge));
                PlotLivePoint(dc, tf, std::fabs(m_fCharge));
            } else {
                PlotLivePoint(dc, tf, static_cast<float>(ratio / 100));
            }
            if (electrolysis && engine::GrowTimeAxis(*this, dc, engine::kElectrolysis, t, dt))
                RedrawRunPlot(dc);
            displayCountdown = perDisplay;
            displaySum = 0;
            if (electrolysis && (t + 0.001 > m_fRunTime ||
                                 (m_fEndCurrentRatio > 0 && ratio < m_fEndCurrentRatio))) {
                timebase::SendAbortTwice(*this);
                break;
            }
        }
        if (PollRunControl(dc)) break;
        if (!electrolysis && t > m_fPreelecTime) {
            timebase::SendAbortTwice(*this);
            break;
        }
        engine::Repaint(*this, dc);
        if (CheckAbortLevel(i)) break;
        LiveTick();
    }
    m_nReadLimitMs = 0;
    Wait(100);
    CellOff();
    for (int k = 0; k < m_nPoints; ++k)
        m_pfX[k] = static_cast<float>((k + 1) * double(m_fSampleInterval));
    engine::ArrangeChannels(*this);
}
