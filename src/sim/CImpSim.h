#pragma once
// The equivalent-circuit editor and impedance simulator embedded in each document.
#include "platform/GdiTypes.h"

namespace vnk {
class DrawSurface;
}

class CImpSim {
public:
    CImpSim();
    ~CImpSim();

    // ---- Display in the view (CImpSimDrawStandIn.cpp until the editor comes) ----
    // Draws the editor and runs its pending command with the given surface; returns 1.
    int Draw(vnk::DrawSurface* pDC);
    vnk::RECT m_rcWindow{0, 0, 0, 0}; // the view's window rectangle, given before Draw
    int m_bPrinting = 0;              // the view's printing flag, given before Draw
};
