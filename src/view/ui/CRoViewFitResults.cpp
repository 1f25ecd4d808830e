// CRoView: the least-squares line of the derived x-y plots (calibration, standard addition,
// x-y tables, peak parameter, semilog and polarization resistance plots) drawn across the X
// range, and its results in the text column.
#include "view/ui/CRoView.h"

#include "analysis/PeakParameterPlot.h"
#include "document/AnalysisServices.h"
#include "document/CRoDoc.h"
#include "settings/SettingsGlobals.h"
#include "view/CDataProc.h"
#include "view/ViewGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The least |correlation| of a semilog plot's line that describes a wave.
constexpr double kSemilogLineCorrelation = 0.99;

} // namespace

void CRoView::DrawFitResults(DC* pDC)
{
    CRoDoc* d = m_pDoc;
    if (!d) return;
    const vnk::Pen penBefore = pDC->SelectPen(vnk::MakePen(vnk::PS_SOLID, 1, 0x000000));
    const vnk::Font fontBefore = pDC->SelectFont(ScaledFontOf(3, m_nFontFactor));

    const int n = std::clamp<int>(d->m_nDataPoints, 0, d->m_nArrayLength);
    if (d->m_bStdAdditionPlot) {
        m_fFitSlope = g_fStdAddSlope;
        m_fFitIntercept = g_fStdAdditionIntercept;
        m_fFitCorrelation = g_fStdAddCorrelation;
    } else {
        CDataProc dp(std::max(n, 1));
        m_fFitSlope = m_fFitIntercept = m_fFitCorrelation = 0;
        if (dp.IsValid()) {
            std::copy_n(d->m_pfDataX, n, dp.m_pfX);
            std::copy_n(d->m_pfDataY, n, dp.m_pfY);
            dp.LinearRegression(0, n);
            m_fFitSlope = dp.m_fSlope;
            m_fFitIntercept = dp.m_fIntercept;
            m_fFitCorrelation = dp.m_fCorrelation;
        }
    }

    // The line over the whole X range, clipped at the Y range, in the plot's mapping.
    DrawFitLineOverPlot(pDC, m_fFitSlope, m_fFitIntercept, m_fXMin, m_fXMin, m_fXMax);

    vnk::SetPageMapping(*pDC, m_nDevWidth, m_nDevHeight);
    pDC->SetTextColor(g_crResults);
    pDC->SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
    const vnk::TEXTMETRIC tm = pDC->GetTextMetrics();
    m_nLineStep = tm.tmHeight + tm.tmExternalLeading;
    char buf[64];
    auto line_ = [&](const std::string& text, float step = 1) {
        m_szText = text;
        DrawTextLine(pDC);
        m_fTextLine += step - 1;
    };
    if (d->m_bSpecialPlot) {
        DrawPolarizationLines(pDC, d->m_pfDataX, d->m_pfDataY, 0, n, d->m_bCurrentDensity != 0);
    } else {
        line_(std::string("Slp = ") + FormatNumber(m_fFitSlope));
        if (!d->m_bStdAdditionPlot) line_(std::string("Int = ") + FormatNumber(m_fFitIntercept));
        std::snprintf(buf, sizeof buf, "Cor = %.5f", double(m_fFitCorrelation));
        line_(buf, 1.5f);
        // The semilog plot's X is log((id - i) / i) and its Y the potential: its slope is the
        // potential per decade of that ratio (59.2 mV for a reversible one-electron wave at
        // 25 C, a sweep's peaked wave less).
        if (d->m_bSemilogPlot) {
            line_("Slp: V per decade of");
            line_("(id-i)/i", 1.5f);
        }
        const std::string searched = PeakParamSegmentText(d->m_nPeakParamSegment);
        if (d->m_bPeakParamPlot && !searched.empty()) line_(searched, 1.5f);
        // A reversible wave's semilog points lie on a straight line; a loose fit (points of
        // the foot or past the top in the window) gives a slope that says nothing of it.
        if (d->m_bSemilogPlot && !(std::fabs(m_fFitCorrelation) >= kSemilogLineCorrelation)) {
            line_("The fit does not describe");
            std::snprintf(buf, sizeof buf, "a wave (|Cor| < %.2f).", kSemilogLineCorrelation);
            line_(buf, 1.5f);
        }
        if ((d->m_bCalibrationPlot && g_fUnknownConc != 0) || d->m_bStdAdditionPlot)
            line_(std::string("Conc. = ") + FormatNumber(g_fUnknownConc), 1.5f);
    }
    pDC->SelectFont(fontBefore);
    pDC->SelectPen(penBefore);
}
