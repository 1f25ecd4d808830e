#pragma once
// Document values of the cell tools of the Control menu: the immediate stir, purge and
// cell-on actions, the mercury drops, the stabilizing capacitor and the iR compensation
// settings and test results that the run set-up does not already keep elsewhere.
#include <cstdint>

struct CDocCellState {
    // Cell Control
    int32_t m_nStirTime = 10;   // s
    int32_t m_nPurgeTime = 120; // s
    float m_fCellOnE = 0;       // V
    int32_t m_nCellOnTime = 10; // s
    int32_t m_bStabCapAuto = 1;
    int32_t m_bStabCapOn = 0;
    int32_t m_nCollectDrops = 1;
    float m_fDropInterval = 1.0f; // s
    // iR compensation: test settings and the results of the last test.
    float m_fIrTestE = 0;             // V
    float m_fIrStepAmplitude = 0.05f; // V
    float m_fIrCompLevel = 100;       // %
    float m_fIrOvershoot = 10;        // %
    float m_fIrTestRC = 0;            // microseconds
    float m_fIrTestCompLevel = 0;     // %
    int32_t m_bIrTestStage = 0;       // the test ended with command 38 in force
    int32_t m_nAccessoryClass = 0;    // 0, or 1..3 from the accessory query
};

// Working-electrode static discharge protection: 0 off at the most sensitive range, 1 on
// at all times.
extern int32_t g_nStaticProtection;
