// The document's plot preparation: the twins it copies, the arrays it prepares over its own
// data, and the segment range and scan-rate limits.
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "support/FreshSettings.h"
#include "support/TempFolder.h"
#include "view/GraphGlobals.h"

#include <gtest/gtest.h>

#include <limits>

#include <cmath>

namespace {

using vnk::test::FreshSettings;
using vnk::test::TempFolder;

TEST(DocPlotData, CopiesTheDisplayWordsAndPreparesTheBodePlot)
{
    TempFolder folder;
    FreshSettings();
    CRoDoc doc;
    ASSERT_TRUE(doc.IsUsable());
    doc.m_nTechnique = TECH_IMP;
    doc.m_nPoints = 1;
    doc.m_nPlotMode = 1;
    doc.m_nSegmentFrom = 2;
    doc.m_fElectrodeArea = 0.5f;
    doc.m_anZoomState[3] = 9;
    // One impedance point with the real part 3 in Y[0] and the imaginary part -4 in Y[1]. With
    // m_nPoints at 1 the second block of the array begins at index 1, so both blocks are a single
    // value long.
    doc.m_pfX[0] = 1.0f;
    doc.m_pfY[0] = 3.0f;
    doc.m_pfY[1] = -4.0f;
    doc.m_nPlotType = 0;
    doc.PreparePlotData();
    EXPECT_EQ(doc.m_nDataTechnique, TECH_IMP);
    EXPECT_EQ(doc.m_nDataPlotMode, 1);
    EXPECT_EQ(doc.m_nDataSegmentFrom, 2);
    EXPECT_EQ(doc.m_anDataZoomState[3], 9);
    EXPECT_FLOAT_EQ(doc.m_fDataElectrodeArea, 0.5f);
    EXPECT_EQ(doc.m_nDataPoints, 1);
    // PreparePlotData replaces the plot type 0 set above with 3 for this technique, so a caller
    // can't count on m_nPlotType being left as it was.
    EXPECT_EQ(doc.m_nPlotType, 3);
    EXPECT_EQ(doc.m_nDataFirstPoint, 0);
    EXPECT_EQ(doc.m_nDataLastPoint, 1);
    // The magnitude is sqrt(3*3 + 4*4) = 5, stored as its logarithm, about 0.699. The second block
    // takes the phase in degrees with the sign of the imaginary part turned: atan(4/3) = 53.13.
    EXPECT_NEAR(doc.m_pfDataY[0], std::log10(5.0), 1e-5);
    EXPECT_NEAR(doc.m_pfDataY[1], 53.130102, 1e-4);
    EXPECT_FLOAT_EQ(doc.m_pfY[1], -4.0f); // working data unchanged
}

TEST(DocPlotData, CvTimeDisplayAndSegmentsOfThePresentSweep)
{
    TempFolder folder;
    FreshSettings();
    CRoDoc doc;
    doc.m_nTechnique = TECH_CV;
    doc.m_nPoints = 4000;
    doc.m_fSampleInterval = 0.001f;
    doc.m_fScanRate = 0.1f;
    doc.m_fInitE = 0.0f;
    doc.m_fHighE = 1.0f;
    doc.m_fLowE = -1.0f;
    doc.m_fInitPN = 1.0f;
    doc.m_nSegmentFrom = 2;
    doc.m_nSegmentTo = 2;
    g_bCvTimeDisplay = 1;
    doc.PreparePlotData();
    // The switch is a global and outlives the document, so it is cleared before the potential axis
    // is needed again.
    g_bCvTimeDisplay = 0;
    // One sample step of 0.001 V at 0.1 V/s lasts 0.01 s. The time axis therefore starts one step
    // in, not at zero.
    EXPECT_NEAR(doc.m_pfDataX[0], 0.01, 1e-7);
    // Segment 1 rises from 0 to 1 V in 1000 steps of 1 mV, and segment 2 falls from 1 to -1 V in
    // 2000 more. Segment 2 thus runs from point 1000 to 3000, inside the 4000 points of the data.
    EXPECT_EQ(doc.m_nDataFirstPoint, 1000);
    EXPECT_EQ(doc.m_nDataLastPoint, 3000);
    doc.SetSegmentRange(1, 1);
    EXPECT_EQ(doc.m_nFirstPoint, 0);
    EXPECT_EQ(doc.m_nLastPoint, 1000); // up to the vertex, which begins segment 2
    EXPECT_NEAR(doc.CurrentToDistance(0.0f), 0.0, 1e-3);
}

TEST(DocPlotData, ScanRateLimitsOfTheSweeps)
{
    TempFolder folder;
    FreshSettings();
    CRoDoc doc;
    // CV and LSV rates are held between 1e-6 and 1e4, while the SCV and CA rows lie outside that
    // range and must come back unchanged. NaN compares false with every limit, so plain less-than
    // and greater-than tests would let it through; it has to end at the lower limit, as minus
    // infinity does.
    const struct {
        int technique;
        float rate, expected;
    } cases[] = {{TECH_CV, 1e-8f, 1e-6f},
                 {TECH_LSV, 2e4f, 1e4f},
                 {TECH_CV, 0.05f, 0.05f},
                 {TECH_SCV, 2e4f, 2e4f},
                 {TECH_CA, 1e-8f, 1e-8f},
                 {TECH_CV, std::numeric_limits<float>::quiet_NaN(), 1e-6f},
                 {TECH_LSV, -std::numeric_limits<float>::infinity(), 1e-6f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.technique);
        doc.m_nTechnique = c.technique;
        doc.m_fScanRate = c.rate;
        doc.ClampScanRate();
        EXPECT_FLOAT_EQ(doc.m_fScanRate, c.expected);
    }
}

} // namespace
