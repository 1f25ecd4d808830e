// CRoView image plots of scanning-probe data (SECM images, patterned-conditioning maps): a
// colour-scale map or a wire-frame surface seen from one of six sides, one image or both side
// by side, and a slide show through listed image files.
#include "view/ui/CRoView.h"

#include "document/CRoDoc.h"
#include "platform/Ticks.h"
#include "settings/SettingsGlobals.h"
#include "view/C3DPlotData.h"
#include "view/CGraph.h"
#include "view/ViewGlobals.h"

#include <algorithm>
#include <cmath>

namespace {
// Side of the stored image grid. DrawImagePass finds a cell at L * kSide + K, and IndexRange never
// returns an index above it.
constexpr int kSide = 512;

// Index range [from, to) of the grid along one axis for the displayed distance range.
void IndexRange(float dist, float lo, float hi, float incr, int& from, int& to)
{
    // The range stays empty when the increment is zero, so the division below never sees it. A
    // positive distance counts cells up from lo: 20 to 50 at an increment of 10 gives [2, 5). A
    // negative distance runs the other way, so the range is mirrored: -50 to -20 also gives [2,
    // 5).
    from = to = 0;
    if (!(incr != 0)) return;
    const double a = dist > 0 ? double(lo) / incr : -double(hi) / incr;
    const double b = dist > 0 ? double(hi) / incr : -double(lo) / incr;
    // The small addition comes before truncation, so that a quotient such as 9.99999, left by
    // float rounding, counts as 10 and the last line is not lost.
    from = int(std::clamp(std::trunc(a + 0.0001), 0.0, double(kSide)));
    to = int(std::clamp(std::trunc(b + 0.0001), 0.0, double(kSide)));
}

void DistanceRange(float dist, float& lo, float& hi)
{
    // Keeps lo at or below hi for either sign: 100 gives 0 to 100, and -100 gives -100 to 0.
    lo = dist > 0 ? 0.0f : dist;
    hi = dist > 0 ? dist : 0.0f;
}

bool SideTextsAllowed(const CRoDoc* d)
{
    return !d->m_bManualResults && !d->m_bPointModifyMode && !d->m_bParamPlot &&
           !d->m_bPeakParamPlot && !d->m_bSemilogPlot && !d->m_bSpecialPlot;
}
} // namespace

void CRoView::DrawImagePlot(DC* pDC, CGraph& g)
{
    CRoDoc* d = m_pDoc;
    bool sideBySide = false;
    // With a file count of 3 the loop reads and draws three files with two delays between them.
    // The count reaches 0 on the last file, which alone goes on to the second pass of a
    // side-by-side pair. That pass reads no file, so both halves show the same data.
    for (int pass = 0;;) {
        if (d->m_nFileCount > 0) d->ReadSelectedFile();
        sideBySide = d->m_nDataImageQuantity == 2 && d->m_nDataProbeMode != 3;
        DrawImagePass(pDC, g, pass, sideBySide);
        if (d->m_nFileCount > 0 && --d->m_nFileCount > 0) {
            // A negative delay is raised to 0 first, as converting it to an unsigned number is not
            // defined.
            vnk::Sleep(uint32_t(std::max(0.0f, d->m_fDisplayDelay)));
            continue;
        }
        if (sideBySide && pass == 0) {
            pass = 1;
            continue;
        }
        break;
    }
    // The second pass leaves the viewport on the right half, so the full-page layout is restored
    // before the header and the side texts are placed.
    if (sideBySide) StandardLayout(pDC, g);

    const int style = d->m_nPlotStyle;
    if (style == 0) {
        DrawHeaderLine(pDC);
    } else if (style >= 2 && style <= 7 && m_bShowHeader && !d->m_strDataHeader.empty()) {
        vnk::SelectFontIntoDC(*pDC, m_fontHeader);
        pDC->SetTextColor(g_crHeader);
        pDC->SetTextAlign(vnk::TA_CENTER | vnk::TA_TOP);
        pDC->SetBkMode(vnk::TRANSPARENT);
        pDC->TextOut((g.m_rcBack.right - m_rcPlotBox.left) / 2 + m_rcPlotBox.left,
                     g.m_rcBack.top + 350, d->m_strDataHeader);
    }
    if (m_bShowParam && SideTextsAllowed(d)) DrawDateAndScanText(pDC);
}

void CRoView::DrawImagePass(DC* pDC, CGraph& g, int pass, bool sideBySide)
{
    CRoDoc* d = m_pDoc;
    // Each pass starts again from the full page. Without this the second pass would halve the
    // viewport already halved by the first. At a width of 1000 the two origins are 50 and 550,
    // each image 500 wide.
    StandardLayout(pDC, g);
    if (sideBySide) {
        const int o = m_anPlotViewport[2];
        int m = m_anPlotViewport[3];
        if (m_bShowHeader && !d->m_strDataHeader.empty()) m = int(m * 0.95);
        const int x = pass == 0 ? int(o * 0.05) : int(o / 2) + int(o * 0.05);
        SetPlotViewport(pDC, x, m_nDevHeight - int(m * 0.25), o / 2, m / 2);
        g.m_nAspectX = o / 2;
        g.m_nAspectY = m / 2;
    }

    // Ranges in distance units. A zoom leaves the view's ranges in those units, so a zoomed
    // image keeps its window over repeated paints.
    // An image whose stored distance across its lines is short of them (older files keep
    // 0 there) spans the lines acquired.
    const float incr = d->m_fDataIncrDist;
    const bool linesAlongX = !d->m_bDataXLongDirection;
    const float xDist = linesAlongX
                            ? d->m_fDataXDist
                            : plot3d::ImageDistance(d->m_fDataXDist, incr, d->m_nDataPoints2);
    const float yDist = linesAlongX
                            ? plot3d::ImageDistance(d->m_fDataYDist, incr, d->m_nDataPoints3)
                            : d->m_fDataYDist;
    // Without a zoom the document's ranges lead and the view copies them, with a frozen axis
    // keeping its old range. With a zoom the view's ranges lead and are written back to the
    // document.
    if (!d->m_bZoomed) {
        if (!d->m_bXFreeze) DistanceRange(xDist, d->m_fPlotXMin, d->m_fPlotXMax);
        if (!d->m_bYFreeze) DistanceRange(yDist, d->m_fPlotYMin, d->m_fPlotYMax);
        m_fXMin = d->m_fPlotXMin;
        m_fXMax = d->m_fPlotXMax;
        m_fYMin = d->m_fPlotYMin;
        m_fYMax = d->m_fPlotYMax;
    } else {
        d->m_fPlotXMin = m_fXMin;
        d->m_fPlotXMax = m_fXMax;
        d->m_fPlotYMin = m_fYMin;
        d->m_fPlotYMax = m_fYMax;
    }
    g.m_fXMin = m_fXMin;
    g.m_fXMax = m_fXMax;
    g.m_fYMin = m_fYMin;
    g.m_fYMax = m_fYMax;

    int kx0, kx1, ly0, ly1;
    IndexRange(xDist, m_fXMin, m_fXMax, incr, kx0, kx1);
    IndexRange(yDist, m_fYMin, m_fYMax, incr, ly0, ly1);
    // The axis across the scan lines is cut to the number of lines acquired, so a partly measured
    // image takes neither colours nor scale from empty rows or columns.
    if (!d->m_bDataXLongDirection) {
        ly0 = std::min(ly0, std::max(0, d->m_nDataPoints3));
        ly1 = std::min(ly1, std::max(0, d->m_nDataPoints3));
    } else {
        kx0 = std::min(kx0, std::max(0, d->m_nDataPoints2));
        kx1 = std::min(kx1, std::max(0, d->m_nDataPoints2));
    }

    // The image shown in this pass and its negation.
    const int probe = d->m_nDataProbeMode, quantity = d->m_nDataImageQuantity;
    // Quantity 1 shows the second image alone, and quantity 2 shows it in the second pass. A probe
    // mode outside 0 to 2 keeps the first image and applies no negation.
    const bool second = probe >= 0 && probe <= 2 && (quantity == 1 || (quantity == 2 && pass == 1));
    const float* image = second ? d->m_pfDataImage2 : d->m_pfDataImage;
    const bool negate =
        probe >= 0 && probe <= 2 && (second ? d->m_bNegateChannel2 : d->m_bNegateChannel1) != 0;
    const bool absolute = d->m_nDataModelExt < 22 && d->m_nProbeMode == 0;
    // The cell as drawn, with a missing image read as zeros. The absolute value is taken last, so
    // negation has no effect where it applies. The Z range and the drawing both use this function
    // and so agree.
    auto value = [&](int L, int K) {
        float v = image ? image[L * kSide + K] : 0.0f;
        if (negate) v = -v;
        return absolute ? std::fabs(v) : v;
    };

    float zmin = 1e38f, zmax = -1e38f;
    for (int L = ly0; L < ly1; ++L)
        for (int K = kx0; K < kx1; ++K) {
            const float v = value(L, K);
            zmin = std::min(zmin, v);
            zmax = std::max(zmax, v);
        }
    if (!d->m_bZFreeze) {
        d->m_fPlotZMin = zmin;
        d->m_fPlotZMax = zmax;
    }
    g.m_fZMin = m_fZMin = d->m_fPlotZMin;
    g.m_fZMax = m_fZMax = d->m_fPlotZMax;

    g.m_fImageX = xDist;
    g.m_fImageY = yDist;
    g.m_fImageStep = incr;
    g.m_bReverseZ = d->m_bReverseZ;
    const int style = d->m_nPlotStyle;
    g.m_nPlotMode = style;
    g.m_bNegateCurrent = probe == 3 ? 0 : (second ? d->m_bNegateChannel2 : d->m_bNegateChannel1);
    if (style == 0) g.DrawImageAxes(*pDC);
    else if (style >= 2 && style <= 7) g.DrawObliqueAxes(*pDC);
    m_rcPlotBox = {g.m_rcPlot.left, g.m_rcPlot.right, g.m_rcPlot.bottom, g.m_rcPlot.top};

    if (style == 0) {
        for (int L = ly0; L < ly1; ++L)
            for (int K = kx0; K < kx1; ++K) g.DrawImageCell(*pDC, K, L, value(L, K));
    } else if (style >= 2 && style <= 7) {
        // A step of 0 would never end the loops below. The step thins the lines and not their
        // points: a step of 4 over rows 0 to 9 draws rows 0, 4 and 8 in full, then columns in the
        // same way.
        const int step = std::max(1, m_nStep);
        for (int L = ly0; L < ly1; L += step) {
            for (int K = kx0; K < kx1; ++K) g.m_afLine[K] = value(L, K);
            g.DrawObliqueLine(*pDC, L, 0, kx1 - kx0);
        }
        for (int K = kx0; K < kx1; K += step) {
            for (int L = ly0; L < ly1; ++L) g.m_afLine[L] = value(L, K);
            g.DrawObliqueLine(*pDC, K, 1, ly1 - ly0);
        }
    }
}
