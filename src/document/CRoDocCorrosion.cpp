// Analysis > Special Analysis: the corrosion rate of the working data in dialog 387; on OK
// the inputs and results as shown go into the document and the Tafel lines are drawn.
#include "analysis/CorrosionRate.h"
#include "document/AnalysisServices.h"
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "document/TechniqueId.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"
#include "view/ViewGlobals.h"

#include <algorithm>

// The working arrays are wrapped in a calculator that the dialog reaches through a pointer, while
// the inputs travel in v.in and the results come back in v.out. No document field is written
// before the dialog returns OK.
void CRoDoc::OnSpecialAnalysis()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    // The count is held to the array length so that the calculator is never told of more points
    // than the arrays have; a negative count becomes 0.
    const int n = std::clamp(int(m_nPoints), 0, int(m_nArrayLength));
    CCorrosionRate data(m_pfX, m_pfY, n, m_fSegments, m_fInitE, m_fFinalE, m_fSampleInterval);
    // A cyclic sweep turns at its limits: its data segments are its sweep segments.
    if (m_nTechnique == TECH_CV || m_nTechnique == TECH_SCV)
        data.UseSweepSegments(m_fHighE, m_fLowE, m_fInitPN);
    CAnalysisDialogs::SCorrosionValues v;
    v.data = &data;
    // A reference into v, not a copy: after the dialog, the same name gives the inputs as the user
    // left them.
    SCorrosionInputs& in = v.in;
    in.segment = m_nCorrSegment;
    in.equilibriumE = m_fCorrEquilibriumE;
    in.tafelRange = m_fTafelRange;
    in.cathodicStart = m_fCathodicRangeStart, in.cathodicEnd = m_fCathodicRangeEnd;
    in.anodicStart = m_fAnodicRangeStart, in.anodicEnd = m_fAnodicRangeEnd;
    in.area = m_fElectrodeArea;
    in.formulaWeight = m_fCorrFormulaWeight;
    in.electrons = m_fCorrElectrons;
    in.density = m_fCorrDensity;
    in.bFixCathodic = m_bFixCathodicRange;
    in.bFixAnodic = m_bFixAnodicRange;
    if (CAnalysisDialogs::Get().RunCorrosionRate(v) != vnk::IDOK) return;

    m_nCorrSegment = in.segment;
    m_fCorrEquilibriumE = in.equilibriumE;
    m_fTafelRange = in.tafelRange;
    m_fCathodicRangeStart = in.cathodicStart, m_fCathodicRangeEnd = in.cathodicEnd;
    m_fAnodicRangeStart = in.anodicStart, m_fAnodicRangeEnd = in.anodicEnd;
    // The previous area must be saved before the field is overwritten, because
    // TakeTypedElectrodeArea is called with the old value once the new one is in place.
    const float area = m_fElectrodeArea;
    m_fElectrodeArea = in.area;
    TakeTypedElectrodeArea(area);
    m_fCorrFormulaWeight = in.formulaWeight;
    m_fCorrElectrons = in.electrons;
    m_fCorrDensity = in.density;
    m_bFixCathodicRange = in.bFixCathodic;
    m_bFixAnodicRange = in.bFixAnodic;
    const SCorrosionResults& r = v.out;
    m_fCathodicTafelSlope = r.cathodicTafel;
    m_fAnodicTafelSlope = r.anodicTafel;
    m_fCathodicIntercept = r.cathodicIntercept;
    m_fAnodicIntercept = r.anodicIntercept;
    m_fPolarizationR = r.polarizationR;
    m_fCorrosionCurrent = r.corrosionCurrent;
    m_fCorrRateMilYear = r.rateMilYear;
    m_fCorrRateAngsMin = r.rateAngsMin;
    m_fCorrRateGramHour = r.rateGramHour;

    int first = 0, last = 0;
    // The displayed range is narrowed to the analysed segment. The last index counts as one past
    // the end: 200 to 400 makes 200 points.
    data.SegmentRange(in.segment, first, last);
    m_nDataFirstPoint = first;
    m_nDataLastPoint = last;
    m_nDataPoints = last - first;
    // Earlier result flags go first; the Tafel flag is raised after this call so that the reset
    // cannot take it down again.
    ResetResultFlags();
    // The two Tafel lines through the point nearest to the equilibrium potential.
    m_bTafelResults = 1;
    m_nTafelOriginIndex = r.equilibriumIndex;
    m_anTafelLowerRange[0] = r.cathodicFirst, m_anTafelLowerRange[1] = r.cathodicLast;
    m_anTafelUpperRange[0] = r.anodicFirst, m_anTafelUpperRange[1] = r.anodicLast;
    // The drawn lines use the fit slopes, not the Tafel slopes stored above as results; the
    // intercepts are the same in both sets.
    m_fTafelLowerSlope = r.cathodicFitSlope, m_fTafelLowerIntercept = r.cathodicIntercept;
    m_fTafelUpperSlope = r.anodicFitSlope, m_fTafelUpperIntercept = r.anodicIntercept;
    m_bSpecialAnalysisShown = 1;
    CFrameServices::Get().UpdateAllViews(*this);
}
