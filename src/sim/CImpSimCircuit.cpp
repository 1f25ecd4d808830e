// The circuit editor's undo history as a data-file load uses it.
#include "sim/CImpSim.h"

#include <cstring>

namespace {
constexpr size_t kMaxHistory = 51;
}

void CImpSim::ResetHistory() { m_history.clear(); }

void CImpSim::PushHistory()
{
    SSnapshot s;
    s.nNodes = m_nNodes;
    s.nWires = m_nWireRecords;
    s.elements.assign(&m_aElements[0][0], &m_aElements[0][0] + sizeof m_aElements);
    s.wires.assign(&m_aWires[0][0], &m_aWires[0][0] + sizeof m_aWires);
    if (m_history.size() >= kMaxHistory) m_history.erase(m_history.begin());
    m_history.push_back(std::move(s));
}
