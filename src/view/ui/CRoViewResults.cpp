// CRoView: the results table beside the plot: an automatic peak search over the displayed
// data, segment by segment or part by part, with each peak's lines in the text column and its
// baseline over the plot.
#include "view/ui/CRoView.h"

#include "document/CRoDoc.h"
#include "document/CRoDocPlotState.h"
#include "document/OverflowWarning.h"
#include "settings/SettingsGlobals.h"
#include "technique/ReversedScan.h"
#include "technique/SquareWaveBlocks.h"
#include "view/CDataProc.h"
#include "view/PeakResults.h"
#include "view/PlotDataState.h"
#include "view/PlotMode.h"
#include "view/ViewMapping.h"

#include <algorithm>
#include <cmath>

namespace {

// clang-format off
enum Tech {
    // The values are compared with m_nDataTechnique, so they must stay equal to the numbers the
    // document stores; techniques not named here appear in SearchesPeaks as bare numbers.
    kCV = 0, kLSV = 1, kSCV = 2, kTafel = 3, kCA = 4, kCC = 5, kSWV = 8, kACV = 9, kBE = 12,
    kPSA = 16, kSSF = 27, kIMPE = 28, kECN = 37, kSISECM = 39
};
// clang-format on

// Techniques whose displayed data are searched for peaks.
bool SearchesPeaks(const CRoDoc* d)
{
    const int t = d->m_nDataTechnique, m = d->m_nDataPlotMode;
    // clang-format off
    switch (t) {
    case kCV:
    case kLSV:
        // With auxiliary or QCM recording on, only data shown from a plot channel below 1 are
        // searched.
        return !((d->m_bDataAuxRecording || d->m_bDataQcmRecording) && d->m_nDataPlotChannel >= 1);
    case kSCV: case 6: case 7: case kSWV: case kACV: case 11: case 13: case 18: case 19:
    case 20: case 22: case 33: case 35: case 38: case 40: case 41:
        return true;
    case kPSA:
        return m == 2;
    case kSSF:
        // Even plot forms up to 10 are searched: 4 passes, 5 and 12 do not.
        return m % 2 == 0 && m <= 10;
    case kSISECM:
        return !(m == 0 && d->m_nScanDirection == 1) && !(m == 1 && d->m_nPlotChannel == 1);
    default:
        return false; // CA, CC, BE, Tafel, ECN, IMPE: analysis results; the rest: none
    }
    // clang-format on
}

// The 10000 by 10000 window over a viewport (device units, origin bottom-left).
void SetTextMappingFor(vnk::DrawSurface* pDC, const int (&viewport)[4])
{
    pDC->SetMapMode(vnk::MM_ANISOTROPIC);
    pDC->SetWindowExt(10000, 10000);
    pDC->SetViewportOrg(viewport[0], viewport[1]);
    // Device y grows downward, so the negative height makes logical y grow upward from the
    // bottom-left origin.
    pDC->SetViewportExt(viewport[2], -viewport[3]);
}

// Whether plot form m of technique t draws its first curve back from the curve's last point.
bool FirstCurveDrawnBack(int t, int m)
{
    const PlotModeRow* row = FindPlotMode(t, kListMain, m);
    if (!row) return false;
    // The first curve with dest 0 decides, and later ones are not looked at.
    for (const PlotCurve& c : row->curves)
        if (c.dest == 0) return c.x == PlotQty::XRev;
    return false;
}

// One peak search over the points from first up to, but not including, last. direction is the scan
// polarity handed to the search, and 1 - direction is the opposite scan; segment and part serve
// only to choose the heading.
struct Pass {
    int first, last;
    float direction;
    int shape;
    int segment, part;
};

} // namespace

void CRoView::DrawResultsIfShown(DC* pDC)
{
    CRoDoc* d = m_pDoc;
    if (!d || d->m_bXYPlotShown || d->m_abProcessed[15]) return;
    // Baselines and result texts are switched separately, and DrawResults tests each again, so
    // either one alone is enough to go on.
    if (!m_bShowResult && !m_bShowBaseline) return;
    if (d->m_nPlotLayout != 0) return;
    DrawResults(pDC);
}

// Works in two stages: it first turns the displayed data into a list of passes, then searches each
// pass, drawing its baselines and writing its text before the next. Returns before the pass loop
// leave the font and pen as they were found.
void CRoView::DrawResults(DC* pDC)
{
    CRoDoc* d = m_pDoc;
    if (!d || d->m_nDataPoints < 5) return;
    // Data with a reversed scan get one explanatory line instead of a search, and no baselines.
    if (d->m_bDataScanReversed) {
        if (m_bShowResult) {
            const vnk::Font fontBefore = pDC->SelectFont(ScaledFontOf(3, m_nFontFactor));
            BeginResultsText(pDC);
            m_szText = kReversedScanResults;
            DrawTextLine(pDC);
            pDC->SelectFont(fontBefore);
        }
        return;
    }
    for (int k = 1; k <= 5; ++k)
        if (d->m_abDataProcessed[k]) return; // derivatives have no peaks of their own
    {
        const vnk::Font fontBefore = pDC->SelectFont(ScaledFontOf(3, m_nFontFactor));
        const vnk::Pen penBefore = pDC->SelectPen(vnk::MakePen(vnk::PS_SOLID, 1, 0x000000));
        if (m_bShowResult && d->m_bDataClipped) {
            BeginResultsText(pDC);
            m_szText = kClippedResultsLine;
            DrawTextLine(pDC);
        }
        const bool ended = DrawAnalysisResults(pDC);
        // Pen and font go back before the result is tested, so both the early return and the peak
        // search start from the caller's objects.
        pDC->SelectPen(penBefore);
        pDC->SelectFont(fontBefore);
        if (ended) return;
    }
    if (!SearchesPeaks(d)) return;
    const int t = d->m_nDataTechnique, m = d->m_nDataPlotMode;
    const int first = d->m_nDataFirstPoint, last = d->m_nDataLastPoint;
    const int shape = d->m_anDataPeakSettings[0];
    const float initPN = d->m_fDataInitPN;

    std::vector<Pass> passes;
    if (t == kCV || t == kSCV) {
        PlotDataState s = PlotStateOf(*d);
        // The change is made to the local state only: plot forms above 1 take their segment ranges
        // as form 0 does.
        if (s.m_nDataPlotMode > 1) s.m_nDataPlotMode = 0;
        for (int seg = d->m_nDataSegmentFrom; seg <= d->m_nDataSegmentTo; ++seg) {
            SetSegmentRangeOf(s, seg, seg);
            // The segment is cut to the displayed points; one lying wholly outside gives b <= a
            // and is dropped in the search loop.
            const int a = std::max(first, s.m_nFirstPoint), b = std::min(last, s.m_nLastPoint);
            // Odd segments scan in the initial direction and even ones against it: with initPN 1,
            // segments 1, 2 and 3 get 1, 0 and 1.
            passes.push_back({a, b, seg % 2 == 0 ? 1 - initPN : initPN, shape, seg, 0});
        }
    } else if (t == kSWV) {
        const int n = d->m_nDataPoints;
        const int parts = m == 4 ? 2 : (m == 5 || m == 6) ? 3 : 1;
        for (int p = 0; p < parts; ++p) {
            const std::string h = PeakPassHeader(t, m, 0, p);
            const bool forwardOrReverse = parts > 1 && (h == "Forward:" || h == "Reverse:");
            const bool reverse = h == "Reverse:";
            // Several parts lie one after another in the data arrays, n points each: with n = 200,
            // part 1 covers 200 up to 400. A single part keeps the displayed range.
            const int a = parts == 1 ? first : p * n, b = parts == 1 ? last : (p + 1) * n;
            float dir = reverse ? 1 - initPN : initPN;
            // The difference, forward and reverse currents are searched by the signs they are
            // stored with, whatever the data's scan polarity says: the scan's direction from
            // the shown points of the first curve, which the reverse current alone draws back
            // from its last point.
            if (h != "Sum:" && n > 1) {
                float p0 = swv::PeakDirection(d->m_pfDataX[0], d->m_pfDataX[n - 1]);
                // Two reversals can cancel: if p0 is 1 and the first curve is drawn back, p0
                // becomes 0 and the reverse part gets 1 again.
                if (FirstCurveDrawnBack(t, m)) p0 = 1 - p0;
                dir = reverse ? 1 - p0 : p0;
            }
            // Forward and reverse parts are searched with shape 1 whatever the peak setting says;
            // the other parts follow the setting.
            passes.push_back({a, b, dir, forwardOrReverse ? 1 : shape, 0, p});
        }
    } else {
        float dir = initPN;
        // Here the direction comes from the data: 1 if x rises from the first to the last
        // displayed point, otherwise 0. Testing last > first keeps last - 1 from falling before
        // the range.
        if (t == kSSF || (t == kSISECM && ((m == 0 && d->m_nScanDirection == 0) ||
                                           (m == 1 && d->m_nPlotChannel == 0))))
            dir = last > first && d->m_pfDataX[last - 1] > d->m_pfDataX[first] ? 1.0f : 0.0f;
        if ((t == kACV && m == 0) || t == kPSA) dir = 0;
        passes.push_back({first, last, dir, shape, 0, 0});
    }

    const vnk::Font before = pDC->SelectFont(ScaledFontOf(3, m_nFontFactor));
    const vnk::Pen penBefore = pDC->SelectPen(vnk::MakePen(vnk::PS_SOLID, 1, 0x000000));
    const ViewGeometry g = PlotGeometry();
    const bool baselinesAllowed = !d->m_bFitRunning && !d->m_bHasFitCurve;
    const PeakReport report = CurrentPeakReport();

    for (const Pass& pass : passes) {
        // Skips empty ranges, such as segments outside the displayed points.
        if (pass.last - pass.first < 1) continue;
        PeakSearchSettings s;
        s.cathodicPositive = g_bCathodicPositive;
        s.technique = t;
        s.shape = pass.shape;
        s.currentPeakPolarity = d->m_anDataPeakSettings[1];
        s.searchRange = d->m_afDataPeakSettings[0];
        s.maxHalfWidth = d->m_afDataPeakSettings[1];
        s.minHeight = d->m_afDataPeakSettings[2];
        s.interval = d->m_fDataSampleInterval;
        s.scanRate = d->m_fDataScanRate;
        s.scanPolarity = pass.direction;
        s.points = d->m_nDataPoints;
        s.currentPeaks = IsCurrentPeakData(t, d->m_fDataIncrE);
        PeakSearchTable found;
        // A failed search ends the remaining passes too, but leaves by break so that the pen and
        // font are still restored below.
        if (!m_peakSearches.Search(s, d->m_pfDataX, d->m_pfDataY, pass.first, pass.last, found))
            break;
        const int peaks = found.peaks;
        // The table is indexed by column, then by peak: 0 to 4 hold x, height, half-peak x, half
        // width and area, and from 5 on come x, y pairs of line ends.
        const auto col = [&](int c, int r) { return found.table[c][r]; };

        if (m_bShowBaseline) {
            SetTextMappingFor(pDC, m_anPlotViewport);
            for (int r = 0; r < peaks; ++r) {
                // A height of 0 marks a row without a peak, here and in the text loop.
                if (col(1, r) == 0) continue;
                if (pass.shape != 2 && !baselinesAllowed) continue;
                // Baseline (start, end) and the vertical from the peak down to it; for waves the
                // two tangents and the vertical between them.
                const int firstCol = 5, lastCol = pass.shape == 2 ? 16 : 12;
                std::vector<vnk::POINT> pts;
                bool inside = true;
                // Steps through x, y pairs: columns 5 to 12 give four points, so two lines, and
                // columns 5 to 16 for shape 2 give six points, so three lines.
                for (int c = firstCol; c < lastCol; c += 2) {
                    PickedLines pl;
                    StoreLine3Point(g, pl, col(c, r), col(c + 1, r), false);
                    // A point left at 0, 0 counts as outside the plot, and one such point drops
                    // all the lines of that peak.
                    if (pl.line3Start.x == 0 && pl.line3Start.y == 0) inside = false;
                    pts.push_back(pl.line3Start);
                }
                if (!inside) continue;
                for (size_t i = 0; i + 1 < pts.size(); i += 2) {
                    pDC->MoveTo(pts[i].x, pts[i].y);
                    pDC->LineTo(pts[i + 1].x, pts[i + 1].y);
                }
            }
        }
        // Goes on to the next pass rather than stopping, since its baselines are still to be
        // drawn.
        if (!m_bShowResult) continue;
        BeginResultsText(pDC);
        if (!ResultsRoom(3.5)) break;
        const std::string header = PeakPassHeader(t, m, pass.segment, pass.part);
        const bool headed = !header.empty() && PassFoundPeak(found.table[1], peaks);
        // A heading stands only where its first peak fits under it.
        const double peakRoom = pass.shape == 2 ? 2.5 : 3.5;
        // The heading takes one line itself, so 4.5 lines must be free, or 3.5 for shape 2.
        if (headed && !ResultsRoom(1 + peakRoom)) break;
        if (headed) {
            m_szText = header;
            DrawTextLine(pDC);
        }
        PeakTextInput in;
        in.technique = t;
        in.plotMode = m;
        in.shape = pass.shape;
        in.incrE = d->m_fDataIncrE;
        in.scanRate = d->m_fDataScanRate;
        for (int r = 0; r < peaks; ++r) {
            PeakValues v;
            v.x = col(0, r);
            v.height = col(1, r);
            v.halfX = col(2, r);
            v.halfWidth = col(3, r);
            v.area = col(4, r);
            if (v.height == 0) continue;
            // Ends this pass's peaks only; the next pass tests the room for itself.
            if (!ResultsRoom(peakRoom)) break;
            bool gap = false;
            for (const std::string& line : PeakTableLines(in, report, v, gap)) {
                m_szText = line;
                DrawTextLine(pDC);
            }
            if (gap) m_fTextLine += 0.5f;
            // Overwritten for each peak written, so after drawing these members hold the last one
            // in the text column.
            m_fPeakX = v.x;
            m_fPeakHalfX = v.halfX;
            m_fPeakHalfWidth = v.halfWidth;
            m_fPeakHeight = v.height;
            m_fPeakArea = v.area;
        }
    }
    pDC->SelectPen(penBefore);
    pDC->SelectFont(before);
}
