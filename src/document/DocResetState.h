#pragma once
// Document fields outside the two parameter sets that the present-data reset puts back:
// open-circuit rules, editor and cell values, iR-compensation state, graph and peak choices.
#include <cstdint>

struct CDocResetState {
    // Potentials taken from the open-circuit potential or measured at the start of a run.
    int32_t m_bOcpAsInitE = 0;
    int32_t m_bSampleInitE = 0;
    int32_t m_bOcpPlusOffsetAsInitE = 0;
    int32_t m_bOcpPlusOffsetAsFinalE = 0;
    int32_t m_bOcpAsHighE = 0;
    int32_t m_bOcpAsLowE = 0;
    int32_t m_bOcpAsFinalE = 0; // not touched by the reset
    // Probe approach curve "Approach Speed": 0 "Normal", 1 "Fast".
    int32_t m_nApproachSpeed = 0;
    // Sampling scheme "Simulation" check box.
    int32_t m_bSmplSimulation = 0;
    // Impedance sensitivity index and further impedance values of the parameter editor.
    int32_t m_nImpSensIndex = 0;
    int32_t m_anImpEditorValues[8] = {};
    // Cell-control values; the second is read by the run preparation and data loading.
    int32_t m_nCellSetting1 = 1;
    int32_t m_nCellSetting2 = 0;
    // iR-compensation state.
    int32_t m_bIrTestDone = 0;
    int32_t m_bIrCompNextRun = 0;
    int32_t m_nIrSetting1 = 0;
    int32_t m_nIrSetting2 = 0;
    // Value kept by the run preparation, Retrieve and data loading.
    int32_t m_nRunSetting = 0;
    // Settings of the probe approach-curve simulation and fitting.
    struct SApproachCurveSim {
        int32_t nOption = 0;
        float fValue1 = 5.0f;
        float fValue2 = 1e-9f;
    } m_afApproachCurveSim;
    // Graph, peak and point-editing choices.
    int32_t m_nPlotData2 = 0;
    int32_t m_nPeakMode = 0;
    int32_t m_nViewOption = 0;
    int32_t m_nPointEditMode = 0;
    // Multi-electrode runs sequential (1) or simultaneous (0).
    int32_t m_bSequential = 0;
};
