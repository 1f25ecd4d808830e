// A cyclic voltammogram of vnk-instrument's redox couple, run through the serial link and
// drawn by the live display, then taken into the document and drawn by its view: both
// pictures are written as PNGs and show the couple's peaks on the same sides, positive
// potentials to the left and positive currents up (the System Setup defaults).
#include "document/CRoDoc.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "run/CRunEngine.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/InstrumentProcess.h"
#include "support/PromptRecorder.h"
#include "support/RunHost.h"
#include "support/TempFolder.h"
#include "view/ViewGlobals.h"
#include "view/ui/CRoView.h"

#include <QDir>
#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Mean column of the curve's pixels on its topmost and on its lowest row.
struct Extremes {
    double topX = -1, bottomX = -1;
    int pixels = 0;
};

Extremes CurveExtremes(const QImage& image, vnk::COLORREF colour)
{
    const QRgb c = qRgb(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
    Extremes e;
    int top = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == c) {
                ++e.pixels;
                if (top < 0) top = y;
                bottom = y;
            }
    auto meanX = [&](int y) {
        double sum = 0;
        int n = 0;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == c) sum += x, ++n;
        return n ? sum / n : -1.0;
    };
    if (top >= 0) {
        e.topX = meanX(top);
        e.bottomX = meanX(bottom);
    }
    return e;
}

} // namespace

TEST(ViewCvOnInstrument, FinishedCvDrawsLiveAndInTheViewToPng)
{
    vnk::test::TempFolder folder;
    vnk::test::FreshSettings();
    vnk::test::PromptRecorder boxes;
    const auto instrument = vnk::test::StartCellInstrument();
    ASSERT_TRUE(instrument->Started()) << instrument->Error();

    RunHost host(RunHost::Surface::Image, 1200, 700);
    const RunResult r = host.Run([](CRunEngine& e) {
        vnk::test::RedoxCvParameters(e);
        e.m_fCycles = 1;
        e.m_bPotentialAxisFlip = g_bPotentialPositiveLeft;
        e.m_bCurrentAxisFlip = g_bCurrentPositiveUp;
        e.m_link.OpenPort();
    });
    CloseComPort();
    ASSERT_EQ(r.returned, 1) << "link " << r.linkOk << " timed out " << r.readTimedOut << " error "
                             << r.runError << " points " << r.points
                             << (boxes.Texts().empty() ? "" : " box: " + boxes.Texts().front());
    ASSERT_GT(r.points, 100);
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();

    CRoDoc doc;
    doc.m_nTechnique = 0;
    std::copy(r.x.begin(), r.x.end(), doc.m_pfX);
    std::copy(r.y.begin(), r.y.end(), doc.m_pfY);
    doc.m_nPoints = r.points;
    doc.m_fInitE = 0;
    doc.m_fHighE = 0.5f;
    doc.m_fLowE = -0.5f;
    doc.m_fScanRate = 0.1f;
    doc.m_fSegments = 2;
    doc.m_fInitPN = 1;
    doc.m_fSampleInterval = 0.001f;
    doc.m_nSegmentFrom = 1;
    doc.m_nSegmentTo = 3; // every segment of the sweep
    doc.m_fQuietTime = 0;
    doc.m_fSensitivity = 1e-5f;
    doc.m_bAutoSens = 0;
    doc.m_strTechName = "Cyclic Voltammetry";
    const int32_t stamp[6] = {2026, 12, 15, 6, 30, 0};
    std::copy(stamp, stamp + 6, doc.m_anDateTime);
    doc.m_strHeader = "Redox couple, 0.1 V/s";
    doc.CopySetupToData();
    doc.m_strDataTitle = "Run Unsaved";
    doc.PreparePlotData();
    ASSERT_EQ(doc.m_nDataLastPoint - doc.m_nDataFirstPoint, r.points);
    doc.m_bPlotEnabled = 1;

    CRoView view(&doc);
    view.resize(1200, 700);
    const QImage drawn = view.grab().toImage();
    QDir().mkpath(VNK_TEST_OUTPUT_DIR);
    ASSERT_TRUE(drawn.save(QString(VNK_TEST_OUTPUT_DIR) + "/view_cv_redox.png"));
    ASSERT_TRUE(host.Image()->save(QString(VNK_TEST_OUTPUT_DIR) + "/view_cv_redox_live.png"));

    // The oxidation peak (largest current) lies at the more positive potential.
    const size_t kMax = size_t(std::max_element(r.y.begin(), r.y.end()) - r.y.begin());
    const size_t kMin = size_t(std::min_element(r.y.begin(), r.y.end()) - r.y.begin());
    ASSERT_GT(r.x[kMax], r.x[kMin]);
    for (const QImage* image : {&drawn, host.Image()}) {
        SCOPED_TRACE(image == &drawn ? "view" : "live display");
        const Extremes e = CurveExtremes(*image, g_crCurve[0]);
        EXPECT_GT(e.pixels, 300);
        // Positive potentials to the left: the top of the curve is left of its bottom.
        EXPECT_LT(e.topX + 20, e.bottomX);
    }
}
