// CV Simulate and CV Fitting of the probe approach and probe scan curves: the theoretical
// approach of a disk tip over an insulator or a conductor as the present data, and the fit of
// that theory to the present approach by shifting its distances. Both ask for the tip and
// substrate first and run to their end inside the command.
#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "document/ShellGlobals.h"
#include "document/SimDialogs.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"
#include "sim/ApproachTheory.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

void ClearRunRequests();

using namespace vnk::sim;

namespace {

constexpr int kErrNoData = 37;
constexpr int kErrFitFitted = 38;
constexpr int kErrFitNotZ = 39;
constexpr const char* kEqualDistances =
    "The first two distances are equal: the approach curve cannot be fitted.";
constexpr const char* kZeroReference = "The approach current is 0: the curve cannot be scaled.";
constexpr const char* kNoMinimum =
    "The fit found no distance at which the theory follows the approach curve; the curve is "
    "left as it was.";
constexpr const char* kNoRoom =
    "The data are too long to fit: the fitted curve needs as many points again.";

} // namespace

// The dialog works on a copy, and the five values are written back only when it returns 1, so a
// cancel changes nothing and stops both callers.
bool CRoDoc::AskApproachParams()
{
    ApproachParams p;
    p.bDimensionless = m_bSimDimensionless;
    p.fTipRadius = m_fTipRadius;
    p.fRG = m_fTipRG;
    p.fI0 = m_fApproachI0;
    p.nSubstrate = m_nApproachSubstrate;
    if (CSimDialogs::Get().RunApproachParams(p) != 1) return false;
    m_bSimDimensionless = p.bDimensionless;
    m_fTipRadius = p.fTipRadius;
    m_fTipRG = p.fRG;
    m_fApproachI0 = p.fI0;
    m_nApproachSubstrate = p.nSubstrate;
    return true;
}

void CRoDoc::SimulateApproach()
{
    if (!AskApproachParams()) return;
    // The loop below writes a fixed 1000 points, so shorter arrays are refused. The check follows
    // the dialog, so the parameters just accepted are kept even then.
    if (m_nArrayLength < 1000) return;
    std::vector<float> L, I;
    SimulateApproachCurve(m_nApproachSubstrate, m_fTipRG, L, I);
    for (int i = 0; i < 1000; ++i) {
        // The theory gives distance in tip radii and current in units of I0. With radius 10 and I0
        // 2, the point L 0.5, I 0.8 is stored as 5 and 1.6; in dimensionless mode it stays as it
        // is.
        m_pfX[i] = m_bSimDimensionless ? L[i] : L[i] * m_fTipRadius;
        m_pfY[i] = m_bSimDimensionless ? I[i] : I[i] * m_fApproachI0;
    }
    m_nPoints = 1000;
    // FitApproach accepts TECH_PSC data only with this direction, so a simulated curve can be
    // fitted afterwards.
    m_nScanDirection = 2;
    ClearRunRequests();
    m_bSimPending = m_bRunning = 0;
    g_bRunning = 0;
    const std::time_t now = std::time(nullptr);
    // localtime may return null, in which case the earlier time stamp stays. tm counts years from
    // 1900 and months from 0.
    if (const std::tm* t = std::localtime(&now)) {
        const int32_t stamp[6] = {t->tm_year + 1900, t->tm_mon + 1, t->tm_mday,
                                  t->tm_hour,        t->tm_min,     t->tm_sec};
        std::memcpy(m_anDateTime, stamp, sizeof stamp);
    }
    m_fSampleInterval = m_pfX[2] - m_pfX[1];
    FinishComputedCurve(false);
    UpdateAllViews();
}

// Turns the distances into L, lets FitApproachCurve match the theory to them, then writes the data
// to indexes 0 to n-1 and the theory to n to 2n-1. m_nPoints stays n, so the second half lies
// beyond the counted points.
void CRoDoc::FitApproach()
{
    const int n = m_nPoints;
    if (n < 10) return ShowError(kErrNoData);
    if (m_anDataInfo[5]) return ShowError(kErrFitFitted);
    if (m_nTechnique == TECH_PSC && m_nScanDirection != 2) return ShowError(kErrFitNotZ);
    // Both halves must fit: arrays of 65536 take at most 32768 points.
    if (2 * n > m_nArrayLength) {
        vnk::Prompt::MessageBox(kNoRoom);
        return;
    }
    if (!AskApproachParams()) return;
    const bool measured = m_anDataInfo[4] == 0;
    const float a = m_fTipRadius;
    // The order of the distances is read from the first pair, so an equal pair gives no direction
    // to go by.
    if (measured && m_pfX[0] == m_pfX[1]) {
        vnk::Prompt::MessageBox(kEqualDistances);
        return;
    }
    // L has to grow from 0, so measured data must start at their largest X. With radius 10, X of
    // 0, 1, 2 is turned round to 2, 1, 0 and gives L 0, 0.1, 0.2.
    const bool reversed = measured && m_pfX[0] < m_pfX[1];
    if (reversed) {
        std::reverse(m_pfX, m_pfX + n);
        std::reverse(m_pfY, m_pfY + n);
    }
    std::vector<float> L(n), reference(n), theory;
    for (int i = 0; i < n; ++i) {
        if (measured) {
            L[i] = (m_pfX[0] - m_pfX[i]) / a;
            reference[i] = std::fabs(m_pfY[i]);
        } else {
            // For computed data the size of the last current decides the units: below 0.001 the
            // distances are divided by the radius, otherwise they are taken as dimensionless
            // already.
            L[i] = m_pfY[n - 1] < 0.001f ? m_pfX[i] / a : m_pfX[i];
            reference[i] = m_pfY[i];
        }
    }
    if (!measured) {
        // Copied first because the loop changes L[0] itself; subtracting L[0] directly would take
        // 0 from all later points.
        const float first = L[0];
        for (float& l : L) l -= first;
    }
    const ApproachFit fit =
        FitApproachCurve(m_nApproachSubstrate, m_fTipRG, measured, L, reference, theory);
    if (fit.refused || !fit.found) {
        // The data stay as they were.
        if (reversed) {
            std::reverse(m_pfX, m_pfX + n);
            std::reverse(m_pfY, m_pfY + n);
        }
        vnk::Prompt::MessageBox(fit.refused ? kZeroReference : kNoMinimum);
        return;
    }
    // Undoes the normalisation made below. With yref 2e-9 and iref 4, a current of 1e-9 becomes 2
    // on the theory's scale, and times 5e-10 it is 1e-9 again. In dimensionless mode the factor is
    // 1 and the 2 is stored.
    const float toData = m_bSimDimensionless ? 1.0f : fit.yref / fit.iref;
    const float length = m_bSimDimensionless ? 1.0f : a;
    for (int i = 0; i < n; ++i) {
        m_pfX[i] = m_pfX[n + i] = L[i] * length;
        m_pfY[i] = reference[i] / fit.yref * fit.iref * toData;
        m_pfY[n + i] = theory[i] * toData;
    }
    ClearRunRequests();
    m_bSimPending = m_bRunning = 0;
    g_bRunning = 0;
    m_fSampleInterval = m_pfX[2] - m_pfX[1];
    FinishComputedCurve(true);
    // The fitted theory follows the measured curve in the plotted arrays.
    for (int i = 0; i < n && n + i < m_nArrayLength; ++i) {
        m_pfDataX[n + i] = m_pfX[n + i];
        m_pfDataY[n + i] = m_pfY[n + i];
    }
    UpdateAllViews();
}
