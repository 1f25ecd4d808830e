// The DataProc commands that transform the working Y values curve by curve: smoothing,
// derivatives, integration, semi-derivative and semi-integral, and interpolation. Each
// shows its dialog, runs a CDataProc over every curve of the data's layout, puts the result
// into the present data and, with "Override Present Data", into the working data too.
#include "document/CRoDoc.h"
#include "document/DataProcServices.h"
#include "document/DialogExchange.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "document/TechniqueId.h"
#include "platform/IsOneOf.h"
#include "platform/Prompt.h"
#include "platform/ZeroedFloats.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "view/CDataProc.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

using vnk::IsOneOf;

// History flags by index of m_abProcessed.
enum : int {
    // The five derivative orders take the indexes 1 to 5, so HIST_DERIV1 + order - 1 finds the
    // flag and the integral follows at 6. These numbers index stored flags and cannot be reordered
    // freely.
    HIST_SMOOTH = 0,
    HIST_DERIV1 = 1,
    HIST_INTEGRAL = 6,
    HIST_SEMIINTEG = 7,
    HIST_SEMIDERIV = 8,
    HIST_INTERP = 9,
};

// One range of the y work array with the interval it is processed with.
struct SCurve {
    // The range is half open: last is one past the final point. The wide type keeps products such
    // as k * n from overflowing 32 bits.
    long long first, last;
    float interval;
};

// Derivative and Integration differ only for TECH_SSF, and Semi stands apart only for TECH_CA and
// TECH_CC.
enum class ECurves { Derivative, Integration, Semi };

// The y array holds several curves end to end. Each gets its own range so that a derivative or
// integral does not run across the join between two of them. The ranges are not checked against
// the array length here; TransformCurves clamps them.
std::vector<SCurve> CurveLayout(const CRoDoc& d, ECurves kind, float interval)
{
    const long long n = d.m_nPoints;
    const int t = d.m_nTechnique;
    const bool second = d.m_bSecondChannel != 0;
    std::vector<SCurve> curves;
    auto blocks = [&](int count) {
        // With n = 1000 and a count of 3 the ranges are 0 to 1000, 1000 to 2000 and 2000 to 3000,
        // all with the same interval.
        for (int k = 0; k < count; ++k) curves.push_back({k * n, (k + 1) * n, interval});
    };
    if (t == TECH_SSF) {
        long long start = 0;
        for (int i = 0; i < 12; ++i) {
            const long long end = d.m_anSegmentEnd[i];
            // Segments of three points or fewer get no range, so their values pass through
            // unchanged: 100 to 103 is skipped, 100 to 104 is taken.
            if (end - start > 3) {
                // Sweeps take the sweep interval, steps the step sampling interval.
                const float dt = kind == ECurves::Integration && (i % 2) ? d.m_fRunTime : interval;
                curves.push_back({start, end, dt});
                if (kind == ECurves::Integration && second)
                    curves.push_back({start + n, end + n, dt});
            }
            // Moves on for a skipped segment too, since the stored ends are positions in the whole
            // array and not lengths.
            start = end;
        }
    } else if (IsOneOf(t, {TECH_SWV, TECH_ACV, TECH_SHACV})) {
        blocks(second ? 6 : 3);
    } else if (t == TECH_IMPT || t == TECH_IMPE) {
        blocks(2);
    } else if (kind == ECurves::Semi && (t == TECH_CA || t == TECH_CC)) {
        // One block even with a second channel; the general case below would give two.
        blocks(1);
    } else {
        blocks(second ? 2 : 1);
    }
    return curves;
}

} // namespace

// For sweeps the sample interval is a potential step, and dividing it by the scan rate gives the
// time per point: 0.001 V at 0.1 V/s is 0.01 s. Other techniques use the sample interval as it is.
float CRoDoc::DataProcInterval() const
{
    if (m_nTechnique == TECH_CV || m_nTechnique == TECH_LSV) {
        // A scan rate of 0 gives no usable interval: the steps then leave the data alone.
        if (m_fScanRate == 0.0f) return 0.0f;
        return float(double(m_fSampleInterval) / double(m_fScanRate));
    }
    return m_fSampleInterval;
}

// Closes a data step: flags and titles first, then the check that there is something to show. A
// negative nHistory means the caller keeps the flags itself, and bNewPoints means that the number
// of points has changed. False tells the caller not to redraw, the error having been shown.
bool CRoDoc::EndDataProc(bool bOverride, const char* title, int nHistory, bool bNewPoints)
{
    ResetResultFlags();
    if (bOverride) {
        // Interpolation writes only the present data, so its override depends on this call. The
        // other steps have already written the working values in place.
        if (bNewPoints) CopyDataToSetup();
        if (title) {
            m_strDataTitle = title;
            m_bTitleChanged = 1;
            m_bDataSaved = 0;
        }
        if (nHistory >= 0) {
            m_abProcessed[nHistory] = 1;
            if (!bNewPoints) m_abDataProcessed[nHistory] = 1;
        }
        PreparePlotData();
    } else if (nHistory >= 0 && !bNewPoints && !m_abDataProcessed[nHistory]) {
        // Shown only: the present data are the transformed curve until the next replot, and
        // are drawn and listed under its titles.
        m_abDataProcessed[nHistory] = 1;
        // Reached only if the flag was still down, so the index names a flag raised just for show.
        // One that was already up is not recorded here.
        m_nShownHistory = nHistory;
    }
    if (m_nDataLastPoint - m_nDataFirstPoint < 1) {
        ShowError(ERR_NO_DATA);
        return false;
    }
    return true;
}

// For steps that keep the number of points, hence the fixed false for bNewPoints.
void CRoDoc::FinishDataProc(bool bOverride, const char* title, int nHistory)
{
    if (EndDataProc(bOverride, title, nHistory, false)) CFrameServices::Get().UpdateAllViews(*this);
}

namespace {

// The frame's work: the working Y values through the step curve by curve, the
// result into the present data and, with override, into the working data.
template <class Step>
void TransformCurves(CRoDoc& d, const std::vector<SCurve>& curves, bool bOverride, CDataProc& dp,
                     Step step)
{
    const int length = std::min(dp.Length(), d.m_nArrayLength);
    const size_t all = size_t(std::max(length, 0));
    // The steps work on a copy, so the working data change only with override. The whole length is
    // copied, not just the curves, so that values outside every range come back unchanged.
    vnk::CopyFloatsKeepingZeroPages(dp.m_pfY, d.m_pfY, all);
    for (const SCurve& c : curves) {
        // Both ends are held inside the array, and the end never falls before the start. With a
        // length of 5000, a curve from 4000 to 6000 becomes 4000 to 5000, and one from 6000 to
        // 8000 becomes empty.
        const long long a = std::clamp<long long>(c.first, 0, length);
        const long long b = std::clamp<long long>(c.last, a, length);
        // Set anew for each curve, because the curves of one TECH_SSF integration can have
        // different intervals.
        dp.m_fInterval = c.interval;
        step(dp, int(a), int(b));
    }
    vnk::CopyFloatsKeepingZeroPages(d.m_pfDataY, dp.m_pfY, all);
    if (bOverride) vnk::CopyFloatsKeepingZeroPages(d.m_pfY, dp.m_pfY, all);
}

} // namespace

void CRoDoc::OnSmooth()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SSmoothValues v;
    // The two lists are matched by position: a field added to one needs its partner at the same
    // place in the other.
    auto values = Exchange(
        std::tie(m_nSmoothMethod, m_nSmoothPoints, m_fSmoothCutoff, g_bSmoothAfterRun,
                 m_bOverrideSmooth),
        std::tie(v.m_nMethod, v.m_nPoints, v.m_fCutoff, v.m_bSmoothAfterRun, v.m_bOverride));
    if (CDataProcDialogs::Get().RunSmooth(v) != vnk::IDOK) return;
    // The choices are stored before the test for data, so they are kept even when there is nothing
    // to smooth.
    values.Store();
    if (m_nPoints < 1) return;
    SmoothData(); // sets the history flag of the working set itself
    FinishDataProc(m_bOverrideSmooth != 0, "Smooth Unsaved", -1);
}

void CRoDoc::OnDerivatives()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SDerivativeValues v;
    v.m_nOrder = m_nDerivOrder;
    v.m_nPoints = m_nDerivPointsIndex;
    v.m_bOverride = m_bOverrideDerivative;
    if (CDataProcDialogs::Get().RunDerivative(v) != vnk::IDOK) return;
    // The order also selects the history flag, so it must stay within 1 to 5; a 6 would mark the
    // integral.
    m_nDerivOrder = std::clamp(v.m_nOrder, 1, 5);
    // Uses the order just clamped and therefore has to come after it.
    m_nDerivPointsIndex = DerivativeWindowFor(m_nDerivOrder, v.m_nPoints);
    m_bOverrideDerivative = v.m_bOverride;

    CDataProc dp(m_nArrayLength);
    // Without a work array the data stay untouched, but the dialog's choices have already been
    // stored.
    if (!dp.IsValid()) return;
    dp.m_nTechnique = m_nTechnique;
    dp.m_nDerivOrder = m_nDerivOrder;
    dp.m_nDerivPoints = m_nDerivPointsIndex;
    TransformCurves(*this, CurveLayout(*this, ECurves::Derivative, DataProcInterval()),
                    m_bOverrideDerivative != 0, dp,
                    [](CDataProc& p, int a, int b) { p.Derivative(a, b); });
    FinishDataProc(m_bOverrideDerivative != 0, "Derivative Unsaved",
                   HIST_DERIV1 + m_nDerivOrder - 1);
}

void CRoDoc::OnIntegration()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SOverrideValues v;
    v.m_bOverride = m_bOverrideIntegration;
    if (CDataProcDialogs::Get().RunIntegration(v) != vnk::IDOK) return;
    m_bOverrideIntegration = v.m_bOverride;

    CDataProc dp(m_nArrayLength);
    if (!dp.IsValid()) return;
    dp.m_nTechnique = m_nTechnique;
    // This kind makes the layout use the run time as interval for the TECH_SSF steps and take in
    // that technique's second channel.
    TransformCurves(*this, CurveLayout(*this, ECurves::Integration, DataProcInterval()),
                    m_bOverrideIntegration != 0, dp,
                    [](CDataProc& p, int a, int b) { p.Integrate(a, b); });
    FinishDataProc(m_bOverrideIntegration != 0, "Integration Unsaved", HIST_INTEGRAL);
}

void CRoDoc::OnSemiintegAndSemideriv()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SSemiValues v;
    auto values =
        Exchange(std::tie(m_nSemiOrder, m_bOverrideSemiInteg), std::tie(v.m_nMode, v.m_bOverride));
    if (CDataProcDialogs::Get().RunSemi(v) != vnk::IDOK) return;
    values.Store();

    CDataProc dp(m_nArrayLength);
    if (!dp.IsValid()) return;
    dp.m_nTechnique = m_nTechnique;
    // A mode of 1 means the semi-integral and any other value the semi-derivative. One engine call
    // does both, so this must be set before the curves are run, and the history flag below repeats
    // the same test.
    dp.m_bSemiIntegral = m_nSemiOrder == 1;
    TransformCurves(*this, CurveLayout(*this, ECurves::Semi, DataProcInterval()),
                    m_bOverrideSemiInteg != 0, dp,
                    [](CDataProc& p, int a, int b) { p.SemiDerivative(a, b); });
    FinishDataProc(m_bOverrideSemiInteg != 0, "Convolution Unsaved",
                   m_nSemiOrder == 1 ? HIST_SEMIINTEG : HIST_SEMIDERIV);
}

// Does not go through TransformCurves, because each curve grows from N to N * D points and the
// later ones must move to new places in the array.
void CRoDoc::OnInterpolation()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SInterpolationValues v;
    auto values = Exchange(std::tie(m_nInterpolationDensity, m_bOverrideInterpolation),
                           std::tie(v.m_nFactor, v.m_bOverride));
    if (CDataProcDialogs::Get().RunInterpolation(v) != vnk::IDOK) return;
    values.Store();

    const int t = m_nTechnique;
    const long long D = std::clamp(m_nInterpolationDensity, 2, 64);
    const long long N = m_nPoints;
    const long long M = N * D;
    const int curves = IsOneOf(t, {TECH_SWV, TECH_ACV, TECH_SHACV})           ? 3
                       : IsOneOf(t, {TECH_IMPT, TECH_IMPE, TECH_CA, TECH_CC}) ? 2
                                                                              : 1;
    // The spacing below needs two points, and all the enlarged curves must fit in the arrays
    // together: 1000 points at density 8 make 8000 per curve, so three curves need 24000.
    if (N < 2 || curves * M > m_nArrayLength) {
        ShowError(ERR_INTERPOLATION_POINTS);
        return;
    }

    // Every curve first into scratch: a curve the engine cannot take leaves all as it was.
    CDataProc dp(m_nArrayLength);
    if (!dp.IsValid()) return;
    std::vector<float> y(size_t(curves * M));
    for (int k = 0; k < curves; ++k) {
        // Each curve is moved to the start of the work array, where the engine expands it over the
        // first M places.
        std::copy(m_pfY + k * N, m_pfY + (k + 1) * N, dp.m_pfY);
        if (dp.Interpolate(0, int(N), int(D)) != DP_OK) {
            ShowError(ERR_INTERPOLATION_POINTS);
            return;
        }
        std::copy(dp.m_pfY, dp.m_pfY + M, y.begin() + k * M);
    }

    // The first write to the document's data; every way out on an error lies above it.
    m_nDataPoints = int32_t(M);
    std::copy(y.begin(), y.end(), m_pfDataY);
    const float h = m_pfX[1] - m_pfX[0];
    m_fDataSampleInterval = float(double(m_fSampleInterval) / double(D));
    if (IsOneOf(t, {TECH_CV, TECH_SCV, TECH_TAFEL})) {
        // The triangular ramp again, at the finer step, turned at the vertex potentials.
        const double s = std::fabs(double(h) / double(D));
        // Starts one fine step early because the loop steps before it stores. From 0 with h =
        // 0.001 and D = 4, x begins at -0.00025 and a rising sweep stores 0 first.
        double x = double(m_pfX[0]) - double(h) / double(D);
        int p = m_fInitPN == 1.0f ? 1 : 0;
        for (long long i = 0; i < M; ++i) {
            if (p == 1) {
                x += s;
                if (x > m_fHighE) {
                    // An overshoot is folded back by the same amount and the direction flips: with
                    // a limit of 0.5, 0.5002 becomes 0.4998. The lower limit mirrors this.
                    x = 2.0 * m_fHighE - x;
                    p = 1 - p;
                }
            } else {
                x -= s;
                if (x < m_fLowE) {
                    x = 2.0 * m_fLowE - x;
                    p = 1 - p;
                }
            }
            m_pfDataX[i] = float(x);
        }
    } else {
        // Each measured point starts D fine ones: with D = 4, i = 6 gives the second x plus half a
        // step. The points after the last measured one continue at the same spacing.
        for (long long i = 0; i < M; ++i)
            m_pfDataX[i] = float(double(m_pfX[i / D]) + double(i % D) * double(h) / double(D));
        const int copies = IsOneOf(t, {TECH_SWV, TECH_ACV, TECH_SHACV}) ? 3
                           : (t == TECH_IMPT || t == TECH_IMPE)         ? 2
                                                                        : 1;
        // The further curves share the first one's x values, repeated every M places to match the
        // y blocks.
        for (int k = 1; k < copies; ++k) std::copy(m_pfDataX, m_pfDataX + M, m_pfDataX + k * M);
    }
    m_nDataFirstPoint = 0;
    // TECH_SWV shows all three of its curves as one range; the others show the first M points.
    m_nDataLastPoint = int32_t(t == TECH_SWV ? 3 * M : M);

    if (EndDataProc(m_bOverrideInterpolation != 0, "Interpolation Unsaved", HIST_INTERP, true))
        CFrameServices::Get().UpdateAllViews(*this);
}
