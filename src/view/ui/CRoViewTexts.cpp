// CRoView text column and annotations: number texts, the text lines, the parameter block with
// its date line, the inserted texts and the processing line of a printed page.
#include "view/ui/CRoView.h"

#include "document/CRoDoc.h"
#include "settings/SettingsGlobals.h"
#include "view/NumberText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr size_t kLineChars = 99;
// The text column from 8000 to the page's edge, less a margin: what a line may take.
constexpr int kColumnRoom = 10000 - 8000 - 100;

// The font of `lf` made smaller so that a line `wide` long takes `room`.
vnk::Font NarrowedFont(vnk::LOGFONT lf, int wide, int room, int height)
{
    if (lf.lfHeight == 0) lf.lfHeight = height;
    lf.lfHeight = int(int64_t(lf.lfHeight) * room / wide);
    lf.lfWidth = int(int64_t(lf.lfWidth) * room / wide);
    return vnk::MakeFont(lf);
}

vnk::Font ScaledFont(int entry, int factor, int escapement = 0)
{
    vnk::LOGFONT lf = g_aLogFont[entry];
    lf.lfHeight *= factor;
    lf.lfWidth *= factor;
    lf.lfEscapement = lf.lfOrientation = escapement;
    return vnk::MakeFont(lf);
}

void SetTextMapping(vnk::DrawSurface* pDC, const int (&viewport)[4])
{
    pDC->SetMapMode(vnk::MM_ANISOTROPIC);
    pDC->SetWindowExt(10000, 10000);
    pDC->SetViewportOrg(viewport[0], viewport[1]);
    pDC->SetViewportExt(viewport[2], -viewport[3]);
}

// Words of the processing history, by index of the processing flags, in drawing order.
struct HistoryWord {
    int flag;
    const char* word;
};
// clang-format off
const HistoryWord kHistory[] = {
    {0, "Smoothing; "},   {1, "1st Deriv; "},    {2, "2nd Deriv; "},     {3, "3rd Deriv; "},
    {4, "4th Deriv; "},   {5, "5th Deriv; "},    {6, "Integral; "},      {8, "Semi-Deriv; "},
    {7, "Semi-Integ; "},  {9, "Interpolation; "}, {10, "Baseline; "},    {11, "Removing; "},
    {12, "Modifying; "},  {13, "Bkgnd Sub; "},   {14, "Signal Avrg; "},  {16, "X Math; "},
    {17, "Y Math; "},
};
// clang-format on

const char* const kMonths[12] = {"Jan. ", "Feb. ", "Mar. ",  "Apr. ", "May ",  "June ",
                                 "July ", "Aug. ", "Sept. ", "Oct. ", "Nov. ", "Dec. "};
} // namespace

const char* CRoView::FormatNumber(float value)
{
    FormatNumberText(value, kViewNumberScheme, m_szNumber, sizeof m_szNumber);
    return m_szNumber;
}

const char* CRoView::FormatFixed(float value, int decimals)
{
    FormatFixedText(value, decimals, 5, false, m_szNumber, sizeof m_szNumber);
    return m_szNumber;
}

const char* CRoView::FormatExponent(float value, int decimals)
{
    FormatExponentText(value, decimals, 5, m_szNumber, sizeof m_szNumber);
    return m_szNumber;
}

void CRoView::DrawTextLine(DC* pDC)
{
    if (m_szText.size() > kLineChars) m_szText.resize(kLineChars);
    if (m_nWidestTextLine >= 0)
        m_nWidestTextLine = std::max(m_nWidestTextLine, int(pDC->GetTextExtent(m_szText).cx));
    else {
        const int y = int(9500 - std::trunc(double(m_nLineStep) * double(m_fTextLine)));
        // A line wider than the column, in a window wider than it is high, is drawn smaller
        // rather than cut off at the window's edge.
        const int wide = int(pDC->GetTextExtent(m_szText).cx);
        if (wide > kColumnRoom) {
            const vnk::Font before =
                vnk::SelectFontIntoDC(*pDC, NarrowedFont(pDC->CurrentFont().lf, wide, kColumnRoom,
                                                         pDC->GetTextMetrics().tmHeight));
            ColumnTextOut(pDC, 8000, y, m_szText);
            vnk::SelectFontIntoDC(*pDC, before);
        } else {
            ColumnTextOut(pDC, 8000, y, m_szText);
        }
    }
    m_fTextLine += 1;
}

void CRoView::ColumnTextOut(DC* pDC, int x, int y, const std::string& text)
{
    pDC->TextOut(x, y, text);
    m_nTextColumnEnd = std::min(m_nTextColumnEnd, y - m_nLineStep);
}

vnk::POINT CRoView::DataToLogical(float x, float y) const
{
    const double dx = double(m_fXMax) - m_fXMin, dy = double(m_fYMax) - m_fYMin;
    const int w = m_rcPlotBox.right - m_rcPlotBox.left, h = m_rcPlotBox.top - m_rcPlotBox.bottom;
    vnk::POINT p;
    p.x = m_rcPlotBox.left + (dx != 0 ? int((double(x) - m_fXMin) / dx * w) : 0);
    p.y = m_rcPlotBox.bottom + (dy != 0 ? int((double(y) - m_fYMin) / dy * h) : 0);
    if (m_pDoc && IsXAxisReversed(m_pDoc)) p.x = m_rcPlotBox.left + m_rcPlotBox.right - p.x;
    if (m_pDoc && IsYAxisReversed(m_pDoc)) p.y = m_rcPlotBox.bottom + m_rcPlotBox.top - p.y;
    return p;
}

void CRoView::StorePickPoint(float x, float y, int which)
{
    (which == 0 ? m_ptTangent1 : m_ptTangent2) = DataToLogical(x, y);
}

void CRoView::DrawDateAndScanText(DC* pDC)
{
    if (!m_pDoc || m_pDoc->m_bParamPlot) return;
    const vnk::Font font = ScaledFont(4, m_nFontFactor);
    const vnk::Font before = vnk::SelectFontIntoDC(*pDC, font);
    SetTextMapping(pDC, m_anTextViewport);
    pDC->SetTextColor(g_crParameter);
    pDC->SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
    pDC->SetBkMode(vnk::TRANSPARENT);
    vnk::TEXTMETRIC tm = pDC->GetTextMetrics();
    m_nLineStep = tm.tmHeight + tm.tmExternalLeading;
    if (m_bShowParam) {
        // The column from 8000 to the page's edge holds the longest line: a window wider than
        // it is high would cut the text off, so the lines are measured first and the font
        // made smaller until they fit.
        const float firstLine = m_fTextLine;
        m_nWidestTextLine = 0;
        DrawDateLine(pDC);
        DrawParameterList(pDC);
        const int widest = m_nWidestTextLine;
        m_nWidestTextLine = -1;
        m_fTextLine = firstLine;
        if (widest > kColumnRoom) {
            vnk::SelectFontIntoDC(*pDC, NarrowedFont(font.lf, widest, kColumnRoom, tm.tmHeight));
            tm = pDC->GetTextMetrics();
            m_nLineStep = tm.tmHeight + tm.tmExternalLeading;
        }
        DrawDateLine(pDC);
        DrawParameterList(pDC);
    }
    vnk::SelectFontIntoDC(*pDC, before);
}

void CRoView::DrawDateLine(DC* pDC)
{
    const int32_t* t = m_pDoc->m_anDataDateTime;
    const int month = t[1];
    char text[128];
    // Data that carry no date (files of older versions may not) get an empty date line.
    if (std::all_of(t, t + 6, [](int32_t v) { return v == 0; })) text[0] = '\0';
    else if (month >= 1 && month <= 12)
        std::snprintf(text, sizeof text, "%s%i, %d   %2.2d:%2.2d:%2.2d", kMonths[month - 1],
                      int(t[2]), int(t[0]), int(t[3]), int(t[4]), int(t[5]));
    else
        std::snprintf(text, sizeof text, "%i%d   %2.2d:%2.2d:%2.2d", int(t[2]), int(t[0]),
                      int(t[3]), int(t[4]), int(t[5]));
    m_szText = text;
    DrawTextLine(pDC);
    m_szText = "Tech: " + m_pDoc->m_strTechName;
    DrawTextLine(pDC);
    m_szText = "File: " + m_pDoc->m_strDataTitle;
    DrawTextLine(pDC);
    // The segments a drawn baseline corrected; the others are as measured.
    const int32_t corrected = m_pDoc->m_nDataBaselineCorrSegments;
    if (corrected != 0) {
        std::string list;
        int count = 0;
        for (int k = 0; k < 31; ++k) {
            if (!(corrected & (1 << k))) continue;
            list += (count++ ? ", " : "") + std::to_string(k + 1);
        }
        m_szText = std::string("Baseline Corr: Segment") + (count > 1 ? "s " : " ") + list;
        DrawTextLine(pDC);
    }
    m_fTextLine += 0.5f;
}

void CRoView::DrawInsertedTexts(DC* pDC)
{
    CRoDoc* d = m_pDoc;
    if (!d || d->m_bParamPlot) return;
    SetTextMapping(pDC, m_anPlotViewport);
    pDC->SetTextColor(g_crInsertedText);
    pDC->SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
    const int count = std::min<int>(d->m_nTextCount, CRoDoc::kInsertedTexts);
    for (int i = 0; i < count; ++i) {
        if (d->m_anTextPlot[i] != d->m_nPlotMode) continue;
        const vnk::POINT p = DataToLogical(d->m_afTextX[i], d->m_afTextY[i]);
        if (p.x < m_rcPlotBox.left || p.x > m_rcPlotBox.right || p.y < m_rcPlotBox.bottom ||
            p.y > m_rcPlotBox.top)
            continue;
        const int tenths = int(d->m_afTextAngle[i]) * 10;
        const int escapement = (m_bPrinting && g_nYTitleRotation == 0) ? 3600 - tenths : tenths;
        const vnk::Font before =
            vnk::SelectFontIntoDC(*pDC, ScaledFont(0, m_nFontFactor, escapement));
        pDC->SetBkMode(vnk::TRANSPARENT);
        pDC->TextOut(p.x, p.y, d->m_astrStrings50[i]);
        vnk::SelectFontIntoDC(*pDC, before);
    }
}

void CRoView::DrawProcessingHistory(DC* pDC)
{
    CRoDoc* d = m_pDoc;
    if (!d || d->m_bParamPlot) return;
    vnk::LOGFONT lf;
    lf.lfHeight = -160;
    lf.lfWeight = 400;
    lf.lfOutPrecision = 3;
    lf.lfClipPrecision = 2;
    lf.lfQuality = 1;
    lf.lfPitchAndFamily = 0x22;
    std::strncpy(lf.lfFaceName, "Arial Narrow", sizeof lf.lfFaceName - 1);
    const vnk::Font before = vnk::SelectFontIntoDC(*pDC, vnk::MakeFont(lf));
    vnk::SetPageMapping(*pDC, m_nDevWidth, m_nDevHeight);
    std::string history;
    for (const HistoryWord& w : kHistory)
        if (d->m_abProcessed[w.flag]) history += w.word;
    pDC->SetTextColor(0);
    if (!history.empty()) {
        pDC->SetTextAlign(vnk::TA_RIGHT | vnk::TA_TOP);
        pDC->TextOut(9850, 200, "DataProc:  " + history);
    }
    pDC->SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
    pDC->TextOut(150, 200, d->m_strDataNote);
    vnk::SelectFontIntoDC(*pDC, before);
}
