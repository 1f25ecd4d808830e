// The Parameters command's exchange between the record and the document.
#include "params/TechParamsExchange.h"

#include "document/CRoDoc.h"
#include "params/CTechParams.h"
#include "settings/SettingsGlobals.h"

#include <gtest/gtest.h>

// One document is loaded into a record, the record is changed and then stored back into the same
// document. Fields that are easily confused hold different values, so a crossed pair shows: the
// document's m_fSegments is the record's cycles, and its m_fSweepSegments the record's segments.
TEST(TechParamsExchange, PairsFieldsWhoseNamesDiffer)
{
    auto doc = std::make_unique<CRoDoc>();
    CRoDoc& d = *doc;
    d.m_fSegments = 3;      // cycles
    d.m_fSweepSegments = 4; // segments
    d.m_fSampleInterval = 0.01f;
    d.m_fSampleIntervalParam = 0.002f;
    d.m_nSensitivityIndex = 7;
    d.m_fSens2 = 1e-9f;
    d.m_fInitPN = 1;
    d.m_fCurrent = 2e-3f;
    d.m_fHoldTime = 12;
    // The record joins two document arrays in one: m_afBandCycles keeps its positions, while
    // m_afCycles2 follows from element 5, so its element 5 lands at 10.
    d.m_afCycles2[0] = 9; // cycles below 10 Hz
    d.m_afCycles2[5] = 8;
    d.m_afBandCycles[4] = 6;
    d.m_afStepE[5] = 0.6f;
    d.m_afStepE[6] = 0.7f;         // beyond the record's six
    // The two arrays order the frequency bands in opposite directions: document element 6 is
    // record element 0, and document element 0 is record element 10.
    d.m_anPointsPerDecade[6] = 11; // 0.1 - 1 Hz
    d.m_anPointsPerDecade[0] = 22; // 100K - 1M Hz
    d.m_nSmplGain1 = 2;
    d.m_anElectrodeGain[1] = 3;
    d.m_fXDist = 100;
    d.m_fTotalPoints = 16384;
    d.m_bElectrode2 = 1;
    d.m_nModel = MODEL_SECM_PIEZO;
    d.m_nTechnique = 5;
    d.m_bOcpAsCenter = 1;
    // This value lives in a global, not in the document, but load and store carry it as well.
    g_nLivePanels = 2;

    CTechParams p;
    LoadTechParams(p, d);
    EXPECT_EQ(p.m_fCycles, 3.0f);
    EXPECT_EQ(p.m_fSegments, 4.0f);
    EXPECT_EQ(p.m_fTimeSampleInterval, 0.01f);
    EXPECT_EQ(p.m_fSampleInterval, 0.002f);
    EXPECT_EQ(p.m_nSensIndex, 7);
    EXPECT_EQ(p.m_fSensitivity2, 1e-9f);
    EXPECT_EQ(p.m_fInitPolarity, 1.0f);
    EXPECT_EQ(p.m_fCathodicCurrent, 2e-3f);
    EXPECT_EQ(p.m_fPreelecTime, 12.0f);
    EXPECT_EQ(p.m_fBandCycles[CTechParams::kCyclesBelow10HzElement], 9.0f);
    EXPECT_EQ(p.m_fBandCycles[10], 8.0f);
    EXPECT_EQ(p.m_fBandCycles[4], 6.0f);
    EXPECT_EQ(p.m_fStepE[5], 0.6f);
    EXPECT_EQ(p.m_nPointsPerDecade[0], 11);
    EXPECT_EQ(p.m_nPointsPerDecade[10], 22);
    EXPECT_EQ(p.m_nGainIndex[1], 2);
    EXPECT_EQ(p.m_nGainIndex[3], 3);
    EXPECT_EQ(p.m_fXDistance, 100.0f);
    EXPECT_EQ(p.m_fTolerance, 16384.0f);
    EXPECT_EQ(p.m_bElectrode2, 1);
    EXPECT_EQ(p.m_nModel, MODEL_SECM_PIEZO);
    EXPECT_EQ(p.m_nTechnique, 5);
    EXPECT_EQ(p.m_bOcpAsCenter, 1);
    EXPECT_EQ(p.m_nScalesDuringRun, 2);

    // Back: changed values arrive, load-only fields and untouched document values stay.
    p.m_fCycles = 5;
    p.m_nPointsPerDecade[0] = 33;
    p.m_fBandCycles[5] = 4;
    p.m_fStepE[0] = -0.1f;
    // Technique, model and electrode flag are only loaded, so these changes must not reach the
    // document.
    p.m_nTechnique = 9;
    p.m_nModel = 0;
    p.m_bElectrode2 = 0;
    p.m_nScalesDuringRun = 1;
    StoreTechParams(p, d);
    EXPECT_EQ(d.m_fSegments, 5.0f);
    EXPECT_EQ(d.m_anPointsPerDecade[6], 33);
    EXPECT_EQ(d.m_afCycles2[0], 4.0f);
    EXPECT_EQ(d.m_afStepE[0], -0.1f);
    // The seventh step has no place in the record, so storing must leave it alone.
    EXPECT_EQ(d.m_afStepE[6], 0.7f);
    EXPECT_EQ(d.m_nTechnique, 5);
    EXPECT_EQ(d.m_nModel, MODEL_SECM_PIEZO);
    EXPECT_EQ(d.m_bElectrode2, 1);
    EXPECT_EQ(d.m_bOcpAsCenter, 1); // travels both ways like every other field
    EXPECT_EQ(g_nLivePanels, 1);
    // The global outlives this test, so it is not left at the 1 just stored.
    g_nLivePanels = 3;
}
