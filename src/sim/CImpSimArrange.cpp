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
                if (c2 >= 1 || c2 == -2 || k2 == k || k2 < 3 || k2 > m_nNodes || col[k2] >= 1)
                    continue;
                if (std::any_of(stack.begin(), stack.end(),
                                [k2](const auto& p) { return std::abs(p.first) == k2; }))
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

namespace {

// The order in which a connection list of `count` entries is visited (1-based): with fewer
// members in the widest column than the mode, in order for mode 4 and backwards otherwise;
// else from the mode's entry on and then the entries before it.
std::vector<int> VisitOrder(int count, int K, int M)
{
    std::vector<int> order;
    if (K < M) {
        for (int i = 1; i <= count; ++i) order.push_back(M == 4 ? i : count - i + 1);
    } else {
        for (int i = M; i <= count; ++i) order.push_back(i);
        for (int i = 1; i <= std::min(M - 1, count); ++i) order.push_back(i);
    }
    return order;
}

} // namespace

bool CImpSim::QueueRowNeighbour(int c, int node, int K, int& counter, int row[],
                                std::vector<std::pair<int, int>>& stack) const
{
    const int k = std::abs(c);
    if (c >= 1 || c == -2 || k == node || k < 3 || k > m_nNodes || row[k] >= 1) return false;
    if (std::any_of(stack.begin(), stack.end(), [k](const auto& p) { return p.first == k; }))
        return false;
    row[k] = counter;
    stack.push_back({k, row[k]});
    if (++counter > K) counter = 1;
    return true;
}

int CImpSim::AssignRows(const int col[], int row[]) const
{
    std::fill(row, row + kNodes, 0);
    if (m_nNodes < 3) return 0;
    if (m_nNodes == 3) {
        row[3] = 1;
        return 1;
    }
    const int M = std::clamp(m_nArrangeMode, 1, 4);
    std::vector<int> members[kNodes];
    for (int k = 3; k <= m_nNodes; ++k)
        if (col[k] >= 1 && col[k] < kNodes && members[col[k]].size() < 20)
            members[col[k]].push_back(k);
    int K = 0, F = 0;
    for (int c = 1; c < kNodes; ++c)
        if (int(members[c].size()) > K) K = int(members[c].size()), F = c;
    if (K == 0) return 0;
    // The widest column sets the rows; its members' right neighbours follow them.
    std::vector<std::pair<int, int>> stack; // (node, row)
    const std::vector<int>& first = members[F];
    if (K < M) {
        for (int k = 1; k <= K; ++k) row[first[size_t(k - 1)]] = M <= 2 ? k : K - k + 1;
        for (int k = 1; k <= K; ++k)
            stack.push_back({first[size_t(k - 1)], row[first[size_t(k - 1)]]});
    } else {
        int r = 0;
        for (int k : VisitOrder(K, K, M)) {
            row[first[size_t(k - 1)]] = ++r;
            stack.push_back({first[size_t(k - 1)], r});
        }
    }
    while (!stack.empty() && stack.size() <= 200) {
        const auto [node, r] = stack.back();
        stack.pop_back();
        int counter = r;
        const Element& e = m_elements[node];
        for (int i : VisitOrder(std::min(e.nRight, circuit::kMaxListEntries), K, M))
            QueueRowNeighbour(e.right[i], node, K, counter, row, stack);
    }
    // Elements not reached take their rows from placed neighbours.
    auto fromLeft = [&](const Element& e, int& found) {
        for (int i : VisitOrder(std::min(e.nLeft, circuit::kMaxListEntries), K, M)) {
            const int c = e.left[i], k = std::abs(c);
            if (k >= 3 && k <= m_nNodes && row[k] > 0) found = c < 1 ? row[k] + 1 : row[k];
        }
    };
    for (int pass = 0; pass < 20; ++pass) {
        bool lacking = false;
        for (int k = 3; k <= m_nNodes; ++k) {
            const Element& e = m_elements[k];
            if (row[k] > 0 || (e.nLeft == 0 && e.nRight == 0)) continue;
            lacking = true;
            int found = 0;
            if (e.nRight == 1 && e.right[1] == -2) {
                fromLeft(e, found);
            } else {
                for (int i : VisitOrder(std::min(e.nRight, circuit::kMaxListEntries), K, M)) {
                    const int c = e.right[i], n = std::abs(c);
                    if (n >= 3 && n <= m_nNodes && row[n] > 0) found = c < 0 ? row[n] : row[n] + 1;
                }
                fromLeft(e, found);
            }
            row[k] = found;
        }
        if (!lacking) break;
    }
    return K;
}

void CImpSim::ArrangeCircuit()
{
    int col[kNodes], row[kNodes];
    AssignColumns(col);
    AssignRows(col, row);
    auto placed = [&](int k) { return col[k] > 0 && row[k] > 0; };
    // Members sharing a column and a row are pushed down one by one.
    for (int pass = 0; pass < 50; ++pass) {
        bool changed = false;
        for (int i = 3; i <= m_nNodes; ++i)
            for (int j = i + 1; j <= m_nNodes; ++j)
                if (placed(i) && placed(j) && col[i] == col[j] && row[i] == row[j]) {
                    ++row[j];
                    changed = true;
                }
        if (!changed) break;
    }
    int C = 0, R = 0;
    for (int k = 3; k <= m_nNodes; ++k) {
        if (!placed(k)) continue;
        C = std::max(C, col[k]);
        R = std::max(R, row[k]);
    }
    if (C == 0 || R == 0) return;
    const int dx = std::clamp(8500 / (C + 1), 720, 2000);
    const int dy = std::clamp(8500 / R, 600, 2500);
    const bool centred = m_nArrangeMode >= 1 && m_nArrangeMode <= 3 && dy > 1000;
    int c0 = 0, r0 = 0;
    for (int k = 3; k <= m_nNodes; ++k) {
        if (!placed(k)) continue;
        Element& e = m_elements[k];
        e.x = (col[k] - 1) * dx - (dx * C) / 2 + 5000;
        if (!centred) {
            e.y = row[k] * dy - (dy * R) / 2 + 5000;
        } else if (col[k] == 1 && row[k] == 1) {
            e.y = 5000;
        } else {
            e.y = row[k] * dy - ((R + 1) * dy) / 2 + 5000;
            if (c0 == 0 && e.y > 4599 && e.y < 5401) c0 = col[k], r0 = row[k];
        }
    }
    // The columns from the one sitting on the main line rightwards open round it.
    if (c0 > 1 && r0 > 0) {
        for (int k = 3; k <= m_nNodes; ++k)
            if (placed(k) && col[k] >= c0) m_elements[k].y += row[k] > r0 ? dy / 2 : -(dy / 2);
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
    // Modes 1 and 3 also from the right.
    if (m_nArrangeMode == 1 || m_nArrangeMode == 3) {
        for (int cur = 2;;) {
            const Element& e = m_elements[cur];
            if (e.nLeft != 1 || e.left[1] < 3) break;
            const int k = e.left[1];
            const int self = cur == 2 ? -2 : -cur;
            if (k > m_nNodes || m_elements[k].nRight != 1 || m_elements[k].right[1] != self) break;
            m_elements[k].y = 5000;
            cur = k;
        }
    }
    for (int w = 1; w <= m_nWires; ++w) RouteWire(w);
}
