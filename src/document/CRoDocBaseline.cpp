// Baseline Fitting & Subtraction (a polynomial through the data outside up to five peak
// windows, which the command proposes first) and Linear Baseline Correction (the view's
// drawn-baseline mode).
#include "analysis/FilePeakSearch.h"
#include "document/CRoDoc.h"
#include "document/CRoDocPlotState.h"
#include "document/DataProcServices.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "document/TechniqueId.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"
#include "view/CDataProc.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The last proposal, for every document of the process.
float g_afLastBaselineWindows[10] = {};

// Cuts to three decimals towards zero, so 0.12378 becomes 0.123 and -0.12378 becomes -0.123.
float Trunc3(float x) { return float(double(int64_t(double(x) * 1000.0)) / 1000.0); }

// The proposal on the working data; false when none can be made.
bool Propose(const float* X, const float* Y, int N, float interval, float out[10])
{
    // Half the width of the neighbourhood each point is compared with. The main loop needs at
    // least 33 points to run at all.
    constexpr int W = 16;
    if (N < 1) return false;
    // The two ends give the scan direction. Equal ends, as in a sweep that returns to its start,
    // give none, so nothing is proposed.
    const bool ascending = X[N - 1] > X[0];
    if (!ascending && !(X[N - 1] < X[0])) return false;
    int iMax = 0;
    for (int i = 1; i < N; ++i)
        if (std::fabs(Y[i]) > std::fabs(Y[iMax])) iMax = i;
    // The sign of the largest absolute Y decides whether peaks are sought upwards or downwards.
    const bool positive = Y[iMax] > 0;
    auto above = [&](float a, float b) { return positive ? a > b : a < b; };

    std::vector<float> tops, feet;
    int lastTop = -1000;
    // Each point is compared with 32 samples, i-16 to i+15. It is a top when it stands above at
    // least 26 of them and a foot when it fails to stand above at least 26. The counts add up to
    // 32, so it cannot be both.
    for (int i = W; i <= N - W - 1; ++i) {
        int top = 0, foot = 0;
        for (int j = i - W; j < i + W; ++j) {
            if (above(Y[i], Y[j])) ++top;
            if (!above(Y[i], Y[j])) ++foot;
        }
        if (top > 25) {
            // Tops at most two indexes apart belong to one peak and the latest replaces the one
            // before: 100, 101 and 102 leave only 102, while 110 starts a new one.
            if (i - lastTop > 2 || tops.empty()) tops.push_back(Trunc3(X[i]));
            else tops.back() = Trunc3(X[i]);
            lastTop = i;
            // Twenty separate tops are taken as too many to propose windows for.
            if (tops.size() >= 20) return false;
        }
        if (foot > 25 && feet.size() < 200) feet.push_back(Trunc3(X[i]));
    }
    // The main loop stops at N-17, so the tail is searched for feet with a window half as wide,
    // needing 13 of 16. It restarts at N-32, so some feet are listed twice; the step back in X
    // then fails the direction test below.
    for (int i = N - 2 * W; i <= N - W / 2 - 1; ++i) {
        // With few points the window would begin before the array.
        if (i - W / 2 < 0) continue;
        int foot = 0;
        for (int j = i - W / 2; j < i + W / 2; ++j)
            if (!above(Y[i], Y[j])) ++foot;
        if (foot > 12 && feet.size() < 200) feet.push_back(Trunc3(X[i]));
    }
    if (tops.empty() || feet.empty()) return false;

    std::vector<float> pairs;
    for (size_t k = 1; k < feet.size(); ++k) {
        // Neighbouring feet become a window when a top lies between them or on an edge. With an
        // interval of 0.001 they must be more than 0.002 apart.
        const float a = feet[k - 1], b = feet[k];
        // More than two sampling intervals apart in the scan direction.
        const double gap = 2.0 * std::fabs(double(interval));
        const bool apart = ascending ? double(b) - a > gap : double(a) - b > gap;
        if (!apart) continue;
        bool encloses = false;
        for (float T : tops)
            if (ascending ? (a <= T && T <= b) : (b <= T && T <= a)) encloses = true;
        if (!encloses) continue;
        // Nine pairs are tolerated although the result holds five; the later ones are dropped when
        // it is filled.
        if (pairs.size() >= 18) return false; // a tenth pair
        pairs.push_back(a);
        pairs.push_back(b);
    }
    const float T0 = tops.front();
    const bool firstInside = pairs.size() >= 2 && std::min(pairs[0], pairs[1]) <= T0 &&
                             T0 <= std::max(pairs[0], pairs[1]);
    if (!firstInside) {
        // The first top always gets a window, from half to one and a half times its X: 0.4 gives
        // 0.2 to 0.6. For -0.4 the pair is -0.2, -0.6, so users of the pairs must sort them. Put
        // in front, it may push a fifth pair out.
        pairs.insert(pairs.begin(), {T0 / 2, 1.5f * T0});
    }
    // Unused places are 0, and OnBaselineFitting skips a pair of zeros.
    for (int k = 0; k < 10; ++k) out[k] = k < int(pairs.size()) ? pairs[size_t(k)] : 0.0f;
    return true;
}

} // namespace

// The document's windows are replaced only when the proposal differs from the last one made in the
// process. Windows the user has edited therefore survive when the command is opened again on the
// same data.
void CRoDoc::ProposeBaselineWindows()
{
    // The windows are proposed on the curve the fit works on: for sweeps with segments the
    // first displayed one, so they lie inside the data it fits.
    int first = 0, last = std::clamp(int(m_nPoints), 0, int(m_nArrayLength));
    const int t = m_nTechnique;
    if (t == TECH_CV || t == TECH_SCV || t == TECH_TAFEL) {
        PlotDataState st = PlotStateOf(*this);
        SetSegmentRangeOf(st, m_nSegmentFrom, m_nSegmentFrom);
        // The end is limited before the start, and the start then to that end, so the length
        // passed on is never negative.
        last = std::clamp(int(st.m_nLastPoint), 0, last);
        first = std::clamp(int(st.m_nFirstPoint), 0, last);
    }
    float w[10];
    if (!Propose(m_pfX + first, m_pfY + first, last - first, m_fSampleInterval, w)) return;
    bool changed = false;
    for (int k = 0; k < 10; ++k)
        if (std::fabs(w[k] - g_afLastBaselineWindows[k]) > 1e-6f) changed = true;
    std::copy(w, w + 10, g_afLastBaselineWindows);
    if (changed) std::copy(w, w + 10, m_afBaselineWindow);
}

// Prepares the plot data with a single curve, since the fit and the drawn baseline work on one.
// Sweeps are narrowed to their first displayed segment.
void CRoDoc::PrepareOneCurvePlot()
{
    const int t = m_nTechnique;
    if (t == TECH_CV || t == TECH_SCV || t == TECH_TAFEL) {
        // The user's last segment is put back after the preparation; an exit between the two would
        // lose the choice made in Graph Options.
        const int32_t last = m_nSegmentTo;
        m_nSegmentTo = m_nSegmentFrom;
        PreparePlotData();
        m_nSegmentTo = last;
        return;
    }
    // Unlike the segment range, this change of plot mode is not undone.
    if (t == TECH_SWV && m_nPlotMode >= 4) m_nPlotMode = 2;
    PreparePlotData();
}

// Proposes windows, lets the dialog change them, prepares one curve, fits a polynomial to the
// points outside the windows and then shows or applies it. The accepted settings are stored before
// the checks, so they stay even when the fit is refused.
void CRoDoc::OnBaselineFitting()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    ProposeBaselineWindows();
    SBaselineFitValues v;
    std::copy(m_afBaselineWindow, m_afBaselineWindow + 10, v.m_afWindow);
    v.m_nOrder = m_nBaselineOrders;
    v.m_nAction = m_nBaselineAction;
    v.m_nAlgorithm = m_nBaselineAlgorithm;
    if (CDataProcDialogs::Get().RunBaselineFit(v) != vnk::IDOK) return;
    std::copy(v.m_afWindow, v.m_afWindow + 10, m_afBaselineWindow);
    // Keeps the order within 1 to 9, so 12 becomes 9.
    m_nBaselineOrders = std::clamp(v.m_nOrder, 1, 9);
    m_nBaselineAction = v.m_nAction;
    m_nBaselineAlgorithm = v.m_nAlgorithm;
    ResetResultFlags();
    PrepareOneCurvePlot();
    const int first = m_nDataFirstPoint, last = m_nDataLastPoint;
    if (last - first < 1) {
        if (!m_bAutoRunMode) ShowError(ERR_NO_DATA);
        return;
    }

    // The used windows, each as (low, high), inside the data's extent.
    float xlo = std::min(m_pfDataX[first], m_pfDataX[last - 1]);
    float xhi = std::max(m_pfDataX[first], m_pfDataX[last - 1]);
    // Widened by one interval because the test below is strict. Data from 0 to 1 at 0.001 accept a
    // window ending exactly at 1, but not one ending at 1.001.
    xlo -= std::fabs(m_fSampleInterval);
    xhi += std::fabs(m_fSampleInterval);
    std::vector<std::pair<float, float>> windows;
    for (int k = 0; k < 5; ++k) {
        const float a = m_afBaselineWindow[2 * k], b = m_afBaselineWindow[2 * k + 1];
        // Only a pair of zeros means unused; 0 and 0.5 is a real window.
        if (a == 0 && b == 0) continue;
        const float lo = std::min(a, b), hi = std::max(a, b);
        if (!(xlo < lo && hi < xhi)) {
            // Sweeps are fitted in one segment: say which, and where to choose another.
            const int t = m_nTechnique;
            std::string text = "Parameters beyond the limit.";
            if (t == TECH_CV || t == TECH_SCV || t == TECH_TAFEL) {
                text += "\n\nThe windows must lie inside the data fitted, " +
                        SegmentPotentials(m_nSegmentFrom, m_pfDataX, first, last) +
                        ": the first displayed segment, set under \"Segments:\" in Graphics > "
                        "Graph Options...";
            }
            vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
            return;
        }
        windows.emplace_back(lo, hi);
    }

    CDataProc dp(m_nArrayLength);
    if (!dp.IsValid()) return;
    int fit = 0;
    for (int i = first; i < last; ++i) {
        const int j = i - first;
        // The scratch arrays start at 0 while the document's start at first. X and Y take every
        // shown point, Re and Im only those outside the windows. A point exactly on a window's
        // edge counts as outside and is fitted.
        dp.m_pfX[j] = m_pfX[i];
        dp.m_pfY[j] = m_pfY[i];
        bool inside = false;
        for (const auto& w : windows)
            if (w.first < m_pfX[i] && m_pfX[i] < w.second) inside = true;
        if (!inside) {
            dp.m_pfRe[fit] = m_pfX[i];
            dp.m_pfIm[fit] = m_pfY[i];
            ++fit;
        }
    }
    // A polynomial of order n has n + 1 coefficients, so order 3 needs at least four points.
    if (fit < m_nBaselineOrders + 1) {
        vnk::Prompt::BeepAndShow("Not enough data points for baseline fitting.",
                                 vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
        return;
    }
    const int shown = last - first;
    dp.m_nPoints = shown;
    dp.m_nFitPoints = fit;
    dp.m_nOrder = m_nBaselineOrders;
    const DataProcStatus st = m_nBaselineAlgorithm == 0
                                  ? dp.FitOrthogonalBaseline(fit, m_nBaselineOrders)
                                  : dp.FitLeastSquaresBaseline();
    // A degenerate fit is accepted and its baseline used; any other failure leaves the data alone.
    if (st != DP_OK && st != DP_DEGENERATE) {
        vnk::Prompt::BeepAndShow("Not enough data points for baseline fitting.",
                                 vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
        return;
    }
    const float* B = dp.m_pfBase;

    // The dialog's two view choices go before the stored action. Without them, action 0 draws the
    // baseline, 1 subtracts it and any other value puts it in place of the data.
    if (v.m_bViewBaseline || (!v.m_bViewDifference && m_nBaselineAction == 0)) {
        // The baseline is appended as a second curve and needs as many places again; without room
        // the data are shown alone. With first 0 and last 1000 it fills 1000 to 1999, and the last
        // point becomes 2000.
        if (last + shown <= m_nArrayLength) {
            for (int i = first; i < last; ++i) m_pfDataY[i] = m_pfY[i];
            for (int j = 0; j < shown; ++j) {
                m_pfDataY[last + j] = B[j];
                m_pfDataX[last + j] = m_pfX[first + j];
            }
            m_nDataLastPoint = last + shown;
            m_nBaselineCurveStart = last;
        }
    } else if (v.m_bViewDifference) {
        // Changes only the plotted copy, so the working data can be prepared again as they were.
        for (int i = first; i < last; ++i) m_pfDataY[i] -= B[i - first];
    } else if (m_nBaselineAction == 1) {
        for (int i = first; i < last; ++i) {
            m_pfDataY[i] -= B[i - first];
            // The action also changes the working data, so a second run of the command fits what
            // the first one left.
            m_pfY[i] -= B[i - first];
        }
    } else {
        for (int i = first; i < last; ++i) m_pfDataY[i] = m_pfY[i] = B[i - first];
    }
    CFrameServices::Get().UpdateAllViews(*this);
}

// Corrects nothing itself: it prepares one curve and switches the drawn-baseline mode on. The
// empty check comes before the switch, so the mode never starts without data.
void CRoDoc::OnLinearBaselineCorrection()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SOverrideValues v;
    v.m_bOverride = m_bOverrideBaselineCorr;
    if (CDataProcDialogs::Get().RunBaselineCorrection(v) != vnk::IDOK) return;
    m_bOverrideBaselineCorr = v.m_bOverride;
    ResetResultFlags();
    PrepareOneCurvePlot();
    if (m_nDataLastPoint - m_nDataFirstPoint < 1) {
        ShowError(ERR_NO_DATA);
        return;
    }
    // Zooming is switched off so that the two mouse modes are not on together.
    m_bZoomMode = 0;
    m_bBaselineCorrMode = 1;
    CFrameServices::Get().UpdateAllViews(*this);
}
