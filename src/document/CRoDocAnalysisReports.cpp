// Analysis > Data File Report and Time Dependence: their dialogs over the values kept for
// the life of the process; a time-dependence "Plot" becomes the present data.
#include "document/AnalysisServices.h"
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"
#include "view/ViewGlobals.h"

#include <algorithm>

namespace {

// A function-local static: the record is built on the first call and then shared by every
// document. Callers get a reference, so they copy it before the dialog edits it; otherwise Cancel
// could not leave it unchanged.
SReportValues& RememberedReport()
{
    static SReportValues v;
    return v;
}

STimeValues& RememberedTime()
{
    static STimeValues v;
    return v;
}

} // namespace

void CRoDoc::OnDataFileReport()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SReportValues v = RememberedReport();
    v.header.clear();
    v.note.clear();
    if (CAnalysisDialogs::Get().RunDataFileReport(v) != vnk::IDOK) return;
    // Blanked again after the dialog, so the header and note typed for one file never turn up in
    // the report of the next.
    v.header.clear();
    v.note.clear();
    RememberedReport() = v;
}

void CRoDoc::OnTimeDependence()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    CAnalysisDialogs::STimeDependenceValues v;
    // Only the STimeValues base is loaded here and stored after OK. The assignment back slices off
    // what the dialog's record adds to it.
    static_cast<STimeValues&>(v) = RememberedTime();
    if (CAnalysisDialogs::Get().RunTimeDependence(v) != vnk::IDOK) return;
    RememberedTime() = v;
    if (!v.bPlot) return;

    // A negative array length counts as 0, and points beyond the arrays are dropped.
    const size_t n = std::min(v.points.size(), size_t(std::max(0, int(m_nArrayLength))));
    for (size_t i = 0; i < n; ++i) {
        m_pfDataX[i] = v.points[i].time;
        m_pfDataY[i] = v.points[i].value;
    }
    const bool current = v.reportType != 0;
    m_strDataHeader = v.header;
    m_astrDataPlotText[0] = "Time";
    m_astrDataPlotText[1] = "sec";
    m_astrDataPlotText[2] = !v.yTitle.empty() ? v.yTitle
                            : current         ? "Peak Current"
                                              : "Concentration";
    m_astrDataPlotText[3] = !v.yUnit.empty() ? v.yUnit : current ? "A" : "";
    m_nDataPoints = int32_t(n);
    m_nDataFirstPoint = 0;
    // The last point is exclusive: 12 points run from 0 to 12.
    m_nDataLastPoint = int32_t(n);
    m_bRegressionLine = 0;
    ResetResultFlags();
    m_bParamPlot = 1; // the x-y plot
    // This flag also keeps the appearance and axis commands from rebuilding the data over this
    // plot.
    m_bXYPlotShown = 1;
    m_bTimeDependencePlotShown = 1;
    CFrameServices::Get().UpdateAllViews(*this);
}
