/*
 * Draws a running measurement into one to six plot areas that share the engine's single graph: one
 * or two columns, each with up to three panels. Frame sets the ranges and draws the axes, Plot
 * then adds each point to every area, and GrowTimeAxis widens the time axis as needed. Because the
 * graph holds one pen and one range at a time, an area is selected before each drawing step, its
 * pen is kept here between points, and the full view is put back afterwards.
 */
#include "run/pulse/PulseAmpLive.h"

#include "platform/DrawSurface.h"

#include <algorithm>

namespace pulseamp {

// Areas in drawing order: one panel: the plot, or left then right; panels: bottom up, each
// row left then right. Area a of a two-column layout is column a % 2 (0 left), row a / 2.

PulseLive::PulseLive(CRunEngine& e, CRunEngine::DC* dc, bool two)
    : m_e(e), m_dc(dc), m_two(two), m_panels(std::max(1, std::min(3, int(e.m_nPanels))))
{
}

int PulseLive::Areas() const { return m_panels * (m_two ? 2 : 1); }

void PulseLive::SelectArea(int area)
{
    const int column = m_two ? area % 2 : 0, row = m_two ? area / 2 : area;
    if (m_panels == 1) {
        if (!m_two) return; // the whole area, with the graph's own ranges
        if (column == 0) m_e.SetLeftPlotArea(m_dc);
        else m_e.SetRightPlotArea(m_dc);
        return;
    }
    // Panels and columns count from 1 here, and column 0 means a single column: area 3 of two
    // columns is column 2, row 2.
    m_e.SelectPanel(m_dc, m_two ? column + 1 : 0, row + 1);
}

void PulseLive::Frame(float xMin, float xMax, float rightHalf, float s1, float s2, int rightMode)
{
    CGraph& g = m_e.m_graph;
    g.m_fXMin = xMin;
    g.m_fXMax = xMax;
    m_e.m_fPlot1XMin = m_e.m_fPlot2XMin = xMin;
    m_e.m_fPlot1XMax = m_e.m_fPlot2XMax = xMax;
    m_e.m_fPlot1YMin = -m_e.m_fYRange, m_e.m_fPlot1YMax = m_e.m_fYRange;
    m_e.m_fPlot2YMin = -rightHalf, m_e.m_fPlot2YMax = rightHalf;
    if (m_panels == 1) {
        g.m_fYMin = -m_e.m_fYRange;
        g.m_fYMax = m_e.m_fYRange;
    } else {
        // From the bottom panel up, each shows a tenth of the range below it; the right column's
        // ranges start at index 3.
        static const double kDecade[3] = {10, 1, 0.1};
        for (int p = 0; p < m_panels; ++p) {
            m_e.m_fPanelYMin[p] = static_cast<float>(-kDecade[p] * s1);
            m_e.m_fPanelYMax[p] = static_cast<float>(kDecade[p] * s1);
            m_e.m_fPanelYMin[3 + p] = static_cast<float>(-kDecade[p] * s2);
            m_e.m_fPanelYMax[3 + p] = static_cast<float>(kDecade[p] * s2);
        }
    }
    const int mode = g.m_nPlotMode;
    for (int a = 0; a < Areas(); ++a) {
        SelectArea(a);
        if (m_two && a % 2 == 1 && rightMode >= 0) g.m_nPlotMode = rightMode;
        g.SetAxisTitles();
        if (m_dc) {
            g.DrawXAxis(*m_dc);
            g.DrawYAxis(*m_dc);
        }
    }
    g.m_nPlotMode = mode;
    g.SetAxisTitles();
    m_e.SetFullView(m_dc);
}

void PulseLive::PlotInArea(int area, float x, float v, bool grow)
{
    CGraph& g = m_e.m_graph;
    SelectArea(area);
    g.m_bPenUp = m_penUp[area];
    // Goes back to this area's last point, since the drawing position was left in another area.
    if (m_dc && !m_penUp[area]) m_dc->MoveTo(m_lastX[area], m_lastY[area]);
    if (grow) {
        if (m_two && area % 2 == 1) m_e.CheckY2Range(m_dc, v);
        else m_e.CheckYRange(m_dc, v);
    }
    m_e.PlotLivePoint(m_dc, x, v);
    m_penUp[area] = g.m_bPenUp;
    if (m_dc) {
        const vnk::POINT p = m_dc->GetCurrentPosition();
        m_lastX[area] = p.x;
        m_lastY[area] = p.y;
    }
}

void PulseLive::Plot(float x, float v1, float v2)
{
    // Only a single panel grows its Y range; stacked panels keep their fixed decades.
    for (int a = 0; a < Areas(); ++a)
        PlotInArea(a, x, m_two && a % 2 == 1 ? v2 : v1, m_panels == 1);
    m_e.SetFullView(m_dc);
}

bool PulseLive::GrowTimeAxis(float t, double cap)
{
    CGraph& g = m_e.m_graph;
    if (!(t > g.m_fXMax)) return false;
    // Doubles once per call: an axis ending at 10 goes to 20, or to 15 with a cap of 15.
    double xMax = 2.0 * g.m_fXMax;
    if (cap > 0 && xMax > cap) xMax = cap;
    g.m_fXMax = static_cast<float>(xMax);
    m_e.m_fPlot1XMax = m_e.m_fPlot2XMax = g.m_fXMax;
    m_e.RedrawRunPlot(m_dc);
    // The kept pen positions belong to the old scale, so the next point must not be joined to
    // them.
    LiftPens();
    return true;
}

void PulseLive::LiftPens() { std::fill(std::begin(m_penUp), std::end(m_penUp), 1); }

} // namespace pulseamp
