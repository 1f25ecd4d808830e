// Analysis > Calibration Curve and Standard Addition, and Graphics > X-Y Plot: the dialog
// with the user's rows or table, then on "&Plot" an x-y plot of them with their line.
#include "document/AnalysisServices.h"
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"
#include "view/ViewGlobals.h"

#include <algorithm>

// Turns user-entered rows or a table into the document's x-y plot. Both paths run a dialog, reject
// data whose x or y values are all equal, copy the points into the shared plot arrays, set the
// result flags and then update the views. The rows path also needs a successful fit first and
// publishes its results in these globals, while the table path can ask for files to plot
// alongside.
float g_fUnknownConc = 0;
float g_fStdAddSlope = 0;
float g_fStdAddCorrelation = 0;

namespace {

CAnalysisDialogs*& Installed()
{
    // Default target when nothing has been installed, so Get() can dereference the pointer
    // unconditionally.
    static CAnalysisDialogs none;
    static CAnalysisDialogs* p = &none;
    return p;
}

// The values each dialog shows again next time, for the life of the process.
SRowsValues& Remembered(ERowsKind kind)
{
    static SRowsValues calibration, stdAddition;
    return kind == ERowsKind::Calibration ? calibration : stdAddition;
}

} // namespace

CAnalysisDialogs& CAnalysisDialogs::Get() { return *Installed(); }

// Swaps the dialog implementation and returns the previous one, never null, so a caller can
// restore it later. Passing null selects a do-nothing-installed fallback object. Ownership isn't
// taken: the installed object must outlive its use.
CAnalysisDialogs* CAnalysisDialogs::Install(CAnalysisDialogs* dialogs)
{
    static CAnalysisDialogs none;
    CAnalysisDialogs* old = Installed();
    Installed() = dialogs ? dialogs : &none;
    return old;
}

void CRoDoc::PlotRows(ERowsKind kind)
{
    if (m_bRunning || g_bSpecialViewMode) return;
    // Work on a copy, so that cancelling leaves the remembered values untouched.
    SRowsValues v = Remembered(kind);
    v.m_bPlot = 0;
    if (CAnalysisDialogs::Get().RunRows(kind, v) != vnk::IDOK) return;
    const bool plot = v.m_bPlot != 0;
    // Cleared before storing, so a plot request isn't remembered with the entries. The entries are
    // kept even when no plot follows.
    v.m_bPlot = 0;
    Remembered(kind) = v;
    if (!plot) return;
    // The plot asked for is one with its least-squares line, and so is the window's next x-y
    // plot: X-Y Plot offers the line checked.
    m_bRegressionLine = 1;

    const SRows rows = CollectRows(kind, v);
    // Capped to the capacity of the plot arrays that are filled below.
    const int n = std::min(rows.count, int(m_nArrayLength));
    const auto [xlo, xhi] = std::minmax_element(rows.conc, rows.conc + n);
    const auto [ylo, yhi] = std::minmax_element(rows.peak, rows.peak + n);
    // Equal extremes mean every x is the same, as in 2, 2, 2, which leaves the slope undefined.
    if (*xlo == *xhi) {
        ShowError(ERR_X_EQUAL);
        return;
    }
    if (*ylo == *yhi) {
        ShowError(ERR_Y_EQUAL);
        return;
    }
    // A nonzero result stops here, before the globals or the current plot change.
    if (FitRows(kind, rows, v) != 0) return;
    g_fUnknownConc = v.m_fUnknownConc;
    // A calibration leaves the last standard addition's figures in place.
    if (kind == ERowsKind::StdAddition) {
        g_fStdAddSlope = v.m_fSlope;
        g_fStdAdditionIntercept = v.m_fUnknownPeak;
        g_fStdAddCorrelation = v.m_fCorrelation;
    }
    std::copy(rows.conc, rows.conc + n, m_pfDataX);
    std::copy(rows.peak, rows.peak + n, m_pfDataY);
    m_strDataHeader = v.m_strHeader;
    m_astrDataPlotText[0] = v.m_strXTitle;
    m_astrDataPlotText[1] = v.m_strXUnit;
    m_astrDataPlotText[2] = v.m_strYTitle;
    m_astrDataPlotText[3] = v.m_strYUnit;
    m_nDataPoints = n;
    m_nDataFirstPoint = 0;
    // One past the last index: 5 rows give first 0 and last 5.
    m_nDataLastPoint = n;
    ResetResultFlags();
    // Set after the reset, so that it can't undo them.
    m_bParamPlot = 1;        // the x-y plot
    m_bParamPlotResults = 1; // with its regression line
    m_bXYPlotShown = 1;
    if (kind == ERowsKind::Calibration) m_bCalibrationPlot = m_bCalibrationPlotShown = 1;
    else m_bStdAdditionPlot = m_bStdAdditionPlotShown = 1;
    CFrameServices::Get().UpdateAllViews(*this);
}

void CRoDoc::OnXYPlot()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    CAnalysisDialogs::SXyPlotValues v;
    v.bLinearFit = m_bRegressionLine;
    v.text = m_strXYData;
    v.xTitle = m_strXYXTitle;
    v.xUnit = m_strXYXUnit;
    v.yTitle = m_strXYYTitle;
    v.yUnit = m_strXYYUnit;
    v.header = m_strXYHeader;
    v.note = m_strXYNote;
    if (CAnalysisDialogs::Get().RunXyPlot(v) != vnk::IDOK) return;
    // Accepted entries are kept in the document even if no plot is drawn.
    m_bRegressionLine = v.bLinearFit;
    m_strXYData = v.text;
    m_strXYXTitle = v.xTitle;
    m_strXYXUnit = v.xUnit;
    m_strXYYTitle = v.yTitle;
    m_strXYYUnit = v.yUnit;
    m_strXYHeader = v.header;
    m_strXYNote = v.note;
    // The shortest length wins: 12 x values and 10 y values give at most 10 points, and unpaired
    // values are dropped.
    const size_t n = std::min({v.x.size(), v.y.size(), size_t(m_nArrayLength)});
    // The zero test also protects the dereferences below, since minmax_element returns the end
    // iterator for an empty range.
    if (!v.bPlot || n == 0) return;
    const auto [xlo, xhi] = std::minmax_element(v.x.begin(), v.x.begin() + n);
    if (*xlo == *xhi) {
        ShowError(ERR_X_EQUAL);
        return;
    }
    const auto [ylo, yhi] = std::minmax_element(v.y.begin(), v.y.begin() + n);
    if (*ylo == *yhi) {
        ShowError(ERR_Y_EQUAL);
        return;
    }
    // Zero means no files, 1 overlays them, and other values show them in parallel. The choice is
    // made after the range checks, so rejected data never opens the file prompt.
    if (v.nFilePlot) {
        // The present data are not drawn while the files are chosen.
        const int32_t shown = m_nDataPoints;
        m_nDataPoints = 0;
        m_strFileFilter = "XY Files (*.xy) |*.xy||";
        m_strFileDialogTitle = v.nFilePlot == 1 ? "Overlay Data Display" : "Parallel Data Display";
        if (!PromptForFiles("*.xy")) {
            // Cancelling brings the previous plot's points back; its arrays haven't been
            // overwritten yet.
            m_nDataPoints = shown;
            return;
        }
    }
    std::copy(v.x.begin(), v.x.begin() + n, m_pfDataX);
    std::copy(v.y.begin(), v.y.begin() + n, m_pfDataY);
    m_strDataHeader = v.header;
    m_astrDataPlotText[0] = v.xTitle;
    m_astrDataPlotText[1] = v.xUnit;
    m_astrDataPlotText[2] = v.yTitle;
    m_astrDataPlotText[3] = v.yUnit;
    m_nDataPoints = int32_t(n);
    m_nDataFirstPoint = 0;
    m_nDataLastPoint = int32_t(n);
    ResetResultFlags();
    m_bParamPlot = 1;
    // Unlike the rows plots, the line follows the user's check box.
    m_bParamPlotResults = m_bRegressionLine;
    m_bXYPlotShown = 1;
    m_nPlotLayout = v.nFilePlot;
    CFrameServices::Get().UpdateAllViews(*this);
}

void CRoDoc::OnCalibrationCurve() { PlotRows(ERowsKind::Calibration); }

void CRoDoc::OnStandardAddition() { PlotRows(ERowsKind::StdAddition); }
