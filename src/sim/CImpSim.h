#pragma once
// The equivalent-circuit editor and impedance simulator embedded in each document.
#include "platform/GdiTypes.h"

#include <cstdint>
#include <vector>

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

    // ---- The circuit a data-file load hands over (CImpSimCircuit.cpp) ----
    static constexpr int kElements = 21; // records 1..20 used
    static constexpr int kWires = 41;
    static constexpr int kElementBytes = 276;
    static constexpr int kWireBytes = 180;
    int32_t m_nNodes = 2;
    int32_t m_nWireRecords = 0;
    uint8_t m_aElements[kElements][kElementBytes] = {};
    uint8_t m_aWires[kWires][kWireBytes] = {};
    float m_afLoadedParams[kElements][5] = {};
    int32_t m_bShowFitStatus = 0;
    int32_t m_bKeepOwnFrequencies = 0;
    // Undo history of the editor: snapshots of the circuit, the newest last.
    struct SSnapshot {
        int32_t nNodes = 2;
        int32_t nWires = 0;
        std::vector<uint8_t> elements, wires;
    };
    std::vector<SSnapshot> m_history;
    void ResetHistory();
    void PushHistory();
};
