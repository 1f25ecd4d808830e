// Integrated pulsed amperometric detection: a six-step waveform once per point (hold, scan
// up, scan back, hold, oxidise, reduce), stepped and scanned by the instrument from the
// segment tables of command 85. Per point the instrument sends the largest and smallest
// converter code and the sum integrated over both scans and 10 ms of each hold; the run
// stores the window's mean current against time, accumulates the charge and ends after the
// number of cycles.
#include "run/CRunEngine.h"

#include "run/EngineShared.h"
#include "run/LiveDisplay.h"
#include "run/ReadingPlan.h"
#include "run/RunErrors.h"
#include "run/pulse/PulseAmpLive.h"
#include "run/pulse/PulseAmpShared.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace pulseamp;

namespace {

// The scan tick of the two scans: 655 ticks make 10 ms.
constexpr float kScanTick = 1.5259e-5f;

// One scan from `from` to `to` in `seconds`: its tick count into the points table, its step
// per tick (1/65536 converter steps, two's complement) into the mode (high) and average
// (low) tables, and left in the first two level words.
void Scan(CRunEngine& e, int row, float from, float to, float seconds)
{
    const float q = static_cast<float>(double(seconds) / kScanTick);
    e.m_awStepTable6[row] = vnk::TruncUnchecked(double(q) + 0.001);
    e.SetStepWords2(static_cast<float>((double(to) - from) / q));
    e.m_awStepTable4[row] = e.m_wLevel[0];
    e.m_awStepTable5[row] = e.m_wLevel[1];
}

} // namespace

void CRunEngine::RunIPAD(DC* dc)
{
    const float* T = m_fStepTime;
    const float* E = m_fStepE;

    // A. Window and offset.
    double period = 0;
    for (int k = 0; k < 6; ++k) period += T[k];
    const float P = static_cast<float>(period);
    m_fSampleInterval = P;
    m_fInitE = E[0];
    double lo = 10, hi = -10;
    for (int k = -1; k < 6; ++k) {
        const double v = E[std::max(k, 0)];
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    if (hi - lo > 2.0 * m_fWindowLimit) {
        RefuseRun(RUNERR_STEP_POTENTIALS_RANGE);
        return;
    }
    int range = -1;
    if (hi - lo > m_fWindowLimit) {
        // The coarse step needs the converter's coarse range too, or every level would be
        // sent at twice its potential.
        m_fEStep = 0.0002f;
        m_fDacHalfRange = static_cast<float>(32767.0 * m_fEStep);
        range = 0;
    }
    ShiftPotentials(*this, E[0], hi, lo, E, 6, m_awStepTable7, range);

    // B. Segment tables. The buffers hold m_nDataLength points: more cycles are not asked for.
    const int32_t points = readingplan::IpadPoints(*this);
    m_dwPointCount = static_cast<uint32_t>(points);
    PhaseTimer(*this, 0, static_cast<float>(T[0] - 0.01));
    m_awStepTable6[0] = vnk::TruncUnchecked(0.01 / kScanTick + 0.001);
    PhaseTimer(*this, 1, kScanTick);
    Scan(*this, 1, E[0], E[1], T[1]);
    Scan(*this, 2, E[1], E[2], T[2]);
    m_awStepTable6[3] = m_awStepTable6[0];
    PhaseTimer(*this, 3, static_cast<float>(T[3] - 0.01));
    PhaseTimer(*this, 4, T[4]);
    PhaseTimer(*this, 5, T[5]);
    const uint32_t conversions = static_cast<uint32_t>(m_awStepTable6[0] + m_awStepTable6[1] +
                                                       m_awStepTable6[2] + m_awStepTable6[3]);
    m_wAverageCount = static_cast<int32_t>(conversions);

    // C. Live frame.
    m_graph.m_bReverseX = m_bXReverseOpt;
    PulseLive live(*this, dc, false);
    live.Frame(0, static_cast<float>((m_fCycles >= 500 ? 500.0 : double(m_fCycles)) * P), m_fYRange,
               m_fSensitivity, m_fSensitivity);

    // D. Pre-run phases and start.
    if (!PreStart(*this, dc)) return;
    if (!Start(*this, dc, 85, P)) return;

    // E. Points.
    for (int N = 0; N < points; ++N) {
        m_pfX[N] = static_cast<float>((N + 1) * double(m_fSampleInterval));
        const double wmax = ReadWord(dc);
        if (m_bStopped) break;
        const double wmin = ReadWord(dc);
        if (m_bStopped) break;
        const double vmax = (wmax - 32768) * m_fAdcRange1 / 32768,
                     vmin = (wmin - 32768) * m_fAdcRange1 / 32768;
        SetFullView(dc);
        if (vmax > m_fOverflowLevel || vmin < -m_fOverflowLevel) {
            std::snprintf(m_szStatus, sizeof m_szStatus, "Point %d Overflow!  Max=%.0fV  Min=%.0fV",
                          N + 1, vmax, vmin);
            StatusLine(dc, m_nStatusY2, m_szStatus);
        }
        const float sum = ReadSum32(dc);
        if (m_bStopped) break;
        const float v = SumVolts(*this, sum, double(conversions), 1);
        if (std::fabs(v) > m_fOverflowLevel)
            Overflow(*this, dc, m_bOverflow, 100, m_nStatusY2, "Overflow!");
        m_pfY[N] = Current(*this, v, m_fCurrentScale);
        m_fCharge = static_cast<float>(m_fCharge + double(m_pfY[N]) * m_fSampleInterval);
        WriteLogField(&m_pfX[N]);
        WriteLogField(&m_pfY[N]);
        // The point is kept whatever follows.
        m_nPoints = N + 1;

        std::snprintf(m_szStatus, sizeof m_szStatus, "t = %+.3fs  i = %+.3eA  Q = %+.3eC ",
                      double(m_pfX[N]), double(m_pfY[N]), double(m_fCharge));
        StatusLine(dc, m_nStatusY, m_szStatus);
        live.Plot(m_pfX[N], m_pfY[N]);
        if (CheckAbortLevel(m_pfY[N])) break;
        live.GrowTimeAxis(m_pfX[N], 0);
        if (g_bRepaintWanted) {
            RedrawRunPlot(dc);
            live.LiftPens();
        }
        LiveTick();
    }
    // F. The instrument repeats the waveform until told to stop.
    if (!m_bStopped) EndByAbort(*this);
    Finish(*this);
}
