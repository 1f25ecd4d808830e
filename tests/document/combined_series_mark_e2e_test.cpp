// A window that opened a series joined by Time Dependence's "Combine" and then runs (against
// vnk-instrument) or simulates a voltammogram: the new data are no joined series, so they are
// drawn and saved as potentials, under the potential's title, whatever the file shown before
// them was marked and titled.
#include "analysis/FilePeakSearch.h"
#include "analysis/TimeDependence.h"
#include "datafile/CDataFile.h"
#include "document/TechniqueId.h"
#include "platform/RecordingSurface.h"
#include "support/CvFiles.h"
#include "support/DocumentFixture.h"
#include "view/ui/CRoView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vnk::test;

// The axis titles the view draws for the document's present data.
bool DrawsTitle(CRoDoc& doc, const std::string& title)
{
    CRoView view(&doc);
    view.resize(1000, 750);
    view.m_nLastPaintTechnique = doc.m_nTechnique; // the view has shown this technique
    // The first paint after new data enables the plot and asks for the update that draws it.
    if (!doc.m_bPlotEnabled) {
        vnk::RecordingSurface first(1000, 750);
        view.OnDraw(&first);
    }
    vnk::RecordingSurface dc(1000, 750);
    view.OnDraw(&dc);
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text))
        if (op.text == title) return true;
    return false;
}

class CombinedSeriesThenRun : public DocumentOnInstrument {};

TEST_F(CombinedSeriesThenRun, ARunOrASimulationCarriesNoMarkOfTheSeries)
{
    StartOnPort({"--redox", "--cdl", "0", "--speed", "25"});
    g_bPotentialPositiveLeft = 1;
    // Three voltammograms a minute apart, joined into one point per file against time.
    for (int k = 1; k <= 3; ++k) {
        SFileSpec cv = CoupleCv(0.1);
        cv.when[4] = k;
        ASSERT_TRUE(WriteDataFile(folder.File("run" + std::to_string(k) + ".bin"), cv));
    }
    STimeValues v;
    v.baseName = folder.File("run");
    v.nFiles = 3;
    v.bOnePointPerFile = 1;
    ASSERT_EQ(CombineFiles(v, g_nDataLength), 0);
    ASSERT_TRUE(doc->OnOpenDocument(folder.File("run.bin")));
    ASSERT_EQ(doc->m_nDataInfoReserved1, CDataFile::kJoinedTimeSeries);
    ASSERT_FALSE(CRoView::IsXAxisReversed(doc.get())) << "seconds run to the right";
    ASSERT_TRUE(DrawsTitle(*doc, "Time / sec"));

    // A cyclic voltammogram in the same window: 0 V up to 0.4 V and back at 0.5 V/s.
    doc->m_nTechnique = TECH_CV;
    doc->m_fInitE = 0;
    doc->m_fHighE = 0.4f;
    doc->m_fLowE = 0;
    doc->m_fFinalE = 0;
    doc->m_fInitPN = 1;
    doc->m_fSegments = doc->m_fSweepSegments = 2;
    doc->m_fSampleInterval = doc->m_fSampleIntervalParam = 0.001f;
    doc->m_fScanRate = 0.5f;
    doc->m_fQuietTime = 0;
    doc->m_nSensitivityIndex = 4;
    doc->OnRunExperiment();
    if (doc->m_bRunning) doc->DoRunExperiment(nullptr);
    ASSERT_EQ(doc->m_nDataTechnique, TECH_CV);
    ASSERT_GT(doc->m_nPoints, 700);
    EXPECT_TRUE(boxes.Texts().empty()) << testing::PrintToString(boxes.Texts());
    EXPECT_EQ(doc->m_nDataInfoReserved1, 0);
    EXPECT_EQ(doc->m_nInfoReserved1, 0);
    // Drawn as potentials: positive to the left, as System Setup has them.
    EXPECT_TRUE(CRoView::IsXAxisReversed(doc.get()));
    EXPECT_NEAR(doc->m_pfDataX[0], 0.0, 0.0015);
    EXPECT_NEAR(*std::max_element(doc->m_pfDataX, doc->m_pfDataX + doc->m_nDataPoints), 0.4, 0.002);
    EXPECT_TRUE(DrawsTitle(*doc, "Potential / V"));
    EXPECT_FALSE(DrawsTitle(*doc, "Time / sec"));

    const std::string saved = folder.File("cv.bin");
    ASSERT_TRUE(doc->OnSaveDocument(saved));
    CDataFile f(g_nDataLength);
    ASSERT_TRUE(ReadDataFileAt(saved, f, false));
    EXPECT_EQ(f.m_nSpare1, 0);
    EXPECT_EQ(f.m_nTechnique, TECH_CV);
    EXPECT_EQ(f.m_nGraphOption1, 0) << "the series' own X title";
    ASSERT_TRUE(doc->OnOpenDocument(saved));
    EXPECT_TRUE(DrawsTitle(*doc, "Potential / V"));

    // A voltammogram simulated in a window that shows the series is no series either.
    ASSERT_TRUE(doc->OnOpenDocument(folder.File("run.bin")));
    ASSERT_EQ(doc->m_nDataInfoReserved1, CDataFile::kJoinedTimeSeries);
    doc->m_nTechnique = TECH_CV;
    doc->m_fInitE = doc->m_fHighE = 0.5f;
    doc->m_fLowE = -0.5f;
    doc->m_fInitPN = 0;
    doc->m_fSegments = doc->m_fSweepSegments = 2;
    doc->m_fScanRate = 0.1f;
    doc->m_fSampleInterval = 0.001f;
    doc->m_strMechanism = "A + e = B";
    doc->OnCvSimulate();
    ASSERT_EQ(doc->m_bSimPending, 1);
    doc->RunCvSimulation(nullptr);
    ASSERT_GT(doc->m_nPoints, 100);
    EXPECT_EQ(doc->m_nDataInfoReserved1, 0);
    EXPECT_TRUE(CRoView::IsXAxisReversed(doc.get()));
    EXPECT_TRUE(DrawsTitle(*doc, "Potential / V"));
}

} // namespace
