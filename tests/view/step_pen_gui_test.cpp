// The chronoamperometry and chronocoulometry curves of a double step, drawn through the
// recording surface: the pen lifts between the steps, so no line joins the last point of the
// first step to the first point of the second, while each step is drawn as one line.
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/RecordingSurface.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/TempFolder.h"
#include "view/ui/CRoView.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

// The curve's segments: the lines and polylines drawn with the pens of the curve colours.
std::vector<std::pair<vnk::POINT, vnk::POINT>> CurveSegments(const vnk::RecordingSurface& dc)
{
    const std::set<vnk::COLORREF> curve(g_crCurve, g_crCurve + 10);
    std::vector<std::pair<vnk::POINT, vnk::POINT>> out;
    for (const vnk::DrawOp& op : dc.Ops()) {
        if ((op.kind != vnk::DrawOp::Line && op.kind != vnk::DrawOp::Polyline) ||
            !curve.count(op.pen.color))
            continue;
        for (size_t k = 1; k < op.pts.size(); ++k) out.emplace_back(op.pts[k - 1], op.pts[k]);
    }
    return out;
}

TEST(StepPen, TheCurveIsLiftedBetweenTheStepsOfChronoamperometryAndChronocoulometry)
{
    vnk::test::TempFolder folder;
    vnk::test::FreshSettings();
    for (int technique : {TECH_CA, TECH_CC}) {
        SCOPED_TRACE(technique);
        auto doc = std::make_unique<CRoDoc>(); // sets the colours of the settings again
        // Curve colours no other part of the plot uses, and lines alone, without symbols.
        for (int k = 0; k < 10; ++k) g_crCurve[k] = vnk::COLORREF(0x102030 + k);
        for (int k = 0; k < 10; ++k) g_anLegendSymbol[k] = 0;
        CRoDoc& d = *doc;
        // Two steps of 50 points, each flat at its own level, 10 ms apart throughout.
        constexpr int kStep = 50;
        d.m_nTechnique = d.m_nDataTechnique = technique;
        d.m_nStepPoints = kStep;
        d.m_fSegments = d.m_fDataSegments = 2;
        for (int i = 0; i < 2 * kStep; ++i) {
            d.m_pfDataX[i] = d.m_pfX[i] = 0.01f * float(i + 1);
            d.m_pfDataY[i] = d.m_pfY[i] = i < kStep ? 4e-6f : -4e-6f;
        }
        d.m_nPoints = d.m_nDataPoints = 2 * kStep;
        d.m_nDataFirstPoint = 0;
        d.m_nDataLastPoint = 2 * kStep;
        d.m_bPlotEnabled = 1;
        CRoView view(doc.get());
        view.resize(800, 600);
        view.m_nLastPaintTechnique = technique;
        vnk::RecordingSurface dc(800, 600);
        view.OnDraw(&dc);

        const auto segments = CurveSegments(dc);
        ASSERT_FALSE(segments.empty()) << "no curve drawn";
        std::set<int> levels;
        int across = 0;
        for (const auto& [a, b] : segments) {
            if (a.y == b.y) levels.insert(a.y);
            else ++across;
        }
        EXPECT_EQ(across, 0) << "a line joins the two steps";
        EXPECT_EQ(levels.size(), 2u) << "each step drawn at its own level";
    }
    vnk::test::FreshSettings();
}

} // namespace
