// What the probe procedures share: the probe pulses' words, the folding of a shown value
// into the live range, and the second curve moved behind the first at the end.
#include "run/CRunEngine.h"

void CRunEngine::PrepareProbePulses()
{
    const float times[3] = {m_fPulseDuration, m_fPulse2Duration, m_fDelayTime};
    for (int i = 0; i < 3; ++i) {
        SetSampleTimer(times[i]);
        m_awStepTable1[i] = m_wTimerReload;
        m_awStepTable2[i] = m_wTimerMode;
        m_awStepTable3[i] = m_dwTimerDivider;
    }
    m_nPulseEWord = int32_t(PotentialToDacWord(m_fPulseE - m_fProbeE));
    m_nPulse2EWord = int32_t(PotentialToDacWord(m_fPulse2E - m_fProbeE));
}

float CRunEngine::FoldIntoYRange(float value) const
{
    const float span = m_graph.m_fYMax - m_graph.m_fYMin;
    if (span > 0) {
        while (value > m_graph.m_fYMax) value -= span;
        while (value < m_graph.m_fYMin) value += span;
    }
    return value;
}

void CRunEngine::AppendSecondCurve()
{
    const int n = m_nPoints, half = m_nDataLength / 2;
    for (int k = 0; k < n && n + k < m_nDataLength; ++k) {
        m_pfX[n + k] = m_pfX[k];
        m_pfY[n + k] = m_pfY[half + k];
    }
}
