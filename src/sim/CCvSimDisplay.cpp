#include "sim/CCvSimDisplay.h"

#include "platform/Ticks.h"
#include "run/LiveDisplay.h"
#include "run/RunControl.h"

#include <cmath>
#include <cstdio>

CCvSimDisplay::CCvSimDisplay(CCvSimulator& sim, vnk::DrawSurface* dc, int width, int height)
    : m_sim(sim), m_dc(dc), m_nWidth(width > 0 ? width : 600), m_nHeight(height > 0 ? height : 400)
{
    m_graph.m_bSimulation = 1;
    m_graph.m_nTechnique = sim.m_nTechnique;
    m_graph.m_bDimensionless = sim.m_bDimensionless;
}

void CCvSimDisplay::Begin()
{
    if (!m_dc) return;
    vnk::SetPageMapping(*m_dc, m_nWidth, m_nHeight);
    m_graph.m_fXMin = m_sim.m_fLowE;
    m_graph.m_fXMax = m_sim.m_fHighE;
    m_graph.m_fYMin = -m_fHalfRange;
    m_graph.m_fYMax = m_fHalfRange;
    m_graph.SetAxisTitles();
    m_graph.CreateTools(*m_dc);
    RedrawAll();
}

void CCvSimDisplay::End()
{
    if (m_dc) m_graph.ReleaseTools(*m_dc);
}

int CCvSimDisplay::PollRunControl()
{
    vnk::PumpMessages();
    vnk::PumpMessages();
    if (g_bStopRequest) return 1;
    while (g_bPauseRequest) {
        vnk::PumpMessages();
        g_bReverseRequest = 0;
        if (g_bStopRequest) return 1;
        vnk::Sleep(1);
    }
    return 0;
}

bool CCvSimDisplay::TakeReverseRequest()
{
    if (!g_bReverseRequest) return false;
    g_bReverseRequest = 0;
    return true;
}

void CCvSimDisplay::PlotInRange(float e, float i)
{
    const double span = double(m_graph.m_fYMax) - m_graph.m_fYMin;
    double y = i;
    if (span > 0 && std::isfinite(y)) {
        if (y > m_graph.m_fYMax) y -= (std::trunc((y - m_graph.m_fYMax) / span) + 1) * span;
        else if (y < m_graph.m_fYMin) y -= (std::trunc((y - m_graph.m_fYMin) / span) - 1) * span;
    }
    m_graph.PlotPoint(*m_dc, e, float(y));
}

void CCvSimDisplay::RedrawAll()
{
    g_bRepaintWanted = 0;
    ++m_nRedraws;
    m_graph.PaintBackground(*m_dc);
    m_graph.DrawXAxis(*m_dc);
    m_graph.DrawYAxis(*m_dc);
    m_graph.SetCurvePen(*m_dc);
    m_graph.SelectSymbol(*m_dc);
    m_graph.m_bPenUp = 1;
    for (int k = 0; k < m_sim.m_nPoints; ++k) PlotInRange(m_sim.m_pfE[k], m_sim.m_pfI[k]);
}

void CCvSimDisplay::Autoscale(float i)
{
    const double a = std::fabs(double(i));
    if (!std::isfinite(a) || a < m_fHalfRange * 1.00001) return;
    double r = a;
    int p = 0;
    while (r > 10.0001) { r /= 10; ++p; }
    while (r < 0.999999) { r *= 10; --p; }
    r = r > 4.99 ? 10 : (r < 1.99 ? 2 : 5);
    m_fHalfRange = float(r * std::pow(10.0, p));
    m_graph.m_fYMin = -m_fHalfRange;
    m_graph.m_fYMax = m_fHalfRange;
    RedrawAll();
}

void CCvSimDisplay::OnPoint(int k, float e, float i, int seg)
{
    if (!m_dc) return;
    if (g_bRepaintWanted) RedrawAll();
    Autoscale(i);
    if (k == 0) m_graph.m_bPenUp = 1;
    PlotInRange(e, i);
    char text[120];
    std::snprintf(text, sizeof text,
                  m_sim.m_nSystem == 0 ? "Seg = %ld  E = %+.3fV  i = %+.3eA "
                                       : "Seg = %ld, E = %+.3fV  i = %+.3eA ",
                  static_cast<long>(seg + 1), double(e), double(i));
    m_dc->TextOut(100, 9800, text);
}
