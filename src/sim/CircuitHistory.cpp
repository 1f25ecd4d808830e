/*
 * Undo states live in slots that are allocated once and then reused: recording a state rotates the
 * slot pointers and overwrites slot 0, while a step only moves the position and copies that slot
 * out to the caller. Recording puts the position back at 0 and keeps any undone states as older
 * ones.
 */
#include "sim/CircuitHistory.h"

#include "sim/CircuitElements.h"

namespace circuit {

CircuitHistory::CircuitHistory()
{
    for (auto& s : m_snap) s = std::make_unique<CircuitState>();
}

void CircuitHistory::Reset()
{
    m_nPos = m_nHasElements = m_nWires = 0;
    for (auto& s : m_snap) {
        s->nWires = 0;
        s->nNodes = 2;
        for (int k = 3; k <= kMaxNodeIndex; ++k) {
            s->nodes[k] = CircuitElementRecord{};
            s->nodes[k].nParams = 0;
            s->nodes[k].nFree = 0;
        }
    }
}

void CircuitHistory::Push(const CircuitState& s)
{
    if (s.nNodes < 3) return;
    // The oldest slot becomes the newest: the others move down by one.
    std::unique_ptr<CircuitState> oldest = std::move(m_snap[kSnapshots - 1]);
    for (int i = kSnapshots - 1; i > 0; --i) m_snap[i] = std::move(m_snap[i - 1]);
    // The shift left slot 0 null; refilling it keeps every slot allocated, which all later reads
    // rely on.
    m_snap[0] = std::move(oldest);
    CircuitState& d = *m_snap[0];
    d.name = s.name;
    d.nNodes = s.nNodes;
    d.nWires = s.nWires;
    for (int k = 0; k <= s.nNodes && k < kMaxNodes; ++k) d.nodes[k] = s.nodes[k];
    for (int k = 0; k <= s.nWires && k < kMaxWires; ++k) d.wires[k] = s.wires[k];
    m_nHasElements = d.nodes[3].nType;
    m_nWires = m_snap[m_nPos]->nWires;
    m_nPos = 0;
}

bool CircuitHistory::UndoRedo(bool bUndo, CircuitState& s)
{
    int p = m_nPos;
    if (bUndo) {
        // A step can land on an empty snapshot but not go past it. Position 50 is the last of the
        // 51 slots.
        if (p >= kMaxSteps || (m_snap[p]->nodes[3].nType == 0 && m_snap[p]->nWires == 0))
            return false;
        ++p;
    } else {
        if (p <= 0) return false;
        --p;
    }
    m_nPos = p;
    const CircuitState& h = *m_snap[p];
    s.name = h.name;
    s.nNodes = h.nNodes;
    s.nWires = h.nWires;
    m_nHasElements = h.nodes[3].nType;
    for (int k = 0; k <= h.nNodes && k < kMaxNodes; ++k) {
        s.nodes[k] = h.nodes[k];
        // A zero second parameter comes back as 0.5 for these types, so the restored state can
        // differ from the snapshot.
        if (s.nodes[k].nType > CET_INDUCTOR && s.nodes[k].fParam[1] == 0.0f)
            s.nodes[k].fParam[1] = 0.5f;
    }
    m_nWires = h.nWires;
    for (int k = 0; k <= h.nWires && k < kMaxWires; ++k) s.wires[k] = h.wires[k];
    return true;
}

} // namespace circuit
