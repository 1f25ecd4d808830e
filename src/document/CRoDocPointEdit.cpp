// Data Point Removing (points cut from the beginning and the end of every curve) and Data
// Point Modifying (one curve shown alone, the view in point-modify mode).
#include "document/CRoDoc.h"
#include "document/DataProcServices.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "platform/IsOneOf.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"
#include "technique/TechniqueTraits.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

using vnk::IsOneOf;

// The end of the displayed range of square wave voltammetry by its plot mode.
int32_t SwvEnd(int32_t mode, int32_t n)
{
    // With n = 100, mode 4 ends at 200, modes 5 and 6 at 300, and other modes at 100, since the
    // curves lie one after another.
    if (mode == 4) return 2 * n;
    if (mode == 5 || mode == 6) return 3 * n;
    return n;
}

} // namespace

void CRoDoc::OnDataPointRemoving()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    SPointRemovingValues v;
    v.m_nTechnique = m_nTechnique;
    v.m_bOverride = m_bOverridePointRemove;
    if (CDataProcDialogs::Get().RunPointRemoving(v) != vnk::IDOK) return;
    const int32_t N = m_nPoints;
    m_nDataPoints = N;
    m_bOverridePointRemove = v.m_bOverride;
    // Cyclic voltammetry is cut only at its end, so the begin count the dialog returned is
    // dropped. Negative counts become 0.
    const int32_t b = std::max(0, m_nTechnique == TECH_CV ? 0 : v.m_nBegin);
    const int32_t e = std::max(0, v.m_nEnd);
    if (b == 0 && e == 0) return;
    // The sum is taken in 64 bits so that two large counts cannot overflow. With N = 101 the limit
    // is 50: 20 and 30 are refused, 20 and 29 go through.
    if (int64_t(b) + e >= N / 2) {
        ShowError(ERR_REMOVE_HALF);
        return;
    }
    const bool over = m_bOverridePointRemove != 0;
    // The override flag picks the stored arrays with their counts, or just the displayed ones. The
    // counts are references, so shift updates the document's own fields.
    float* X = over ? m_pfX : m_pfDataX;
    float* Y = over ? m_pfY : m_pfDataY;
    int32_t& count = over ? m_nPoints : m_nDataPoints;
    int32_t& end = over ? m_nLastPoint : m_nDataLastPoint;
    const int curves = DataCurves(m_nTechnique);
    const int32_t mode = over ? m_nPlotMode : m_nDataPlotMode;
    // Packs every curve from firstCurve on from n points down to n2, in place. The ascending order
    // matters: a target never lies past its source, so no point is overwritten before it has been
    // read. With n = 100, n2 = 90 and from = 10, the first point of curve 1 moves from 110 to 90.
    // The two lengths are passed by value because count changes at the end.
    auto shift = [&](int32_t n, int32_t n2, int32_t from, int firstCurve) {
        for (int k = firstCurve; k < curves; ++k)
            for (int32_t i = 0; i < n2; ++i) {
                const int64_t dst = int64_t(k) * n2 + i, src = int64_t(k) * n + from + i;
                X[dst] = X[src];
                Y[dst] = Y[src];
            }
        end = m_nTechnique == TECH_SWV ? SwvEnd(mode, n2) : n2;
        count = n2;
    };
    if (b > 0) shift(count, count - b, b, 0);
    // This uses the count already shortened by the cut at the beginning. Curve 0 keeps its place,
    // as dropping its tail moves none of its points; only the later curves close up.
    if (e > 0) shift(count, count - e, 0, 1);

    // Without the override the stored points are untouched, so the title and the saved flag stay
    // as they are.
    if (!over) {
        ResetResultFlags();
        CFrameServices::Get().UpdateAllViews(*this);
        return;
    }
    m_abProcessed[11] = 1;
    m_strDataTitle = "Data Removing Unsaved";
    m_bTitleChanged = 1;
    m_bDataSaved = 0;
    ResetResultFlags();
    PreparePlotData();
    if (m_nDataLastPoint - m_nDataFirstPoint < 1) {
        ShowError(ERR_NO_DATA);
        return;
    }
    CFrameServices::Get().UpdateAllViews(*this);
}

void CRoDoc::OnDataPointModifying()
{
    if (m_bRunning || g_bSpecialViewMode) return;
    // The displayed range from before the change is compared at the end to decide whether the
    // views need an update.
    const int32_t before[2] = {m_nDataFirstPoint, m_nDataLastPoint};
    SPointModifyValues v;
    v.m_nTechnique = m_nTechnique;
    v.m_nSelection = m_nModifySelection;
    v.m_bOverride = m_bOverridePointModify;
    if (CDataProcDialogs::Get().RunPointModify(v) != vnk::IDOK) return;
    m_nModifySelection = v.m_nSelection;
    m_bOverridePointModify = v.m_bOverride;
    const int t = m_nTechnique;
    // For these techniques the selection is a segment number counted from 1. The inner maximum
    // keeps the upper bound of the clamp from falling below its lower bound when the segment count
    // is 0.
    if (IsOneOf(t, {TECH_CV, TECH_SCV, TECH_TAFEL})) {
        const int32_t segments = int32_t(m_fSegments);
        m_nModifySelection = std::clamp(m_nModifySelection, 1, std::max(1, segments));
    }
    const int32_t sel = m_nModifySelection;
    const int32_t N = std::min(m_nPoints, m_nArrayLength);

    m_nDataTechnique = t;
    m_nDataPlotMode = 0;
    m_nDataSegmentFrom = m_nDataSegmentTo = sel;
    m_nDataFirstPoint = 0;
    m_nDataLastPoint = N;
    m_nDataPoints = N;
    auto copy = [&](int64_t count) {
        // Techniques with several curves ask for 2N or 3N values, and this bound keeps the copy
        // inside the arrays: N = 40 with a length of 100 copies 100 values, not 120.
        count = std::min<int64_t>(count, m_nArrayLength);
        std::copy(m_pfX, m_pfX + count, m_pfDataX);
        std::copy(m_pfY, m_pfY + count, m_pfDataY);
    };
    copy(N);
    if (IsOneOf(t, {TECH_CV, TECH_LSV, TECH_SCV, TECH_TAFEL})) {
        // SetSegmentRange works on the setup's range, so its result is carried over to the data
        // range that is displayed.
        SetSegmentRange(sel, sel);
        m_nDataFirstPoint = m_nFirstPoint;
        m_nDataLastPoint = m_nLastPoint;
        if (t == TECH_TAFEL) m_nDataPlotMode = 1;
    } else if (IsOneOf(t, {TECH_SWV, TECH_ACV, TECH_SHACV})) {
        copy(3LL * N);
        // Selection 1 with N = 100 shows points 100 to 200. Other values keep the range 0 to N set
        // above, which is the first curve.
        if (sel == 1 || sel == 2) {
            m_nDataFirstPoint = sel * N;
            m_nDataLastPoint = (sel + 1) * N;
        }
    } else if (t == TECH_BE) {
        copy(2LL * N);
        if (sel == 1) {
            m_nDataFirstPoint = N;
            m_nDataLastPoint = 2 * N;
        }
        m_nDataPlotMode = sel;
    } else if (t == TECH_IMP && 2LL * N <= m_nArrayLength) {
        if (sel == 0) {
            for (int32_t i = 0; i < N; ++i) {
                m_pfDataX[i] = float(std::log10(double(m_pfX[i])));
                // A value of zero or less has no logarithm and is drawn at -3 instead.
                m_pfDataY[i] = m_pfY[i] <= 0 ? -3.0f : float(std::log10(double(m_pfY[i])));
            }
            m_nDataPlotMode = 50;
        } else {
            for (int32_t i = N; i < 2 * N; ++i) {
                m_pfDataX[i] = float(std::log10(double(m_pfX[i])));
                // The second half is negated before the logarithm is taken, so a stored -100 is
                // shown as 2. StoreModifiedPoint puts the sign back.
                m_pfDataY[i] = -m_pfY[i] <= 0 ? -3.0f : float(std::log10(double(-m_pfY[i])));
            }
            m_nDataFirstPoint = N;
            m_nDataLastPoint = 2 * N;
            m_nDataPlotMode = 51;
        }
    } else if ((t == TECH_IMPT || t == TECH_IMPE) && 2LL * N <= m_nArrayLength) {
        if (sel == 0) {
            // The first N points were already copied as they are, so only the plot mode changes.
            m_nDataPlotMode = 50;
        } else {
            std::copy(m_pfY + N, m_pfY + 2 * N, m_pfDataY + N);
            m_nDataFirstPoint = N;
            m_nDataLastPoint = 2 * N;
            m_nDataPlotMode = 51;
        }
    }

    m_bBaselineCorrMode = 0;
    m_bManualResultsMode = 0;
    m_bManualResults = 0;
    m_bZoomMode = 0;
    m_bXYPlotShown = 0;
    m_bCalibrationPlotShown = m_bStdAdditionPlotShown = 0;
    m_nPlotLayout = 0;
    m_bPlotEnabled = 1;
    m_bPointModifyMode = 1;
    const bool moved = before[0] != m_nDataFirstPoint || before[1] != m_nDataLastPoint;
    // When the range has not moved, the zoom and the views are left alone. Impedance techniques
    // update regardless.
    if (IsImpedanceTechnique(t) || moved) {
        m_bZoomed = 0;
        CFrameServices::Get().UpdateAllViews(*this);
    }
}

// Writes one displayed value back to the stored array at the same index. The index is not checked
// here, so the caller must keep it within both arrays.
void CRoDoc::StoreModifiedPoint(int32_t i)
{
    const float shown = m_pfDataY[i];
    if (m_nDataTechnique == TECH_IMP) {
        // log |Z'| or log |Z''|; Z'' is stored with its sign.
        const float v = float(std::exp(double(shown) * 2.3025849));
        // The factor 2.3025849 is ln 10, so this undoes the base-10 logarithm: a shown 2 gives
        // 100, stored as -100 when the selection is 1.
        m_pfY[i] = m_nModifySelection == 1 ? -v : v;
    } else {
        m_pfY[i] = shown;
    }
}
