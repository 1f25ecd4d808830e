// A repaint of a long record is the picture of drawing every line of its curves, pixel for
// pixel: a steep, noisy cyclic voltammogram of several sweeps, a double-step
// chronoamperogram whose pen lifts at the jump between the steps, and an i-t record with a
// jump and runs of missing values. The reference surface draws every line straight onto
// its image, with nothing merged.
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/ui/QPainterSurface.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/TempFolder.h"
#include "view/ui/CRoView.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <set>

namespace {

// Every line the view draws goes to the image as it comes.
class EveryLineSurface : public vnk::QPainterSurface {
public:
    using QPainterSurface::QPainterSurface;
    void BeginLineBatch() override {}
    void EndLineBatch() override {}
};

struct CurveRecord {
    const char* name;
    int technique;
    int points;
    std::function<void(CRoDoc&, int i, float& x, float& y)> point;
};

const CurveRecord kCurveRecords[] = {
    {"cv", TECH_CV, 250000,
     [](CRoDoc&, int i, float& x, float& y) {
         static std::mt19937 gen(3);
         std::normal_distribution<double> noise(0.0, 2e-8);
         const double phase = std::fmod(6.0 * i / 250000, 2.0); // three cycles
         const double e = phase < 1 ? -0.2 + 0.8 * phase : 0.6 - 0.8 * (phase - 1);
         x = float(e);
         y = float((phase < 1 ? 1 : -1) * 5e-6 * std::tanh((e - 0.2) / 0.01) + noise(gen));
     }},
    {"ca", TECH_CA, 200000,
     [](CRoDoc& d, int i, float& x, float& y) {
         d.m_nStepPoints = 100000;
         d.m_fSegments = d.m_fDataSegments = 2;
         const int k = i % 100000;
         x = 1e-4f * float(i + 1);
         y = float((i < 100000 ? 1 : -1) * 1e-6 / std::sqrt(1e-4 * (k + 1)) +
                   1e-8 * std::sin(i * 0.7));
     }},
    {"it", TECH_IT, 250000,
     [](CRoDoc&, int i, float& x, float& y) {
         x = 0.01f * float(i);
         y = (i < 120000 ? 1e-7f : 3e-6f) + 1e-8f * float((i * 7919) % 13);
         if (i % 40000 >= 39000) y = std::numeric_limits<float>::quiet_NaN();
     }},
};

TEST(ViewCurvePixels, RepaintIsEveryLineDrawn)
{
    vnk::test::TempFolder folder;
    vnk::test::FreshSettings();
    for (const CurveRecord& r : kCurveRecords) {
        SCOPED_TRACE(r.name);
        auto doc = std::make_unique<CRoDoc>();
        for (int k = 0; k < 10; ++k) g_crCurve[k] = vnk::COLORREF(0x102030 + k);
        for (int k = 0; k < 10; ++k) g_anLegendSymbol[k] = 0;
        CRoDoc& d = *doc;
        ASSERT_LE(r.points, d.m_nArrayLength);
        d.m_nTechnique = d.m_nDataTechnique = r.technique;
        for (int i = 0; i < r.points; ++i) {
            r.point(d, i, d.m_pfDataX[i], d.m_pfDataY[i]);
            d.m_pfX[i] = d.m_pfDataX[i];
            d.m_pfY[i] = d.m_pfDataY[i];
        }
        d.m_nPoints = d.m_nDataPoints = r.points;
        d.m_nDataFirstPoint = 0;
        d.m_nDataLastPoint = r.points;
        d.m_bPlotEnabled = 1;
        CRoView view(doc.get());
        view.resize(900, 650);
        view.m_nLastPaintTechnique = r.technique;
        auto paint = [&view](bool everyLine) {
            QImage image(900, 650, QImage::Format_RGB32);
            image.fill(Qt::white);
            if (everyLine) {
                EveryLineSurface dc(&image);
                view.OnDraw(&dc);
            } else {
                vnk::QPainterSurface dc(&image);
                view.OnDraw(&dc);
            }
            return image;
        };
        paint(false); // a first paint settles what the view keeps between paints
        const QImage shown = paint(false), expected = paint(true);
        const std::set<QRgb> curve = [] {
            std::set<QRgb> c;
            for (int k = 0; k < 10; ++k) c.insert(QColor(0x30 + k, 0x20, 0x10).rgb());
            return c;
        }();
        int curvePixels = 0, differ = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                curvePixels += curve.count(expected.pixel(x, y)) != 0;
                differ += shown.pixel(x, y) != expected.pixel(x, y);
            }
        EXPECT_GT(curvePixels, 500) << "no curve drawn";
        EXPECT_EQ(differ, 0);
    }
    vnk::test::FreshSettings();
}

} // namespace
