// The newest impedance point smoothed in place as it arrives (end-point least squares over
// the last five values of Z' and of Z''), and its |Z| and phase for the status line.
#include "run/CRunEngine.h"

#include "run/ImpedanceDisplay.h"
#include "view/CDataProc.h"

#include <algorithm>
#include <cmath>

void CRunEngine::SmoothNewestImpedancePoint()
{
    const int n = m_nPoints, h = m_nDataLength / 2;
    if (n < 0 || n >= h) return;
    constexpr int kWindow = 5;
    if (n > kWindow / 2) {
        CDataProc dp(n + 1);
        if (dp.IsValid()) {
            dp.m_nSmoothPoints = kWindow;
            for (float* y : {m_pfY, m_pfY + h}) {
                std::copy(y, y + n + 1, dp.m_pfY);
                if (dp.SmoothEnd(0, n + 1) == DP_OK) std::copy(dp.m_pfY, dp.m_pfY + n + 1, y);
            }
        }
    }
    const double re = m_pfY[n], im = m_pfY[h + n];
    m_fNewestZ = static_cast<float>(std::hypot(re, im));
    m_fNewestPhase = PlottedPhase(re, im);
}
