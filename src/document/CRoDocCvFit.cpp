// CV Fitting: the command asks the next paint to fit; the paint hands the measured curve and
// the mechanism the user confirms to the document's fitter, shows the CV Fitting Parameter
// dialog, runs the search on a worker while it draws the progress and pumps messages (Stop
// Run and Esc end it early), and writes the fitted constants, the error and the fitted curve
// back into the document.
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/ShellGlobals.h"
#include "document/SimDialogs.h"
#include "platform/DrawSurface.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "technique/TechniqueId.h"
#include "view/ViewGlobals.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace vnk::sim;

namespace {

constexpr int kErrZeroWindow = 16;
constexpr int kErrNoData = 37;
constexpr const char* kNoRoomText =
    "The data are too long to fit: the fitted curve needs as many points again.";

} // namespace

void CRoDoc::OnCvFitting()
{
    if (m_nTechnique == TECH_PAC || m_nTechnique == TECH_PSC) {
        if (!m_bRunning) FitApproach();
        return;
    }
    if (m_nTechnique != TECH_CV && m_nTechnique != TECH_LSV) return;
    if (m_bRunning || g_nCvFitActive > 0 || m_cvFitter.m_bFitting) return;
    if (m_nPoints < 1) {
        ShowError(kErrNoData);
        return;
    }
    m_bFitRunning = 0;
    m_bFitStopped = 0;
    m_bHasFitCurve = 0;
    m_cvFitter.m_bStopRequest = 0;
    m_bFitPending = 1;
    LeaveZoom();
    UpdateAllViews();
}

bool CRoDoc::CvFitEnabled() const
{
    if (m_bRunning) return false;
    if (m_nTechnique == TECH_PAC || m_nTechnique == TECH_PSC) return true;
    return (m_nTechnique == TECH_CV || m_nTechnique == TECH_LSV) && g_nCvFitActive <= 0;
}

int CRoDoc::PointsBeforeFitStart() const
{
    if (m_nPoints < 3 || !m_pfX) return 0;
    const double dE = m_fSampleInterval;
    const double first = m_fInitE + (m_fInitPN != 0 ? dE : -dE);
    const double near = 0.25 * dE;
    const bool atInitE = std::fabs(m_pfX[0] - m_fInitE) < near;
    return atInitE && std::fabs(m_pfX[1] - first) < near ? 1 : 0;
}

// The fitter receives the present curve from its first potential on (each measured current
// beside the simulated one of the same potential); 0 when it cannot be fitted (all currents
// equal).
bool CRoDoc::HandCurveToFitter()
{
    CCvFitter& f = m_cvFitter;
    const int skip = PointsBeforeFitStart();
    const int n = m_nPoints - skip;
    for (int L = 1; L < kLineCells; ++L) {
        f.m_afDocKoKf[L] = m_afReactionK1[L];
        f.m_afDocEoKb[L] = m_afReactionK2[L];
        f.m_afDocAlpha[L] = m_afReactionAlpha[L];
    }
    f.m_fDocCapacitance = m_fSimCapacitance;
    f.m_nSystem = m_nSimSystem;
    f.m_nPoints = n;
    f.m_afCurrent.assign(m_pfY + skip, m_pfY + m_nPoints);
    const auto [lo, hi] = std::minmax_element(f.m_afCurrent.begin(), f.m_afCurrent.end());
    if (double(*hi) - double(*lo) < 1e-20) return false;
    f.m_fInitE = m_fInitE;
    f.m_fHighE = m_fHighE;
    f.m_fLowE = m_fLowE;
    f.m_fFitLowE = m_fLowE;
    f.m_fFitHighE = m_fHighE;
    f.m_fInitPolarity = m_fInitPN;
    f.m_fSegments = m_fSegments;
    f.m_fSampleInterval = m_fSampleInterval;
    f.m_fScanRate = m_fScanRate;
    f.m_bDimensionless = m_bSimDimensionless;
    m_bSimEquilibrium = 1;
    bool anyConc = false;
    for (int i = 1; i <= m_nSpecies && i < kSpeciesCells; ++i) anyConc |= m_afSpeciesConc[i] > 0;
    if (!anyConc) m_afSpeciesConc[1] = 0.001f;
    return true;
}

bool CRoDoc::IsNewFitData() const
{
    const CCvFitter& f = m_cvFitter;
    if (GetPathName() != m_strLastFitData) return true;
    const int skip = PointsBeforeFitStart();
    const int n = m_nPoints - skip;
    if (f.m_nPoints != n || static_cast<int>(f.m_afCurrent.size()) < n) return true;
    return !std::equal(m_pfY + skip, m_pfY + m_nPoints, f.m_afCurrent.begin());
}

void CRoDoc::EndCvFit()
{
    m_cvFitter.m_bStopRequest = 1;
    m_cvFitter.m_bFitting = 0;
    m_bFitPending = 0;
    m_bFitRunning = 0;
    g_strCvFitTitle.clear();
    if (g_nCvFitActive > 0) --g_nCvFitActive;
    UpdateAllViews();
}

void CRoDoc::RunCvFit(vnk::DrawSurface* pDC)
{
    CCvFitter& f = m_cvFitter;
    if (m_nSimSystem != 0 && m_nSimSystem != 1) {
        f.m_bFitting = 0;
        m_bFitPending = 0;
        ShowError(kErrZeroWindow);
        return;
    }
    vnk::Prompt::Beep();
    if (++g_nCvFitActive >= 2) {
        --g_nCvFitActive;
        return;
    }
    g_strCvFitTitle = m_strDataTitle.empty() ? "Untitled" : m_strDataTitle;
    m_bFitPending = 0;
    m_bFitRunning = 1;
    f.m_bFitting = 1;
    f.m_bNewData = 0;
    if (IsNewFitData()) {
        m_strLastFitData = GetPathName();
        f.m_bNewData = 1;
        if (!HandCurveToFitter()) return EndCvFit();
    }

    EditMechanism(pDC); // the user confirms the mechanism
    if (m_nSimSystem > 1 || m_nReactions <= 0 || m_abReactions[0] == 0) return EndCvFit();

    SimSetup s = SimSetupFromDocument();
    for (int i = 1; i <= s.nSpecies && i < kSpeciesCells; ++i) {
        float& D = s.afDiffusion[i];
        if (!(D > 0)) D = 5e-6f;
        else if (D > 0.001f) D = 0.001f;
        else if (D < 1e-20f) D = 1e-20f;
    }
    f.m_mech = CSimMechanism();
    f.m_mech.m_bQuiet = true;
    f.m_mech.m_setup = s;
    f.m_nSystem = m_nSimSystem;
    for (int L = 1; L <= m_nReactions && L < kLineCells; ++L) {
        f.m_afUserKoKf[L] = m_afReactionK1[L];
        f.m_afUserEoKb[L] = m_afReactionK2[L];
        f.m_afUserAlpha[L] = m_afReactionAlpha[L];
    }
    f.m_fUserCapacitance = m_fSimCapacitance;
    f.m_bDimensionless = m_bSimDimensionless;

    m_bHasFitCurve = 0;
    m_dFitError = 1e40;
    if (const char* refusal = f.RefusalText()) {
        vnk::Prompt::MessageBox(refusal);
        return EndCvFit();
    }
    if (2 * m_nPoints > m_nArrayLength) {
        vnk::Prompt::MessageBox(kNoRoomText);
        return EndCvFit();
    }
    m_bHasFitCurve = FitCurveShown(pDC);
    vnk::Prompt::Beep();
    m_bFitRunning = 0;
    if (m_bHasFitCurve) TakeFitResult();
    EndCvFit();
    // A fit that ended on a limit, or constants the data leave open, are said once the
    // result is shown.
    if (m_bHasFitCurve) {
        const std::string report = f.FitReport();
        if (!report.empty())
            vnk::Prompt::MessageBox(report, "CV Fitting", vnk::MB_OK | vnk::MB_ICONINFORMATION);
    }
}

// The fit itself: start values, the dialog, the search drawn live. 1 when a fitted curve exists.
int CRoDoc::FitCurveShown(vnk::DrawSurface* pDC)
{
    CCvFitter& f = m_cvFitter;
    // The fit's clock starts here: a fit that ends without a search shows its own time too.
    f.m_dwStartTick = vnk::GetTickCount();
    f.m_dwElapsed = 0;
    if (!f.BeginFit()) return 0;
    f.MapMeasuredCurve(m_pfX + PointsBeforeFitStart());
    f.m_fShownLowE = f.m_fFitLowE;
    f.m_fShownHighE = f.m_fFitHighE;
    f.ShowCurrentState();
    f.m_afShownCurrent.assign(f.m_nPoints, 0.0f); // only the measured curve so far
    f.DrawFitCurves(pDC);
    if (pDC) pDC->SetBkMode(vnk::OPAQUE);
    f.m_fPrevLowE = f.m_fShownLowE;
    f.m_fPrevHighE = f.m_fShownHighE;
    CvFitParams params = f.OfferDialogValues();
    if (CSimDialogs::Get().RunCvFitParams(params) != 1) return 0;
    f.TakeDialogValues(params);
    const int r = f.AcceptFitParameters();
    if (f.m_bDocFits || r != 1) {
        f.ShowCurrentState();
        f.DrawWindowChange(pDC);
        f.DrawFitError(pDC, f.m_nMaxIterations + 1);
        f.DeriveAmplitudeConstants();
        return 1;
    }
    f.DrawWindowChange(pDC);
    f.ShowCurrentState();
    f.m_dErrorCeiling = 1e20;
    f.m_dwStartTick = vnk::GetTickCount();
    f.DrawFitError(pDC, 1);
    f.StartSearch();
    while (!f.SearchDone()) {
        vnk::PumpMessages();
        int iteration = 0;
        if (f.TakeProgress(&iteration)) f.DrawFitError(pDC, iteration);
        else f.DrawElapsedTime(pDC, true);
        vnk::Sleep(5);
    }
    f.JoinSearch();
    f.ShowCurrentState();
    f.DrawFitError(pDC, f.m_nMaxIterations + 1);
    f.DeriveAmplitudeConstants();
    return 1;
}

void CRoDoc::TakeFitResult()
{
    const CCvFitter& f = m_cvFitter;
    m_nPlotType = 0;
    m_dFitError = f.m_dError;
    auto small = [](double v) { return std::fabs(v) < 1e-5 ? 0.0f : float(v); };
    for (int L = 1; L <= f.m_nReactions && L < kLineCells; ++L) {
        m_afFitKoKf[L] = m_afReactionK1[L] = small(f.m_adKoKf[L]);
        bool determined = false;
        for (int k = 1; k <= f.m_nDetermined && k < kLineCells; ++k)
            determined |= f.m_anDetermined[k] == L;
        m_afFitEoKb[L] = m_afReactionK2[L] = determined ? 1e-8f : small(f.m_adEoKb[L]);
        if (f.m_anKind[L] == 1 || f.m_anKind[L] == 2)
            m_afFitAlpha[L] = m_afReactionAlpha[L] = float(f.m_adAlpha[L]);
    }
    m_fFitCapacitance = m_fSimCapacitance = float(f.m_dCapacitance);
    if (f.m_bAmplitudeFitted) {
        for (int i = 1; i <= f.m_nSpecies && i < kSpeciesCells; ++i) {
            if (f.m_nSystem == 0) m_afSpeciesDiff[i] = float(f.m_adFitDiffusion[i]);
            else m_afSpeciesConc[i] = float(f.m_adFitConc[i]);
        }
    }
    m_fFitWindowE1 = f.m_fFitLowE;
    m_fFitWindowE2 = f.m_fFitHighE;
    // The fitted curve beside the measured one, point for point; a point before the fitter's
    // first potential repeats the first fitted point, potential and current.
    const int n = m_nPoints, skip = std::clamp(m_nPoints - f.m_nPoints, 0, 1);
    const int last = static_cast<int>(f.m_afSimCurrent.size()) - 1;
    for (int i = 0; i < n && n + i < m_nArrayLength && last >= 0; ++i) {
        const int k = std::clamp(i - skip, 0, last);
        m_pfDataX[n + i] = m_pfX[n + i] = m_pfX[k + skip];
        m_pfDataY[n + i] = m_pfY[n + i] = f.m_afSimCurrent[size_t(k)];
    }
}
