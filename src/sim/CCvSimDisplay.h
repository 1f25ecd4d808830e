#pragma once
// The live display of a CV simulation: the voltammogram grows point by point on the paint
// surface, the current axis widens along the series 2, 5, 10 as the current grows, and a
// status line shows the segment, the potential and the current. It is also the simulator's
// link to the run-control requests (stop, pause, reverse) and the message pump.
#include "sim/CCvSimulator.h"
#include "view/CGraph.h"

class CCvSimDisplay : public CCvSimulator::Observer {
public:
    CCvSimDisplay(CCvSimulator& sim, vnk::DrawSurface* dc, int width, int height);

    int PollRunControl() override;
    bool TakeReverseRequest() override;
    void OnPoint(int k, float e, float i, int seg) override;

    // Prepares the plot (axis titles, background, both axes); call before Run.
    void Begin();
    void End();

    CGraph m_graph;
    float m_fHalfRange = 1e-15f; // current half-range of the Y axis
    int m_nRedraws = 0;          // full redraws so far (axis growth or a repaint request)

private:
    CCvSimulator& m_sim;
    vnk::DrawSurface* m_dc;
    int m_nWidth, m_nHeight;
    void Autoscale(float i);
    void RedrawAll();
    void PlotInRange(float e, float i);
};
