// CRoDoc::ScanPlotRanges and ScanFilePlotRanges: the axis ranges of the points about to be
// drawn, for the present data (setup ranges) and for a data set read from a file (its twins).
#include "document/CRoDoc.h"
#include "view/PlotRangeScan.h"
#include "view/ViewGlobals.h"

namespace {
// The end index is exclusive: it may equal m_nArrayLength, so an array of 100 values accepts 0 to
// 100 but not 0 to 101. The order of the two indices is not tested here.
bool FitsArrays(const CRoDoc& d, int first, int end)
{
    return d.m_pfDataX && d.m_pfDataY && first >= 0 && end <= d.m_nArrayLength;
}
} // namespace

void CRoDoc::ScanPlotRanges(int first, int end)
{
    // Leaving here keeps the plot ranges as they were.
    if (!FitsArrays(*this, first, end)) return;
    PlotRanges r{m_fPlotXMin, m_fPlotXMax,     m_fPlotYMin,
                 m_fPlotYMax, m_bXFreeze != 0, m_bYFreeze != 0};
    PlotRangeRules rules;
    // The root technique is the setup's, while the data technique and plot mode come from the data
    // twins, so the two techniques may differ.
    rules.rootTechnique = m_nTechnique;
    rules.dataTechnique = m_nDataTechnique;
    rules.plotMode = m_nDataPlotMode;
    rules.equalAxesAllowed = !m_bPeakParamPlot;
    rules.presentData = true;
    rules.simulatedOrFit = m_bSimulated || m_bFitCurve;
    rules.peakParamPlot = m_bPeakParamPlot != 0;
    rules.peakParamKind = m_nPeakParamKind;
    rules.calibrationPlot = m_bCalibrationPlot != 0;
    rules.stdAdditionPlot = m_bStdAdditionPlot != 0;
    rules.stdAdditionIntercept = g_fStdAdditionIntercept;
    ScanPlotRangesOf(m_pfDataX, m_pfDataY, first, end, r, rules);
    // Only the four limits come back from r; the freeze flags go in with it and stay unchanged in
    // the document.
    m_fPlotXMin = r.xmin;
    m_fPlotXMax = r.xmax;
    m_fPlotYMin = r.ymin;
    m_fPlotYMax = r.ymax;
}

void CRoDoc::ScanFilePlotRanges(int first, int end)
{
    if (!FitsArrays(*this, first, end)) return;
    PlotRanges r{m_fDataPlotXMin, m_fDataPlotXMax,     m_fDataPlotYMin,
                 m_fDataPlotYMax, m_bDataXFreeze != 0, m_bDataYFreeze != 0};
    PlotRangeRules rules;
    // The file's technique serves as both root and data technique, because m_nTechnique belongs to
    // the present data. Rules not set here keep the defaults of PlotRangeRules.
    rules.rootTechnique = m_nDataTechnique;
    rules.dataTechnique = m_nDataTechnique;
    rules.plotMode = m_nDataPlotMode;
    ScanPlotRangesOf(m_pfDataX, m_pfDataY, first, end, r, rules);
    m_fDataPlotXMin = r.xmin;
    m_fDataPlotXMax = r.xmax;
    m_fDataPlotYMin = r.ymin;
    m_fDataPlotYMax = r.ymax;
}
