/*
 * Carries the common steps of a pulse or staircase run around a caller's own measuring loop.
 * Before the start, SetSumWords picks the acquisition mode that ReadValue later needs to read a
 * value of the right width, and RunPreStartCellOn takes the cell through its phases. For each
 * point the caller shows the value with ShowPoint or Halves::Show, then lets EndOfPoint decide
 * whether to go on. CapLastPotential tidies the stored data at the end.
 */
#include "run/pulse/PulseShared.h"

#include "control/RunRequests.h"
#include "platform/DrawSurface.h"
#include "platform/NumericCast.h"
#include "run/LiveDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

int CRunEngine::PulseRecordFloats() const
{
    // Either flag widens the record: by one float for techniques 2, 6 and 7, by three for 8. Other
    // techniques give 0.
    const bool e2 = m_bE2On || m_bE2Scan;
    // clang-format off
    switch (m_nTechnique) {
    case 2: case 6: case 7: return e2 ? 3 : 2;
    case 8: return e2 ? 7 : 4;
    default: return 0;
    }
    // clang-format on
}

namespace pulse {

int SetSumWords(CRunEngine& e, double n, bool small, int base)
{
    n = std::max(n, 1.0);
    int mode = base + 3;
    e.m_wAverageExp = 0;
    if (small) {
        e.m_wAverageCount = vnk::TruncUnchecked(n);
    } else {
        mode = base + 4;
        if (n > 65535) {
            mode = base + 5;
            n = std::min(n, 16776960.0);
        }
        const uint32_t c = static_cast<uint32_t>(n);
        e.m_wAverageCount = static_cast<int32_t>(c & 0xFFFF);
        e.m_wAverageExp = static_cast<int32_t>(c >> 16);
    }
    // Rebuilt from the words, so the divisor is the count after truncation and capping, not the
    // one asked for. With base 20 and n = 100000 the mode is 25 and the words are 34464 and 1; n =
    // 300.7 gives mode 24 and a divisor of 300.
    e.m_fSumCount = static_cast<float>(double(e.m_wAverageExp) * 65536 + e.m_wAverageCount);
    return mode;
}

float ReadValue(CRunEngine& e, CRunEngine::DC* dc, int mode)
{
    // The remainder folds the modes based on 20 onto those based on 0, so 24 reads like 4.
    switch (mode % 20) {
    case 3: return e.ReadUInt24(dc);
    case 4: return e.ReadSum32(dc);
    case 5: return e.ReadSum40(dc);
    default: return e.ReadWord(dc);
    }
}

int32_t ScanWord(CRunEngine& e, double potential)
{
    return static_cast<int32_t>(
        e.PotentialToDacWord(static_cast<float>(potential - e.m_fStartBiasE)));
}

bool RunPreStartCellOn(CRunEngine& e, CRunEngine::DC* dc)
{
    for (int k = 0; k < e.m_nDropsBeforeRun; ++k) {
        e.Knock();
        e.Wait(k + 1 < e.m_nDropsBeforeRun ? 600 : 100);
    }
    e.CellOn();
    // The phases run left to right and the first that reports a stop skips the rest, leaving the
    // rotation setting below untouched.
    if (e.RunPreconditioning(dc) || e.RunDeposition(dc) || e.RunQuietTime(dc) || !e.m_bLinkOk)
        return false;
    if (e.m_bRdeDuringRun) e.RdeOn();
    else e.RdeOff();
    return true;
}

void Status(CRunEngine& e, CRunEngine::DC* dc, float x, float y)
{
    std::snprintf(e.m_szStatus, sizeof e.m_szStatus, "E = %+.3fV  i = %+.3eA ", double(x),
                  double(y));
    e.StatusLine(dc, e.m_nStatusY, e.m_szStatus);
}

void Status(CRunEngine& e, CRunEngine::DC* dc, float x, float y1, float y2)
{
    std::snprintf(e.m_szStatus, sizeof e.m_szStatus, "E = %+.3fV  i1 = %+.3eA  i2 = %+.3eA  ",
                  double(x), double(y1), double(y2));
    e.StatusLine(dc, e.m_nStatusY, e.m_szStatus);
}

void ShowPoint(CRunEngine& e, CRunEngine::DC* dc, float x, float y)
{
    // The range is checked before plotting, so any change of scale already applies to this point.
    e.CheckYRange(dc, y);
    Status(e, dc, x, y);
    e.PlotLivePoint(dc, x, y);
}

int StepCount(float from, float to, float increment)
{
    // Counted in whole microvolts, as the potentials were entered: the quotient of the floats
    // themselves falls a little short of a whole number of steps (2.5 V / 0.001f is
    // 2499.99988), and by more the longer the span, which a fixed guard does not cover.
    const double span = std::round(std::fabs(double(to) - from) * 1e6);
    const double step = std::round(std::fabs(double(increment)) * 1e6);
    // An increment below half a microvolt has rounded to 0 and would divide by zero. Otherwise
    // only whole steps count: 10.5 mV by 1 mV gives 10.
    if (!(step >= 1)) return 0;
    return vnk::TruncSaturated(std::floor(span / step));
}

void CapLastPotential(CRunEngine& e, float initE, float finalE)
{
    if (e.m_nPoints < 1) return;
    float& last = e.m_pfX[e.m_nPoints - 1];
    // Equal potentials count as rising. From 0 to 1 V a last value of 1.002 becomes 1, while one
    // of 0.998 stays.
    const bool rising = initE <= finalE;
    if ((rising && last > finalE) || (!rising && last < finalE)) last = finalE;
}

bool EndOfPoint(CRunEngine& e, CRunEngine::DC* dc, Halves* halves, bool poll, const float* values,
                int count)
{
    // A stop returns before any redraw. After a repaint the pens are lifted so that no line joins
    // the next point to one drawn earlier, and LiveTick runs only when the run goes on.
    if (poll && e.PollRunControl(dc)) return true;
    if (g_bRepaintWanted) {
        e.RedrawRunPlot(dc);
        if (halves) halves->PenUp();
    }
    for (int k = 0; k < count; ++k)
        if (e.CheckAbortLevel(values[k])) return true;
    e.LiveTick();
    return false;
}

// The old flag is saved in the initialiser list before the body sets it to 1, so the destructor
// can put it back on whichever path the caller leaves.
Halves::Halves(CRunEngine& e, CRunEngine::DC* dc) : m_e(e), m_dc(dc), m_second(e.m_bSecondElectrode)
{
    m_e.m_bSecondElectrode = 1;
    engine::LayOutHalves(m_e, m_dc, m_e.m_fLowE, m_e.m_fHighE);
}

Halves::~Halves() { m_e.m_bSecondElectrode = m_second; }

void Halves::Show(float x, float y1, float y2)
{
    // The status line belongs to the whole area, so the full view is selected first, and again at
    // the end because plotting works on one half at a time.
    m_e.SetFullView(m_dc);
    Status(m_e, m_dc, x, y1, y2);
    engine::PlotOnHalf(m_e, m_dc, m_pens, 1, x, y1);
    engine::PlotOnHalf(m_e, m_dc, m_pens, 2, x, y2);
    m_e.SetFullView(m_dc);
}

void Halves::PenUp() { m_pens.penUp[0] = m_pens.penUp[1] = 1; }

} // namespace pulse
