// How the instrument samples one segment of a sweep-step sequence (and the steps of the
// multi-potential steps): the sample timer, the sample mode by the rate the link can stream
// (stored for a later transfer, averaged words, 24- or 32-bit sums, or pairs with the
// auxiliary voltage) and the conversions per reading.
#include "run/CRunEngine.h"

#include "run/EngineShared.h"
#include "run/current/CurrentControl.h"
#include "run/sweep/SweepShared.h"

#include <algorithm>
#include <cstdint>

namespace {

// Averaging word of a sweep stored for the later transfer, by scan rate: one more than the
// sweeps' band code up to 25.1 V/s (7 at or below 0.78125 V/s), 1 above.
int32_t StoredSweepAverage(double v) { return v <= 25.1 ? sweep::BandCode(v) + 1 : 1; }

} // namespace

void CRunEngine::SetSweepSampling(float v)
{
    const double rate = v;
    SetSampleTimer(static_cast<float>(m_fEStep / rate)); // one timer tick per DAC step
    m_wAcqParam3 =
        vnk::TruncUnchecked(m_fSampleInterval / 0.001 + 0.001); // millivolts per stored point
    m_wAcqParam5 = m_fEStep < 0.000101 ? 10 : 5;                // DAC steps per millivolt
    if (m_bAuxRecording) {
        m_wAcqMode = 14;
        m_fSumCount = static_cast<float>(
            std::min((0.001 / rate - 6.0 * m_fMinSampleInterval) / m_fAdcConvTime, 65536.0));
        m_wAverageCount = vnk::TruncUnchecked(m_fSumCount / 10.0 + 0.001);
    } else if (rate > m_fMaxScanRate) {
        m_wAcqMode = 1;
        m_wAverageCount = StoredSweepAverage(rate);
    } else if (rate > 0.2001) {
        m_wAcqMode = 2;
        m_wAverageCount = 6;
    } else {
        m_wAcqMode = 4;
        m_fSumCount = static_cast<float>(std::min((0.001 / rate) / m_fAdcConvTime, 65536.0));
        m_wAverageCount = vnk::TruncUnchecked(m_fSumCount / 10.0 + 0.001);
    }
}

void CRunEngine::SetStepSampling()
{
    const double s = m_fRunTime;
    SetSampleTimer(m_fRunTime);
    if (m_bAuxRecording) {
        m_wAcqMode = 14;
        m_wAverageCount = vnk::TruncUnchecked(
            std::min(65535.0, (s - 6.0 * m_fMinSampleInterval) / 2 / m_fAdcConvTime));
    } else if (s <= m_fMinPointTime) {
        m_wAcqMode = 1;
        galv::SetAverageCount(*this, m_fRunTime);
        if (m_wAverageCount >= 256) m_wAverageExp = 8;
    } else {
        double q = (s - 3.0 * m_fMinSampleInterval) / m_fAdcConvTime;
        if (q <= 255) {
            m_wAcqMode = 3;
        } else {
            m_wAcqMode = 4;
            q = std::min((s - 4.0 * m_fMinSampleInterval) / m_fAdcConvTime, 65535.0);
        }
        m_wAverageCount = vnk::TruncUnchecked(q);
    }
}
