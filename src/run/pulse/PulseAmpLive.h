#pragma once
// The live plots of a pulse amperometry run: one plot over the whole area, or a left and a
// right plot for the forms with two values per cycle; with Scales during Run 2 or 3 the same
// as stacked panels (full width, or a left and a right column) whose ranges are fixed decades
// of the sensitivities. Each area keeps its own line while the areas take turns on one graph.
#include "run/CRunEngine.h"

namespace pulseamp {

class PulseLive {
public:
    // two: a left and a right plot (or panel columns).
    PulseLive(CRunEngine& e, CRunEngine::DC* dc, bool two);

    // Draws the empty frame: X from xMin to xMax; one panel: the left (or only) plot at
    // +-m_fYRange, the right one at +-rightHalf (right plot mode rightMode when >= 0);
    // panels: the left (or only) column at +-10 x s1, +-s1, +-s1 / 10 from the bottom up,
    // the right column likewise from s2. The viewport goes back to the whole area.
    void Frame(float xMin, float xMax, float rightHalf, float s1, float s2, int rightMode = -1);
    // One cycle's values at x (v2 unused for one plot): one panel grows the plots' current
    // axes, panels fold into their fixed ranges. Back to the whole area afterwards.
    void Plot(float x, float v1, float v2 = 0);
    // The time axis doubles when t passes it (at most cap when cap > 0) and the whole live
    // display is drawn again; true when it grew.
    bool GrowTimeAxis(float t, double cap);
    // A full repaint happened: every line starts afresh.
    void LiftPens();

private:
    int Areas() const;
    void SelectArea(int area);
    void PlotInArea(int area, float x, float v, bool grow);

    CRunEngine& m_e;
    CRunEngine::DC* m_dc;
    bool m_two;
    int m_panels;
    int m_penUp[6] = {1, 1, 1, 1, 1, 1};
    int m_lastX[6] = {}, m_lastY[6] = {};
};

} // namespace pulseamp
