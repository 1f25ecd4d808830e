// Square wave generator: the instrument switches between two levels at the frequency for
// the number of cycles by itself (command 73); the program only counts the time, shows the
// cycles done and left and the seconds left, and sends the abort bytes when the time is up
// or the user stops. Nothing is acquired.
#include "run/CRunEngine.h"

#include "control/RunRequests.h"
#include "link/InstrumentProtocol.h"
#include "platform/DrawSurface.h"
#include "platform/Ticks.h"
#include "run/ReadingPlan.h"
#include "run/RunErrors.h"
#include "run/step/StepFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Counts up to this are shown as whole numbers, larger ones in exponent form.
constexpr double kWholeCountLimit = 2147418112.0;

void ShowLine(CRunEngine::DC* dc, int y, const char* text)
{
    if (dc) dc->TextOut(4000, y, text);
}

} // namespace

void stepfn::SquareWaveCycleWords(double cycles, int32_t& high, int32_t& low, int32_t& middle)
{
    const double C = std::min(cycles, 1e14);
    high = low = middle = 0;
    if (C < 65535) {
        low = static_cast<int32_t>(C);
    } else if (C < 4294967296.0) {
        middle = static_cast<int32_t>(C / 65536);
        low = static_cast<int32_t>(C - middle * 65536.0);
    } else {
        high = static_cast<int32_t>(C / 65536 / 65536);
        const double r = C - high * 65536.0 * 65536.0;
        middle = static_cast<int32_t>(r / 65536);
        low = static_cast<int32_t>(static_cast<int64_t>(r) % 65536);
    }
}

void CRunEngine::RunSWG(DC* dc)
{
    // A frequency of zero (from a macro) would make the wave endless: refused unsent.
    if (!readingplan::SquareWaveEnds(*this)) {
        RefuseRun(RUNERR_ZERO_DIVISOR);
        m_bStopped = 1;
        return;
    }
    // Set-up.
    const double C = std::min(double(m_fCycles), 1e14);
    m_bScanUp = static_cast<int32_t>(m_fInitPN);
    const double H = m_fHighE, L = m_fLowE, M = m_fDacHalfRange;
    // The wave keeps its amplitude and is moved inside the scan converter's reach.
    double upper = H, lower = L;
    if (H > M) upper = M, lower = L - (H - M);
    else if (L < -M) upper = H + (-M - L), lower = -M;
    int32_t w1 = static_cast<int32_t>(PotentialToDacWord(static_cast<float>(upper)));
    int32_t w2 = static_cast<int32_t>(PotentialToDacWord(static_cast<float>(lower)));
    if (m_bScanUp == 1) std::swap(w1, w2);
    m_wLevel[0] = w1;
    m_wLevel[1] = w2;
    stepfn::SquareWaveCycleWords(C, m_wAcqParam5, m_wAverageCount, m_wAverageExp);
    const double f = m_fFrequency;
    SetSampleTimer(static_cast<float>(1.0 / f / 2)); // one timer period per half wave
    if (dc) m_graph.DrawYAxis(*dc);
    SendCommand(kCmdSquareWaveGenerator);
    const double D = C / f;
    m_dwStartTick = vnk::GetTickCount();
    uint32_t last = m_dwStartTick;

    auto abort = [this] {
        m_link.WriteAbort();
        Wait(m_nEscSpacingMs);
        m_link.WriteAbort();
        Wait(100);
        m_bStopped = 1;
    };
    // Timing loop.
    for (;;) {
        m_dwNowTick = vnk::GetTickCount();
        const double e = (m_dwNowTick - m_dwStartTick) / 1000.0;
        double R = D - e;
        if (m_dwNowTick != last) {
            const double done = std::min(e * f, C);
            const double left = std::max(C - e * f, 0.0);
            R = std::max(R, 0.0);
            if (done <= kWholeCountLimit)
                std::snprintf(m_szStatus, sizeof m_szStatus, "Cycles = %ld%s", long(done),
                              std::string(10, ' ').c_str());
            else
                std::snprintf(m_szStatus, sizeof m_szStatus, "Cycles = %.12e%s", done,
                              std::string(28, ' ').c_str());
            ShowLine(dc, 6000, m_szStatus);
            const bool whole = left <= kWholeCountLimit;
            if (whole)
                std::snprintf(m_szStatus, sizeof m_szStatus, "Remaining Cycles = %ld%s", long(left),
                              std::string(10, ' ').c_str());
            else
                std::snprintf(m_szStatus, sizeof m_szStatus, "Remaining Cycles = %.12e%s", left,
                              std::string(39, ' ').c_str());
            ShowLine(dc, 5000, m_szStatus);
            if (whole)
                std::snprintf(m_szStatus, sizeof m_szStatus, "%.1f sec remaining%s", R,
                              std::string(11, ' ').c_str());
            else
                std::snprintf(m_szStatus, sizeof m_szStatus, "%.11e sec remaining%s", R,
                              std::string(29, ' ').c_str());
            ShowLine(dc, 4000, m_szStatus);
            last = m_dwNowTick;
        }
        if (R <= 0) break;
        // Bytes from the instrument are dropped; a Stop is honoured on every pass, so an
        // instrument that keeps sending cannot hold the run past it.
        if (m_link.ReadByteNoWait() < 0) {
            vnk::Sleep(1);
            PumpMessages();
        }
        if (g_bStopRequest) {
            abort();
            return;
        }
    }
    abort();
}
