// Plot branches of AC voltammetry and the impedance techniques.
#include "view/PlotDataPrep.h"
#include "view/PlotModeTechniques.h"

using namespace plottech;

void CPlotDataPrep::AcVoltammetryBranch()
{
    // Blocks 0 to 2 (absolute current and the two phase components), density-divided.
    const double area = s.m_bDataCurrentDensity ? double(s.m_fDataElectrodeArea) : 1.0;
    for (long long i = 0; i < 3LL * n && i < len; ++i)
        PutY(i, s.m_bDataCurrentDensity ? WY(i) / area : WY(i));
    // Modes past the list show the crystal frequency, as mode 5 does.
    ApplyMode(kListMain, s.m_nDataPlotMode > 7 ? 5 : s.m_nDataPlotMode);
}

void CPlotDataPrep::ImpedanceBranch() { ApplyMode(); }
