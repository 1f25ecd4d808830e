// Fourier-transform AC voltammetry: the instrument plays a stored sine of 512 points per
// period on a potential ramp and reports one converter reading every d-th table point; the
// run stores the raw current against the ramp potential (the Fourier evaluation is the
// plot's, not the run's).
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/ReadingPlan.h"
#include "run/RunConversions.h"
#include "run/ac/AcvShared.h"
#include "run/current/CurrentControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Table points per reading for the points per sine: 4 gives 128 ... 256 gives 2; 0 for
// any other value.
int TablePointsPerReading(float pointsPerSine)
{
    for (int d = 128, p = 4; d >= 2; d /= 2, p *= 2)
        if (pointsPerSine == static_cast<float>(p)) return d;
    return 0;
}

} // namespace

void CRunEngine::RunFTACV(DC* dc)
{
    // Readings, points, the ramp.
    const int d = TablePointsPerReading(m_fRunTime);
    if (d > 0) {
        m_wAcqOption[1] = d / 2;
        m_wAcqOption[2] = static_cast<int32_t>(std::lround(std::log2(d)));
    }
    const int32_t n = readingplan::FtacvPoints(*this);
    if (readingplan::Of(*this).readings < 1) return;
    const float step = static_cast<float>((double(m_fFinalE) - m_fInitE) * m_fCycles / n);
    const float t = static_cast<float>(1.0 / (512.0 * m_fFrequency));
    m_fSampleInterval = step;
    m_fScanRate = static_cast<float>(std::fabs(double(step)) * 512 * m_fFrequency);
    const uint32_t stepValue = runconv::StepValueFromScale(step, 1.0f);
    m_wStepLow = static_cast<int32_t>(stepValue & 0xFFFF);
    m_wStepHigh = static_cast<int32_t>(stepValue >> 16);

    // The potential range for the amplitude and the table.
    SelectPotentialRange(m_fAmplitude);
    acv::SineTable table;
    table.period = 512;
    table.points = 612;
    table.amplitude = m_fAmplitude;
    table.code = vnk::TruncUnchecked(double(m_fAmplitude) * 20000 + 0.1);
    table.tailAddress = 65535;
    table.tailCount = 2;
    if (!acv::DownloadSineTable(*this, dc, table)) return;
    if (dc) dc->TextOut(100, m_nStatusY + 100, std::string(60, ' '));

    // Timer and the block's counts.
    SetSampleTimer(t);
    const int segments = vnk::TruncUnchecked(m_fCycles);
    m_wAcqParam3 = 512;
    m_wAcqParam4 = segments > 0 ? (n / segments / 512) * d : 0;
    m_dwPointCount = static_cast<uint32_t>(n);
    m_wAcqMode = double(d) * t < 0.000333 ? 0 : 1;
    galv::SetAverageCount(*this, static_cast<float>(double(t) - 1e-5));
    m_fSumCount = 1;

    // Axes, the ramp's start on the bias output, pre-run, sensitivity.
    LayOutLivePlot(dc);
    acv::StartOnBiasConverter(*this);
    if (!engine::RunPreStart(*this, dc)) return;
    acv::SetSensitivityForSine(*this);

    // The start.
    m_fRunTotal = static_cast<float>(double(n) * t * d);
    SendCommand(kCmdStartFtacv);
    if (!m_bLinkOk) return;
    WaitForTriggerAfterStart(dc);
    engine::SetReadLimit(*this, double(t) * std::max(d, 1), 0);
    m_dwStartTick = vnk::GetTickCount();
    m_nPoints = 0;

    bool endedInRead = false;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t half = n / 2;
        const double x = segments == 2 && i > half ? double(m_fFinalE) - double(i - half) * step
                                                   : double(m_fInitE) + double(i) * step;
        m_pfX[i] = static_cast<float>(x);
        const double w = ReadWord(dc);
        if (m_bStopped || m_bReadTimedOut) {
            endedInRead = true;
            break;
        }
        const float v = engine::Volts(*this, w / m_fSumCount, 1);
        if (v > m_fOverflowLevel || v < -m_fOverflowLevel) {
            char text[96];
            std::snprintf(text, sizeof text, "Point %d Overflow!  f1=%.3f   adcov=%.3f ",
                          int(i + 1), double(v), double(m_fOverflowLevel));
            acv::ReportOverflow(*this, dc, text);
        }
        // The raw current of a Fourier evaluation: the same sign under either polarity.
        const float y = static_cast<float>(-double(v) * m_fSensInUse);
        m_pfY[i] = y;
        WriteLogField(&m_pfX[i]);
        WriteLogField(&m_pfY[i]);
        CheckYRange(dc, y);
        // The point's time on the instrument's clock.
        std::snprintf(m_szStatus, sizeof m_szStatus, "time=%.4e  E = %+.3fV  i = %+.3eA      ",
                      (i + 1.0) * t * d, double(m_pfX[i]), double(y));
        if (acv::FinishPoint(*this, dc, i, y, y)) break;
    }
    m_nReadLimitMs = 0;

    // The end bytes, unless a read has sent them.
    if (!endedInRead) galv::AbortRun(*this);
}
