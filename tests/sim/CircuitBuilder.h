#pragma once
// Builds circuits in a CImpSim the way the editor does: elements placed in node order,
// wires added with both connection lists updated.
#include "sim/CImpSim.h"
#include "sim/CircuitElements.h"

#include <memory>

namespace vnk::test {

class CircuitBuilder {
public:
    CircuitBuilder() : m_sim(std::make_unique<CImpSim>()) { m_sim->m_rcWindow = {0, 0, 1000, 625}; }
    // A new element of the type with its first values; returns its node index.
    int Add(int32_t type, float p1, float p2 = 0, float p3 = 0);
    // A wire between two connectors (+k right of node k, -k left, +1 / -2 the terminals).
    void Wire(int a, int b);
    // Series chain helpers: the left terminal to element k's left connector, k's right to the
    // right terminal.
    CImpSim& Sim() { return *m_sim; }

private:
    std::unique_ptr<CImpSim> m_sim;
    int m_nextX = 1500;
};

} // namespace vnk::test
