// Plot branches of the amperometric, probe-curve and sensor techniques.
#include "view/PlotDataPrep.h"

void CPlotDataPrep::ItBranch()
{
    if (!s.m_bDataAuxRecording && !s.m_bDataQcmRecording) {
        if (s.m_bDataSecondChannel) {
            ChannelChoice();
            if (s.m_bDataCurrentDensity) DivideRangeFromWorking(s.m_fElectrodeArea);
        } else if (s.m_nDataPlotMode == 0) {
            if (s.m_bDataCurrentDensity) DivideRangeFromWorking(s.m_fElectrodeArea);
        } else {
            ApplyMode();
        }
    } else {
        ApplyMode();
    }
}

// Probe approach curve (charge mode 1) and probe scan curve outside its impedance mode.
void CPlotDataPrep::ProbeCurveBranch(bool approach)
{
    if (!approach && s.m_nProbeMode == 4) {
        ApplyMode();
        return;
    }
    if (!approach && (s.m_nProbeMode < 0 || s.m_nProbeMode > 2)) return;
    if (s.m_bDataSecondChannel) {
        ChannelChoice();
        if (s.m_bDataCurrentDensity) DivideRangeFromWorking(s.m_fElectrodeArea);
    } else if (approach && s.m_nDataPlotMode == 1) {
        ApplyMode();
    } else if (s.m_bDataCurrentDensity) {
        DivideRangeFromWorking(s.m_fElectrodeArea);
    }
    if (s.m_bFitAppended) last = int(2LL * n);
}

// Running charge of block 0 by the rectangle rule (the sum is kept as a float).
void CPlotDataPrep::Charge()
{
    float q = 0.0f;
    const double dt = s.m_fSampleInterval;
    for (int i = 0; i < n; ++i) {
        q = float(double(q) + WY(i) * dt);
        PutY(i, q);
    }
}

// Surface-interrogation SECM: the second run, m points after the first.
void CPlotDataPrep::SecondRun()
{
    const long long m = s.m_nAuxPoints > 0 ? s.m_nAuxPoints : 0;
    for (long long i = n; i < n + m && i < len; ++i) {
        PutX(i, WX(i));
        PutY(i, WY(i));
    }
    SetRange(n, n + m);
}
