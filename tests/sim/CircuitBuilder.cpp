/*
 * Adds elements and wires to a CImpSim by writing its arrays and counters directly, elements first
 * because wires refer to their node indexes.
 */
#include "CircuitBuilder.h"

namespace vnk::test {

int CircuitBuilder::Add(int32_t type, float p1, float p2, float p3)
{
    CImpSim& s = *m_sim;
    const int n = ++s.m_nNodes;
    circuit::InitInsertedElement(s.m_elements[n], type);
    s.m_elements[n].fParam[0] = p1;
    if (circuit::ParamCount(type) > 1) s.m_elements[n].fParam[1] = p2;
    if (circuit::ParamCount(type) > 2) s.m_elements[n].fParam[2] = p3;
    s.m_elements[n].x = m_nextX;
    s.m_elements[n].y = 5000 + 800 * (n % 3) - 800;
    m_nextX += 900;
    return n;
}

void CircuitBuilder::Wire(int a, int b)
{
    CImpSim& s = *m_sim;
    auto append = [&](int c, int v) {
        // The sign picks the side: Wire(1, -3) appends -3 to element 1's right list and 1 to
        // element 3's left list, both filled from slot 1.
        CImpSim::Element& e = s.m_elements[c < 0 ? -c : c];
        if (c < 0) e.left[++e.nLeft] = v;
        else e.right[++e.nRight] = v;
    };
    ++s.m_nWires;
    s.m_wires[s.m_nWires] = CImpSim::Wire{};
    s.m_wires[s.m_nWires].nEndA = a;
    s.m_wires[s.m_nWires].nEndB = b;
    append(a, b);
    append(b, a);
    s.RouteWire(s.m_nWires);
}

} // namespace vnk::test
