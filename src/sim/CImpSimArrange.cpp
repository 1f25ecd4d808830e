// CImpSim: Rank, the automatic layout of the circuit as a left-to-right grid of columns
// (the distance in elements from the left terminal) and rows (the members of a column).
#include "sim/CImpSim.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kNodes = circuit::kMaxNodes;

} // namespace

int CImpSim::AssignColumns(int col[]) const
{
    std::fill(col, col + kNodes, 0);
    if (m_nNodes < 3) return 0;
    if (m_nNodes == 3) {
        col[3] = 1;
        return 1;
    }
    std::vector<std::pair<int, int>> stack; // (connector, level)
    const Element& left = m_elements[1];
    for (int i = 1; i <= std::min(left.nRight, circuit::kMaxListEntries); ++i) {
        if (left.right[i] == -2) return 0;
        stack.push_back({left.right[i], 1});
    }
    for (;;) {
        while (!stack.empty()) {
            const auto [c, level] = stack.back();
            stack.pop_back();
            const int k = std::abs(c);
            if (k < 3 || k > m_nNodes || col[k] >= 1) continue;
            col[k] = level;
            const Element& e = m_elements[k];
            for (int i = 1; i <= std::min(e.nRight, circuit::kMaxListEntries); ++i) {
                const int c2 = e.right[i];
                const int k2 = std::abs(c2);
                if (c2 >= 1 || c2 == -2 || k2 == k || k2 < 3 || k2 > m_nNodes || col[k2] >= 1) continue;
                if (std::any_of(stack.begin(), stack.end(), [k2](const auto& p) { return std::abs(p.first) == k2; }))
                    continue;
                stack.push_back({c2, level + 1});
            }
        }
        // An element not reached that sits beside a placed one joins its column.
        bool pushed = false;
        for (int k = 3; k <= m_nNodes && !pushed; ++k) {
            if (col[k] != 0) continue;
            const Element& e = m_elements[k];
            for (int i = 1; i <= std::min(e.nLeft, circuit::kMaxListEntries) && !pushed; ++i) {
                const int c = e.left[i];
                if (c < 0 && -c >= 3 && -c <= m_nNodes && col[-c] > 0) {
                    stack.push_back({-k, col[-c]});
                    pushed = true;
                }
            }
        }
        if (!pushed) break;
    }
    // Pull left: an element sits one column right of its furthest left neighbour.
    for (int k = 3; k <= m_nNodes; ++k) {
        const Element& e = m_elements[k];
        int m = 0;
        for (int i = 1; i <= std::min(e.nLeft, circuit::kMaxListEntries); ++i) {
            const int v = e.left[i];
            if (v >= 3 && v <= m_nNodes) m = std::max(m, col[v]);
            else if (v < -2 && -v <= m_nNodes) m = std::max(m, col[-v] - 1);
        }
        if (m > 0 && m + 1 < col[k]) col[k] = m + 1;
    }
    return *std::max_element(col + 3, col + m_nNodes + 1);
}

int CImpSim::AssignRows(const int col[], int row[]) const
{
    std::fill(row, row + kNodes, 0);
    if (m_nNodes < 3) return 0;
    if (m_nNodes == 3) {
        row[3] = 1;
        return 1;
    }
    const bool reversed = m_nArrangeMode == 3 || m_nArrangeMode == 4;
    int most = 0;
    for (int c = 1; c < kNodes; ++c) {
        std::vector<int> members;
        for (int k = 3; k <= m_nNodes; ++k)
            if (col[k] == c) members.push_back(k);
        const int count = static_cast<int>(members.size());
        most = std::max(most, count);
        for (int i = 0; i < count; ++i) row[members[size_t(i)]] = reversed ? count - i : i + 1;
    }
    return most;
}

void CImpSim::ArrangeCircuit()
{
    int col[kNodes], row[kNodes];
    AssignColumns(col);
    AssignRows(col, row);
    int C = 0, R = 0;
    for (int k = 3; k <= m_nNodes; ++k) {
        C = std::max(C, col[k]);
        R = std::max(R, row[k]);
    }
    if (C == 0 || R == 0) return;
    const int dx = std::clamp(8500 / (C + 1), 720, 2000);
    const int dy = std::clamp(8500 / R, 600, 2500);
    for (int k = 3; k <= m_nNodes; ++k) {
        if (col[k] == 0) continue;
        Element& e = m_elements[k];
        e.x = (col[k] - 1) * dx - (dx * C) / 2 + 5000;
        // Rows of a column centre on the main line.
        int members = 0;
        for (int j = 3; j <= m_nNodes; ++j) members += col[j] == col[k] ? 1 : 0;
        e.y = (row[k] - 1) * dy - ((members - 1) * dy) / 2 + 5000;
    }
    // The main line from the left: a chain of single links stays at the terminals' height.
    for (int cur = 1;;) {
        const Element& e = m_elements[cur];
        if (e.nRight != 1 || e.right[1] >= -2) break;
        const int k = -e.right[1];
        if (k > m_nNodes || m_elements[k].nLeft != 1 || m_elements[k].left[1] != cur) break;
        m_elements[k].y = 5000;
        cur = k;
    }
    for (int w = 1; w <= m_nWires; ++w) RouteWire(w);
}
