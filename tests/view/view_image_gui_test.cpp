// Image plots of scanning-probe data: the distance ranges and the grid cells they cover, the
// colour range with and without its freeze, and a slide show through listed image files.
#include "datafile/CDataFile.h"
#include "document/CRoDoc.h"
#include "platform/RecordingSurface.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/TempFolder.h"
#include "view/ViewGlobals.h"
#include "view/ui/CRoView.h"

#include <gtest/gtest.h>
#include <string>

namespace {

class ViewImage : public ::testing::Test {
protected:
    ViewImage()
    {
        vnk::test::FreshSettings();
        doc = std::make_unique<CRoDoc>();
        CRoDoc& d = *doc;
        d.m_nTechnique = d.m_nDataTechnique = 23;
        d.m_bPlotEnabled = 1;
        d.m_nDataPoints = d.m_nDataPoints2 = d.m_nDataPoints3 = 3; // three rows scanned
        d.m_nDataModelExt = 22;                                    // values kept signed
        d.m_fDataIncrDist = 1;
        for (int L = 0; L < 512; ++L)
            for (int K = 0; K < 512; ++K) d.m_pfDataImage[L * 512 + K] = float(1e-9 * (L + K));
        view = std::make_unique<CRoView>(doc.get());
        view->m_nLastPaintTechnique = 23; // the first paint draws
        view->resize(800, 600);
    }
    // Colour cells drawn by a paint (the colour scale's fills excluded).
    int Cells()
    {
        const int scale = ScaleFills();
        vnk::RecordingSurface dc(800, 600);
        view->OnDraw(&dc);
        return int(dc.OpsOf(vnk::DrawOp::Fill).size()) - scale;
    }
    int ScaleFills()
    {
        static int fills = -1;
        if (fills < 0) {
            const int rows = doc->m_nDataPoints3;
            doc->m_nDataPoints3 = 0; // no rows scanned: only the axes and the scale
            vnk::RecordingSurface dc(800, 600);
            view->OnDraw(&dc);
            fills = int(dc.OpsOf(vnk::DrawOp::Fill).size());
            doc->m_nDataPoints3 = rows;
        }
        return fills;
    }

    vnk::test::TempFolder folder;
    std::unique_ptr<CRoDoc> doc;
    std::unique_ptr<CRoView> view;
};

} // namespace

TEST_F(ViewImage, DistancesGiveTheRangesAndTheCellsDrawn)
{
    CRoDoc& d = *doc;
    d.m_fDataXDist = -100;
    d.m_fDataYDist = 50;
    ScaleFills();
    // An empty index range leaves the colour range at its start values, stored so.
    EXPECT_FLOAT_EQ(d.m_fPlotZMin, 1e38f);
    EXPECT_FLOAT_EQ(d.m_fPlotZMax, -1e38f);

    EXPECT_EQ(Cells(), 100 * 3); // columns 0..99 of the three scanned rows
    EXPECT_FLOAT_EQ(d.m_fPlotXMin, -100);
    EXPECT_FLOAT_EQ(d.m_fPlotXMax, 0);
    EXPECT_FLOAT_EQ(d.m_fPlotYMin, 0);
    EXPECT_FLOAT_EQ(d.m_fPlotYMax, 50);
    EXPECT_FLOAT_EQ(d.m_fPlotZMin, 0);
    EXPECT_FLOAT_EQ(d.m_fPlotZMax, float(1e-9 * (2 + 99)));

    // A distance beyond the 512-point grid draws no cell outside it.
    d.m_fDataXDist = 2000;
    d.m_bDataXLongDirection = 0;
    EXPECT_EQ(Cells(), 512 * 3);
}

TEST_F(ViewImage, FrozenColourRangeIgnoresNewData)
{
    CRoDoc& d = *doc;
    d.m_fDataXDist = 10;
    d.m_fDataYDist = 10;
    Cells();
    const float z1 = d.m_fPlotZMax;
    for (int i = 0; i < 512 * 512; ++i) d.m_pfDataImage[i] *= 2;
    d.m_bZFreeze = 1;
    Cells();
    EXPECT_FLOAT_EQ(d.m_fPlotZMax, z1);
    EXPECT_FLOAT_EQ(view->m_fZMax, z1);
    d.m_bZFreeze = 0;
    Cells();
    EXPECT_FLOAT_EQ(d.m_fPlotZMax, 2 * z1);
}

TEST_F(ViewImage, SlideShowEndsOnTheLastListedImage)
{
    CRoDoc& d = *doc;
    ScaleFills();
    std::string list;
    for (int k = 1; k <= 3; ++k) {
        CDataFile f(d.m_nArrayLength);
        f.m_nFileId = kDataFileId;
        f.m_bReading = 0;
        f.m_nTechnique = 23;
        f.m_nPoints = f.m_nPoints2 = f.m_nPoints3 = 4;
        f.m_fXDist = f.m_fYDist = float(10 * k);
        f.m_fIncrDist = 1;
        const std::string path = folder.Path() + "/img" + std::to_string(k) + ".bin";
        ASSERT_EQ(f.OpenForWriteAndSave(path), 1);
        list += (list.empty() ? "" : "|") + path;
    }
    d.m_strFileList = d.m_strSelectedPath = list;
    d.m_nFileCount = 3;
    d.m_fDisplayDelay = 0;
    Cells();
    EXPECT_EQ(d.m_nFileCount, 0);
    EXPECT_FLOAT_EQ(d.m_fDataXDist, 30);
    EXPECT_FLOAT_EQ(d.m_fPlotXMax, 30);
    // Later paints draw that image alone: 30 columns of its 4 scanned rows.
    EXPECT_EQ(Cells(), 30 * 4);
    EXPECT_FLOAT_EQ(d.m_fPlotXMax, 30);
}
