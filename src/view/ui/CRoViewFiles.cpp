// CRoView overlay and parallel plots: the listed data files are read again in every paint,
// drawn over the present data in one plot (each file in its own curve slot, with a file
// legend) or side by side in a grid of small plots, and the present data are restored.
#include "view/ui/CRoView.h"

#include "document/CRoDoc.h"
#include "settings/SettingsGlobals.h"
#include "view/CGraph.h"
#include "view/GraphGlobals.h"
#include "view/ViewGlobals.h"
#include "view/ViewLayout.h"

#include <algorithm>

namespace {
// Together with the present data this makes at most 100 cells.
constexpr int kMaxParallelFiles = 99;

// Accepts both kinds of separator and cuts after the last one; a path without any is returned
// whole.
std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Slot 0 belongs to the present data, so file 0 takes slot 1. The slots wrap, and file
// kCurveColors - 1 comes back to slot 0. Curves and legend both use this, which keeps their
// colours matched.
int SlotOfFile(int L) { return (L + 1) % kCurveColors; }
} // namespace

void CRoView::SetGridLayout(int n) { GridLayout(n, m_nGridRows, m_nGridCols); }

// Call before reading a file into the data arrays. A parameter plot has its points there, so they
// are copied aside; for other plots the data are prepared anew and nothing is kept.
void CRoView::SaveParamPlotData()
{
    CRoDoc* d = m_pDoc;
    m_paramKeep.saved = d->m_bParamPlot != 0;
    if (!m_paramKeep.saved) {
        d->PreparePlotData();
        return;
    }
    // The clamp keeps both copies within the arrays, also for a negative or too large point count.
    m_paramKeep.points = std::clamp(d->m_nDataPoints, 0, d->m_nArrayLength);
    m_paramKeep.x.assign(d->m_pfDataX, d->m_pfDataX + m_paramKeep.points);
    m_paramKeep.y.assign(d->m_pfDataY, d->m_pfDataY + m_paramKeep.points);
    m_paramKeep.header = d->m_strDataHeader;
    for (int i = 0; i < 4; ++i) m_paramKeep.texts[i] = d->m_astrDataPlotText[i];
}

// Puts the kept points, count, header and texts back. It does nothing unless a save is
// outstanding, and it clears the flag, so another round of file reading needs a new save.
void CRoView::RestoreParamPlotData()
{
    CRoDoc* d = m_pDoc;
    if (!m_paramKeep.saved) return;
    std::copy(m_paramKeep.x.begin(), m_paramKeep.x.end(), d->m_pfDataX);
    std::copy(m_paramKeep.y.begin(), m_paramKeep.y.end(), d->m_pfDataY);
    d->m_nDataPoints = m_paramKeep.points;
    d->m_strDataHeader = m_paramKeep.header;
    for (int i = 0; i < 4; ++i) d->m_astrDataPlotText[i] = m_paramKeep.texts[i];
    m_paramKeep.saved = false;
}

// Reading or stepping through the files moves along m_strFileList. This puts it back to the
// selection, and is needed before each new pass.
void CRoView::ResetFileList() { m_pDoc->m_strFileList = m_pDoc->m_strSelectedPath; }

// The order matters: the setup is copied first, and the kept parameter plot then goes over it.
void CRoView::RestorePresentData()
{
    if (m_pDoc->m_nPoints > 0) m_pDoc->CopySetupToData();
    RestoreParamPlotData();
}

// Reads the listed files once for their extent and widens the present plot's ranges to hold them.
// Afterwards the present data are back, the file list is at its start and a save is in place for
// the drawing pass.
void CRoView::TakeInListedFiles()
{
    CRoDoc* d = m_pDoc;
    bool any = false;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (d->m_bParamPlot) SaveParamPlotData(); // its points share the arrays the files fill
    for (int L = 0; L < d->m_nFileCount; ++L) {
        if (!d->ReadSelectedFile()) continue;
        const int first = d->m_nDataFirstPoint, last = d->m_nDataLastPoint;
        if (last <= first) continue;
        d->m_bDataXFreeze = d->m_bDataYFreeze = 0; // where the file's points lie, not its axes
        d->ScanFilePlotRanges(first, last);
        // The first usable file sets the range instead of being joined with the zeros: files
        // spanning 2 to 5 and 3 to 7 give 2 to 7, not 0 to 7.
        x0 = any ? std::min(x0, d->m_fDataPlotXMin) : d->m_fDataPlotXMin;
        x1 = any ? std::max(x1, d->m_fDataPlotXMax) : d->m_fDataPlotXMax;
        y0 = any ? std::min(y0, d->m_fDataPlotYMin) : d->m_fDataPlotYMin;
        y1 = any ? std::max(y1, d->m_fDataPlotYMax) : d->m_fDataPlotYMax;
        any = true;
    }
    ResetFileList();
    RestorePresentData();
    // The restore above used up the saved copy, and the drawing pass will overwrite the arrays
    // again, so a new one is made.
    SaveParamPlotData();
    d->ScanPlotRanges(d->m_nDataFirstPoint, d->m_nDataLastPoint);
    if (!any) return;
    // A frozen axis keeps its range, even if curves from the files go beyond it.
    if (!d->m_bXFreeze) {
        d->m_fPlotXMin = std::min(d->m_fPlotXMin, x0);
        d->m_fPlotXMax = std::max(d->m_fPlotXMax, x1);
    }
    if (!d->m_bYFreeze) {
        d->m_fPlotYMin = std::min(d->m_fPlotYMin, y0);
        d->m_fPlotYMax = std::max(d->m_fPlotYMax, y1);
    }
}

// Draws the present curve, then the files over it on the same axes. The files are read again here
// because the arrays hold one data set at a time.
void CRoView::DrawOverlayPlot(DC* pDC, CGraph& g)
{
    CRoDoc* d = m_pDoc;
    StandardLayout(pDC, g);
    if (d->m_bZoomed) {
        // With a zoom the ranges come from the present data's scan alone, so the files are not
        // read for their extent; the save is still needed before the loop below.
        SaveParamPlotData();
        d->ScanPlotRanges(d->m_nDataFirstPoint, d->m_nDataLastPoint);
    } else {
        TakeInListedFiles(); // larger curves of the files are not cut off
    }
    DrawAxesKeepingRanges(pDC, g);

    int c = 0;
    g.SetCurvePen(*pDC);
    g.SelectSymbol(*pDC);
    CurveLoop(pDC, g, d->m_nDataFirstPoint, d->m_nDataLastPoint, Rules::Other, c);

    // Files use the point interval of their slot, so the present step is kept and put back for
    // later drawing.
    const int presentStep = m_nStep;
    for (int L = 0; L < d->m_nFileCount; ++L) {
        if (!d->ReadSelectedFile()) continue; // an unreadable file leaves its slot empty
        d->AddToOverlayList();
        SwitchSlot(pDC, g, SlotOfFile(L));
        m_nStep = PointIntervalStep(d->m_anLegendInterval[SlotOfFile(L)]);
        CurveLoop(pDC, g, d->m_nDataFirstPoint, d->m_nDataLastPoint, Rules::Other, c);
    }
    m_nStep = presentStep;
    // Comes before the texts, because header, date and results must describe the present data and
    // not the last file read.
    RestorePresentData();

    DrawHeaderLine(pDC);
    if (m_bShowParam) DrawDateAndScanText(pDC);
    if (m_bShowResult) DrawResultsIfShown(pDC);
    if (g_bInsertedTexts && d->m_nTextCount > 0) DrawInsertedTexts(pDC);
    // The curve loop has moved through the list, and the legend walks it again from the start.
    ResetFileList();
    if (m_bShowResult) DrawOverlayLegend(pDC, g);
    if (m_bPrinting) DrawProcessingHistory(pDC);
    ResetFileList();
}

// Expects the file list at its start. A file that could not be read still gets a row, which keeps
// names and slots in step.
void CRoView::DrawOverlayLegend(DC* pDC, CGraph& g)
{
    CRoDoc* d = m_pDoc;
    pDC->SetMapMode(vnk::MM_ANISOTROPIC);
    pDC->SetWindowExt(10000, 10000);
    pDC->SetViewportOrg(m_anTextViewport[0], m_anTextViewport[1]);
    // The negative height makes Y grow upwards from the viewport's origin, as the row test in
    // LegendRowFits assumes.
    pDC->SetViewportExt(m_anTextViewport[2], -m_anTextViewport[3]);
    vnk::SelectFontIntoDC(*pDC, m_fontLegend);
    const vnk::TEXTMETRIC tm = pDC->GetTextMetrics();
    m_nLineStep = tm.tmHeight + tm.tmExternalLeading;
    pDC->SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
    if (!DrawLegendRow(pDC, g, 0, d->m_strDataTitle)) return;
    for (int L = 0; L < d->m_nFileCount; ++L) {
        // Steps the list without reading data; this must happen before m_strFilePath is used.
        d->NextSelectedFile();
        if (!DrawLegendRow(pDC, g, SlotOfFile(L), FileNameOf(d->m_strFilePath))) return;
    }
}

// Gives the present data and the listed files a small plot of their own, with separate ranges. g
// and several document fields are switched for a file's cell, and the present data are restored
// after the loop.
void CRoView::DrawParallelPlot(DC* pDC, CGraph& g)
{
    CRoDoc* d = m_pDoc;
    // The limit is written back to the document, so it also holds after this paint.
    d->m_nFileCount = std::min(d->m_nFileCount, kMaxParallelFiles);
    SetGridLayout(d->m_nFileCount + 1);
    PageLayoutInput in;
    in.devWidth = m_nDevWidth;
    in.devHeight = m_nDevHeight;
    in.header = m_bShowHeader && !d->m_strDataHeader.empty();
    in.xScale = g_fXScale;
    in.yScale = g_fYScale;
    // Copied before any file is read, so that the page header stays the present one.
    const std::string header = d->m_strDataHeader;
    auto cell = [&](int r, int c) {
        const ViewPort v = ParallelCell(in, m_nGridRows, m_nGridCols, r, c);
        SetPlotViewport(pDC, v.x, v.y, v.cx, v.cy);
        g.m_nAspectX = v.cx;
        g.m_nAspectY = v.cy;
    };
    auto cellTitle = [&](const std::string& title) {
        if (!m_bShowHeader) return;
        vnk::SelectFontIntoDC(*pDC, m_fontHeader);
        pDC->SetTextColor(g_crHeader);
        pDC->SetTextAlign(vnk::TA_CENTER | vnk::TA_TOP);
        pDC->SetBkMode(vnk::TRANSPARENT);
        pDC->TextOut(5755, m_rcPlotBox.top + 750, title);
    };
    auto axes = [&](float x0, float x1, float y0, float y1) {
        g.m_fXMin = x0;
        g.m_fXMax = x1;
        g.m_fYMin = y0;
        g.m_fYMax = y1;
        g.DrawXAxis(*pDC);
        g.DrawYAxis(*pDC);
        m_rcPlotBox = {g.m_rcPlot.left, g.m_rcPlot.right, g.m_rcPlot.bottom, g.m_rcPlot.top};
    };

    int c = 0;
    cell(1, 0);
    SaveParamPlotData();
    d->ScanPlotRanges(d->m_nDataFirstPoint, d->m_nDataLastPoint);
    axes(d->m_fPlotXMin, d->m_fPlotXMax, d->m_fPlotYMin, d->m_fPlotYMax);
    cellTitle(d->m_strDataTitle);
    g.SetCurvePen(*pDC);
    g.SelectSymbol(*pDC);
    CurveLoop(pDC, g, d->m_nDataFirstPoint, d->m_nDataLastPoint, Rules::Other, c);

    // FillGraph sets g up anew for a file; the Y direction of the present plot is kept and put
    // back in each cell.
    const bool presentReverseY = g.m_bReverseY != 0;
    // PlotDataPoint and CurveLoop take the spectrum display from these two document fields. They
    // are exchanged for the duration of a file's cell and restored right after it.
    const int32_t spectrum = d->m_abProcessed[15], spectrumLog = d->m_anSpectrumOptions[1];
    int r = 1, col = 1;
    for (int L = 0; L < d->m_nFileCount; ++L) {
        cell(r, col);
        if (d->ReadSelectedFile()) {
            d->AddToParallelList();
            // This cell draws the file with its own titles, spectrum display and X direction.
            d->m_abProcessed[15] = d->m_abDataProcessed[15];
            d->m_anSpectrumOptions[1] = d->m_anDataSpectrumOptions[1];
            FillGraph(g);
            g.m_bReverseY = presentReverseY;
            g.m_bPenUp = 1;
            g.m_bDrawFrame = m_bShowAxis;
            if (d->m_abProcessed[15]) g.m_nSymbolSize = 1;
            g.SetCurvePen(*pDC);
            g.SelectSymbol(*pDC);
            g.SetAxisTitles();
            d->ScanFilePlotRanges(d->m_nDataFirstPoint, d->m_nDataLastPoint);
            axes(d->m_fDataPlotXMin, d->m_fDataPlotXMax, d->m_fDataPlotYMin, d->m_fDataPlotYMax);
            cellTitle(FileNameOf(d->m_strFilePath));
            CurveLoop(pDC, g, d->m_nDataFirstPoint, d->m_nDataLastPoint, Rules::Other, c);
            d->m_abProcessed[15] = spectrum;
            d->m_anSpectrumOptions[1] = spectrumLog;
        }
        // Rows count from 1 and columns from 0: with three columns the present data are at (1,0)
        // and the files at (1,1), (1,2), (2,0). An unreadable file also moves on, leaving its cell
        // empty.
        if (++col >= m_nGridCols) col = 0, ++r;
    }
    if (d->m_nPoints > 0) d->CopySetupToData();
    RestoreParamPlotData();

    if (m_bShowHeader && !header.empty()) {
        // The viewport still belongs to the last cell, so it is opened to the whole page before
        // the common header is written.
        pDC->SetViewportOrg(0, m_nDevHeight);
        pDC->SetViewportExt(m_nDevWidth, -m_nDevHeight);
        vnk::SelectFontIntoDC(*pDC, m_fontHeader);
        pDC->SetTextColor(g_crHeader);
        pDC->SetTextAlign(vnk::TA_CENTER | vnk::TA_TOP);
        pDC->TextOut(5000, m_rcPlotBox.top + 500, header);
    }
    ResetFileList();
}
