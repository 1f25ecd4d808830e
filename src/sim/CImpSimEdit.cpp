// CImpSim: editing the circuit with the mouse: inserting, dragging and dropping elements,
// drawing wires between connectors, splicing elements into wires, cutting, routing wires
// and moving the whole circuit.
#include "sim/CImpSim.h"

#include "platform/NumericCast.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "sim/CircuitElements.h"
#include "sim/CircuitNetwork.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

using circuit::kMaxListEntries;

} // namespace

// ---- connection lists ----

namespace {

// A view onto one of an element's two connection lists. The count is a reference, so changing it
// through the view changes the element itself. Entries sit in slots 1 to count; slot 0 is not used
// by the helpers below.
struct ListRef {
    int32_t* slots;
    int32_t& count;
};

// The sign convention that the editing code rests on: a code's magnitude is the node index and its
// sign picks the side. So -5 means the left connector of element 5 and its left list, while 5
// means the right connector and its right list. Wire ends and list entries use the same codes.
// Nothing here checks the range, so callers must pass a magnitude that is a valid index.
ListRef List(CImpSim::Element* nodes, int c)
{
    CImpSim::Element& e = nodes[c < 0 ? -c : c];
    return c < 0 ? ListRef{e.left, e.nLeft} : ListRef{e.right, e.nRight};
}

bool Contains(CImpSim::Element* nodes, int c, int v)
{
    // The scan is capped at the list's capacity, so a damaged, oversized count can't carry it past
    // the slots.
    ListRef l = List(nodes, c);
    for (int i = 1; i <= std::min(l.count, kMaxListEntries); ++i)
        if (l.slots[i] == v) return true;
    return false;
}

// A count outside 0..19 is a damaged list: it takes no further entry.
bool HasRoom(CImpSim::Element* nodes, int c)
{
    const int32_t count = List(nodes, c).count;
    return count >= 0 && count < kMaxListEntries;
}

// Drops the entry without a report when the list is full. Callers that need both directions of a
// link therefore test HasRoom, or go through AddWire, before they append.
void Append(CImpSim::Element* nodes, int c, int v)
{
    if (!HasRoom(nodes, c)) return;
    ListRef l = List(nodes, c);
    l.slots[++l.count] = v;
}

// Removes one match and leaves later duplicates in place. Entries after it move down, keeping
// their order: taking 5 out of 5, 7, 9 gives 7, 9, and the freed third slot is zeroed.
void RemoveFirst(CImpSim::Element* nodes, int c, int v)
{
    ListRef l = List(nodes, c);
    if (l.count > kMaxListEntries) return; // damaged: its last slot lies beyond the list
    for (int i = 1; i <= l.count; ++i) {
        if (l.slots[i] != v) continue;
        for (int j = i; j < l.count; ++j) l.slots[j] = l.slots[j + 1];
        l.slots[l.count] = 0;
        --l.count;
        return;
    }
}

} // namespace

// Redirects a link in place, so the count and the order of the other entries stay as they were.
// SpliceIntoWires uses it to point a wire's old ends at the inserted element.
void CImpSim::ReplaceLink(int c, int oldValue, int newValue)
{
    ListRef l = List(m_elements, c);
    for (int i = 1; i <= std::min(l.count, kMaxListEntries); ++i)
        if (l.slots[i] == oldValue) l.slots[i] = newValue;
}

// Takes a snapshot from the current lists; after an edit the flags are stale until this runs
// again. The loop covers the whole array rather than the nodes in use, so a flag left by a deleted
// element is overwritten too.
void CImpSim::DetectShortedElements()
{
    circuit::NetworkPlan plan;
    plan.Build(m_elements, m_nNodes);
    for (int k = 0; k < circuit::kMaxNodes; ++k) m_abShorted[k] = plan.IsShorted(k) ? 1 : 0;
}

// ---- hit tests ----

vnk::POINT CImpSim::DeviceToCircuit(int x, int y) const
{
    // Device y grows downwards and circuit y upwards, hence the subtraction from 10000. With a
    // scale of 10, device point (300, 200) becomes (3000, 8000).
    return {vnk::TruncUnchecked(x * double(m_fScaleX)),
            vnk::TruncUnchecked(10000 - y * double(m_fScaleY))};
}

// More than a query: a hit also stores the drag offset and cancels a pending command that isn't an
// insertion. The search starts at 3 because nodes 1 and 2 are the circuit's fixed terminals. Where
// elements overlap, the lowest index wins.
int CImpSim::HitElement(int x, int y)
{
    const int d = vnk::TruncUnchecked(m_fAspect * 100.0);
    for (int i = 3; i <= m_nNodes; ++i) {
        const Element& e = m_elements[i];
        // An element's x is its left connector and x + 400 its right one. The hit zone stops 50
        // short of both, which leaves the ends to FindConnectors.
        if (x > e.x + 50 && x < e.x + 350 && y > e.y - d && y < e.y + d) {
            // Element position minus pointer position, so adding it to a later pointer keeps the
            // grip. An element at x 3000 pressed at 3100 gives -100, and a pointer at 5100 then
            // puts it at 5000.
            m_ptDragOffset = {e.x - x, e.y - y};
            if (!circuit::IsInsertCode(m_nCommand)) m_nCommand = 0;
            return i;
        }
    }
    return 0;
}

// Reports a right-hand connector in from and a left-hand one in to, both as positive indices;
// callers add the minus sign for a left side. An output that isn't hit is left untouched, so
// callers must zero both beforehand.
void CImpSim::FindConnectors(int x, int y, int32_t& from, int32_t& to) const
{
    // Terminal 1 lies at the left edge and offers its right side; terminal 2 lies at the right
    // edge and offers its left side. These tests don't return, so an element's connector nearby
    // can still replace the result.
    if (x > 0 && x < 700 && y > 4300 && y < 5700) from = 1;
    if (x > 9300 && x < 10000 && y > 4300 && y < 5700) to = 2;
    for (int k = 3; k <= m_nNodes; ++k) {
        const Element& e = m_elements[k];
        if (y <= e.y - 700 || y >= e.y + 700) continue;
        if (x > e.x + 200 && x < e.x + 600) {
            from = k;
            return;
        }
        if (x > e.x - 200 && x < e.x + 200) {
            to = k;
            return;
        }
    }
}

// Segment j runs from corner j - 1 to corner j. The result packs both numbers: segment 5 of wire 3
// gives 305, which the caller splits with / 100 and % 100. This holds as long as corner numbers
// stay below 100. Zero means no hit.
int CImpSim::HitWireSegment(int x, int y) const
{
    for (int w = 1; w <= m_nWires; ++w) {
        const Wire& r = m_wires[w];
        for (int j = 2; j <= r.nCorners; ++j) {
            const vnk::POINT a{r.pt[j - 1].x, r.pt[j - 1].y}, b{r.pt[j].x, r.pt[j].y};
            if (a.x == b.x) {
                if (x > a.x - 50 && x < a.x + 50 && y > std::min(a.y, b.y) - 50 &&
                    y < std::max(a.y, b.y) + 50)
                    return w * 100 + j;
            } else if (a.y == b.y) {
                if (y > a.y - 50 && y < a.y + 50 && x > std::min(a.x, b.x) - 50 &&
                    x < std::max(a.x, b.x) + 50)
                    return w * 100 + j;
            }
        }
    }
    return 0;
}

// Gathers the wires that an element dropped at this point would interrupt. Vertical runs don't
// count, because an element's connectors face left and right. A wire is entered once at most, and
// the list stops at nine.
void CImpSim::FindWiresAt(int x, int y)
{
    m_nDropWireCount = 0;
    for (int w = 1; w <= m_nWires && m_nDropWireCount < 9; ++w) {
        const Wire& r = m_wires[w];
        for (int j = 2; j <= r.nCorners; ++j) {
            const auto& a = r.pt[j - 1];
            const auto& b = r.pt[j];
            if (a.x == b.x || a.y != b.y) continue;
            if (y > a.y - 50 && y < a.y + 50 && x > std::min(a.x, b.x) - 50 &&
                x < std::max(a.x, b.x) + 50) {
                // The sign keeps the run's direction: positive when the wire, followed from end A
                // to end B, goes right at this point. SpliceIntoWires needs it to decide which end
                // gets the element's left side.
                m_anDropWires[m_nDropWireCount++] = b.x > a.x ? w : -w;
                break;
            }
        }
    }
}

// ---- elements ----

int CImpSim::InsertElement()
{
    if (!circuit::IsInsertCode(m_nCommand)) {
        m_nCommand = 0;
        return 0;
    }
    // Checked before the count is raised, since the new element takes the slot after the last one.
    if (m_nNodes >= circuit::kMaxNodeIndex) {
        BeepAlert();
        char text[96];
        std::snprintf(text, sizeof text, "元件数不能超过(Number of Elements can't over) %d 个",
                      circuit::kMaxElements);
        vnk::Prompt::MessageBox(text, "Inform", vnk::MB_OK);
        return 0;
    }
    MarkEdited();
    // The new element is the last in the array and has no links yet. HandleMouseDown relies on
    // both when it takes a badly placed insertion back by lowering the count. The position is also
    // left for that caller to set.
    const int n = ++m_nNodes;
    Element& e = m_elements[n];
    circuit::InitInsertedElement(e, circuit::TypeOfInsertCode(m_nCommand));
    for (int k = 0; k < e.nParams; ++k)
        if (e.bFixed[k]) m_fFitParams[n][k] = e.fParam[k];
    return 1;
}

// Returns 1 if the place is usable, and may move p to make it so. The first pass pushes p out of
// the elements it overlaps, the second checks that the new place is free and within the canvas
// limits. Element n itself is skipped, or it would collide with its own old position.
int CImpSim::ResolveOverlap(vnk::POINT& p, int n) const
{
    const vnk::POINT start = p;
    bool inside = false;
    for (int i = 1; i <= m_nNodes; ++i) {
        if (i == n) continue;
        const Element& e = m_elements[i];
        if (!(p.x > e.x - 750 && p.x < e.x + 750 && p.y > e.y - 700 && p.y < e.y + 700)) continue;
        inside = true;
        BeepAlert();
        // With an element at (3000, 5000), a drop at (3100, 5100) is nearly level with it and left
        // of 3200, so x becomes 2250. That is exactly 750 away, which the strict comparisons count
        // as free. A drop matching neither case stays where it is and is refused below.
        if (std::abs(p.y - e.y) < 300) p.x = p.x < e.x + 200 ? e.x - 750 : e.x + 750;
        else if (std::abs(p.x - e.x) < 200) p.y = p.y < e.y ? e.y - 700 : e.y + 700;
    }
    if (!inside) return 1;
    if (p == start) return 0;
    for (int i = 1; i <= m_nNodes; ++i) {
        if (i == n) continue;
        const Element& e = m_elements[i];
        if (p.x > e.x - 750 && p.x < e.x + 750 && p.y > e.y - 700 && p.y < e.y + 700) return 0;
    }
    if (p.x > 9400 || p.x < 300 || p.y < 300 || p.y > 9400) return 0;
    return 1;
}

// Removes the link from both ends' lists and then closes the gap in the array. Wires above w move
// down by one, so indices held by a caller may name a different wire afterwards.
void CImpSim::DeleteWire(int w)
{
    if (w < 1 || w > m_nWires) {
        BeepAlert();
        return;
    }
    MarkEdited();
    const int a = m_wires[w].nEndA, b = m_wires[w].nEndB;
    if (a != 0 && std::abs(a) <= m_nNodes) RemoveFirst(m_elements, a, b);
    if (b != 0 && std::abs(b) <= m_nNodes) RemoveFirst(m_elements, b, a);
    for (int i = w; i < m_nWires; ++i) m_wires[i] = m_wires[i + 1];
    m_wires[m_nWires].nEndA = m_wires[m_nWires].nEndB = 0;
    --m_nWires;
}

// Deletes the attached wires first, while n still names this element and DeleteWire can find its
// lists. Only then are the later elements moved down and the references to them renumbered.
// Terminals 1 and 2 can't be deleted.
void CImpSim::DeleteElement(int n)
{
    if (n < 3 || m_nNodes < 3 || n > m_nNodes) {
        BeepAlert();
        return;
    }
    MarkEdited();
    // The search restarts after a deletion because DeleteWire shifts the later wires down.
    for (bool found = true; found;) {
        found = false;
        for (int w = 1; w <= m_nWires && !found; ++w) {
            const int a = m_wires[w].nEndA, b = m_wires[w].nEndB;
            if (a == -n || b == -n || a == n || b == n) {
                DeleteWire(w);
                found = true;
            }
        }
    }
    for (int i = n; i < m_nNodes; ++i) {
        m_elements[i] = m_elements[i + 1];
        // Fit values are stored by element index, so they must move along with their elements.
        std::copy(std::begin(m_fFitParams[i + 1]), std::end(m_fFitParams[i + 1]), m_fFitParams[i]);
    }
    Element& last = m_elements[m_nNodes];
    std::fill(std::begin(last.szName), std::end(last.szName), 0);
    last.nType = 0;
    last.fParam[0] = 0;
    last.fZre = last.fZim = 0;
    last.nLeft = last.nRight = 0;
    std::fill(std::begin(last.left), std::end(last.left), 0);
    std::fill(std::begin(last.right), std::end(last.right), 0);
    last.x = last.y = 0;
    --m_nNodes;
    // Moves references one step towards zero and keeps the side. After deleting element 4, 6
    // becomes 5 and -6 becomes -5, while 3 and -3 stay.
    auto renumber = [n](int32_t& v) {
        if (v > n) --v;
        else if (v < -n) ++v;
    };
    for (int w = 1; w <= m_nWires; ++w) {
        renumber(m_wires[w].nEndA);
        renumber(m_wires[w].nEndB);
    }
    for (int k = 1; k <= m_nNodes; ++k) {
        for (int i = 1; i <= std::min(m_elements[k].nLeft, kMaxListEntries); ++i)
            renumber(m_elements[k].left[i]);
        for (int i = 1; i <= std::min(m_elements[k].nRight, kMaxListEntries); ++i)
            renumber(m_elements[k].right[i]);
    }
}

// Brings the wire array into line with the connection lists in two passes. The first drops wires
// with an end out of range and repeats of an earlier wire in either direction. That leaves valid
// ends, which the second pass needs to index the lists; it drops wires whose link isn't recorded
// at both ends.
void CImpSim::RemoveRedundantWires()
{
    // Unlike DeleteWire this leaves the lists alone: the link of a duplicate still belongs to the
    // wire that is kept.
    auto drop = [this](int w) {
        for (int i = w; i < m_nWires; ++i) m_wires[i] = m_wires[i + 1];
        m_wires[m_nWires].nEndA = m_wires[m_nWires].nEndB = 0;
        --m_nWires;
    };
    for (bool again = true; again;) {
        again = false;
        for (int i = 1; i <= m_nWires && !again; ++i) {
            const int a = m_wires[i].nEndA, b = m_wires[i].nEndB;
            if (std::abs(a) > m_nNodes || std::abs(b) > m_nNodes || a == 0 || b == 0) {
                drop(i);
                again = true;
                break;
            }
            for (int j = i + 1; j <= m_nWires; ++j) {
                const int c = m_wires[j].nEndA, d = m_wires[j].nEndB;
                if ((a == c && b == d) || (a == d && b == c)) {
                    drop(j);
                    again = true;
                    break;
                }
            }
        }
    }
    for (bool again = true; again;) {
        again = false;
        for (int i = m_nWires; i >= 1; --i) {
            const int a = m_wires[i].nEndA, b = m_wires[i].nEndB;
            if (!Contains(m_elements, a, b) || !Contains(m_elements, b, a)) {
                drop(i);
                again = true;
                break;
            }
        }
    }
}

void CImpSim::CutSelection()
{
    if (m_nSelElement == 0 && m_nSelWire == 0) {
        BeepAlert();
        return;
    }
    // Comes after the test for an empty selection, so a refused cut adds no history entry, and
    // before the deletions.
    PushHistory();
    if (m_nSelElement) {
        m_strFileName.clear();
        DeleteElement(m_nSelElement);
        m_nSelElement = 0;
    }
    if (m_nSelWire) {
        m_strFileName.clear();
        DeleteWire(m_nSelWire);
        m_nSelWire = 0;
        m_nSelSegment = 0;
    }
    m_nCommand = 0;
    m_nKeyCode = 0;
}

// ---- wires ----

int CImpSim::AddWire(int a, int b)
{
    // Terminal 1 may be joined only to left connectors of elements and terminal 2 only to right
    // ones. So (1, -5) and (5, -2) pass, while (1, 5), (-5, -2) and a direct wire (1, -2) are
    // refused.
    const bool refused = a == -1 || a == 2 || b == -1 || b == 2 || (a == -2 && b < 0) ||
                         (a < 0 && b == -2) || (a == 1 && b > 0) || (a >= 1 && b == 1) ||
                         (a == 1 && b == -2) || (a == -2 && b == 1);
    if (refused) {
        ShowCanvasMessage(5000, 9000, "Can not Allow!");
        return 0;
    }
    bool repeat = false;
    for (int w = 1; w <= m_nWires; ++w) {
        const Wire& r = m_wires[w];
        repeat = repeat || (r.nEndA == a && r.nEndB == b) || (r.nEndA == b && r.nEndB == a);
    }
    ListRef la = List(m_elements, a);
    // Also refuses a link that already exists through one neighbour. If 3 is linked to -4 and the
    // list of -4 holds -5, a wire from 3 to -5 would add nothing. The search goes one step deep.
    for (int i = 1; i <= std::min(la.count, kMaxListEntries) && !repeat; ++i)
        if (la.slots[i] != 0 && std::abs(la.slots[i]) <= m_nNodes)
            repeat = Contains(m_elements, la.slots[i], b);
    if (repeat) {
        const Element& e = m_elements[std::abs(a)];
        if (a < 0) ShowCanvasMessage(e.x - 300, e.y - 200, "Repeat link!");
        else ShowCanvasMessage(e.x + 500, e.y - 200, "Repeat link!");
        return 0;
    }
    // Room is tested at both ends because the caller records the link in both lists. AddWire
    // itself creates and routes the wire but doesn't touch the lists.
    if (m_nWires >= circuit::kMaxWireIndex || !HasRoom(m_elements, a) || !HasRoom(m_elements, b)) {
        ShowCanvasMessage(5000, 9500, "The on-line is too many!");
        return 0;
    }
    MarkEdited();
    ++m_nWires;
    m_strFileName.clear();
    m_wires[m_nWires] = Wire{};
    m_wires[m_nWires].nEndA = a;
    m_wires[m_nWires].nEndB = b;
    RouteWire(m_nWires);
    return 1;
}

// Computes a wire's corners from its end positions, replacing corners the user dragged. It tries
// up to four shapes until one misses the other elements, then bends the path round its own end
// elements and off earlier wires. Since it looks at wires with lower numbers only, the result
// depends on the order in which wires are routed.
void CImpSim::RouteWire(int w)
{
    if (w < 1 || w > m_nWires) return;
    Wire& r = m_wires[w];
    const int a = r.nEndA, b = r.nEndB, A = std::abs(a), B = std::abs(b);
    const double asp = m_fAspect;
    auto& P = r.pt;
    // Slot 0 holds the start connector and slot 20 the end connector. Corners 1 to nCorners lie
    // between them, so a path must stay clear of slot 20.
    P[0] = {m_elements[A].x + (a > 2 ? 400 : 0), m_elements[A].y};
    P[20] = {m_elements[B].x + (b > 2 ? 400 : 0), m_elements[B].y};
    // A stub of 150 leads away from the connector, to the left for a left side and to the right
    // for a right side. The path is then planned between the stub ends (f, h) and (o, l).
    const int f = a < 1 ? P[0].x - 150 : P[0].x + 150;
    P[1] = {f, P[0].y};
    const int h = P[0].y;
    const int o = b < 1 ? P[20].x - 150 : P[20].x + 150;
    const int l = P[20].y;
    const int U = vnk::TruncUnchecked(256 * asp);
    int t;
    if (l - h < U && h - l < U) {
        // Ends at nearly the same height get a plain run if their stubs face each other, otherwise
        // a detour.
        t = ((a >= 1 && b < 0 && o > f) || (a < 0 && b >= 1 && f > o)) ? 1 : 3;
    } else if ((o >= f && a >= 1 && b < 0) || (f >= o && a < 0 && b >= 1) ||
               (f >= o && a < 0 && b < 0) || (o >= f && a >= 1 && b >= 1)) {
        t = 1;
    } else {
        t = ((a < 0) != (b < 0)) ? 3 : 2;
    }
    const int D = vnk::TruncUnchecked(600 * asp);
    int n = 0;
    for (;;) {
        if (t == 1) {
            // A single bend. From (2550, 5000) to (4850, 7000) the path runs level to x 4850 and
            // then up. A wire from terminal 1 turns at its own stub first instead.
            P[2] = A == 1 ? circuit::CircuitPoint{f, l} : circuit::CircuitPoint{o, h};
            n = 3;
        } else if (t == 2) {
            P[2] = {f, l};
            n = 3;
        } else if (t == 3) {
            // The detour lies between the ends if they are at least D apart in height, otherwise
            // outside both. With an aspect of 1 and h at 5000: l at 5700 gives 5300, l at 4000
            // gives 4700, l at 4800 gives 5300 and l at 5200 gives 4700.
            const int u = (h - l < D && (l - h < 0 || l - h >= D))
                              ? h + vnk::TruncUnchecked(300 * asp)
                              : h - vnk::TruncUnchecked(300 * asp);
            P[2] = {f, u};
            P[3] = {o, u};
            n = 4;
        } else {
            // The last resort: a detour measured from the end's height instead of the start's.
            const int u = (h - l < vnk::TruncUnchecked(382 * asp) && (l - h < 0 || l - h >= D))
                              ? l - vnk::TruncUnchecked(150 * asp)
                              : l + vnk::TruncUnchecked(150 * asp);
            P[2] = {f, u};
            P[3] = {o, u};
            n = 4;
        }
        P[n] = {o, l};
        // The fourth shape is accepted without a collision test, which guarantees that the loop
        // ends.
        if (t >= 4) break;
        bool collides = false, accepted = false;
        for (int i = 1; i < n && !collides && !accepted; ++i) {
            for (int k = 3; k <= m_nNodes && !collides; ++k) {
                if (k == A || k == B) continue;
                const Element& e = m_elements[k];
                const int x0 = e.x - 50, x1 = e.x + 450, y0 = e.y - vnk::TruncUnchecked(300 * asp),
                          y1 = e.y + vnk::TruncUnchecked(300 * asp);
                const auto& p = P[i];
                const auto& q = P[i + 1];
                // A vertical run counts if it passes through the element's box, a horizontal one
                // only if it spans the box's full width.
                const bool vertical = p.x == q.x && p.x > x0 && p.x < x1;
                const bool across = !vertical && p.y == q.y && p.y > y0 && p.y < y1 &&
                                    std::min(p.x, q.x) < x0 && std::max(p.x, q.x) > x1;
                if ((vertical || across) && t == 2 && i + 2 <= 20 && p.x <= P[i + 2].x) {
                    accepted = true; // a same-side wire may pass a body once it turns back
                    break;
                }
                if (vertical) collides = std::max(p.y, q.y) > y0 && std::min(p.y, q.y) < y1;
                else if (across) collides = true;
            }
            if (accepted) break;
        }
        if (accepted || !collides) break;
        ++t;
    }
    // A horizontal run across the body of the start element bends round it.
    auto overBody = [&](const circuit::CircuitPoint& p, const circuit::CircuitPoint& q, int x) {
        // The body spans x to x + 400. The two halves cover a run going right and a run going
        // left.
        return (x < q.x && p.x < x + 400) || (x < p.x && q.x < x + 400);
    };
    if (A > 2 && P[1].y == P[2].y && overBody(P[1], P[2], m_elements[A].x)) {
        ++n;
        // Copies from the top down so that no corner is overwritten before it has moved. The old
        // corner 2 becomes corner 3 and keeps its x, and the detour starts in the freed slot.
        for (int k = n; k >= 3; --k) P[k] = P[k - 1];
        const int y =
            P[4].y < h ? h - vnk::TruncUnchecked(450 * asp) : h + vnk::TruncUnchecked(450 * asp);
        P[2] = {f, y};
        P[3].y = y;
    }
    // Likewise at the end element.
    if (B > 2 && n >= 3 && P[n - 1].y == P[n].y && overBody(P[n - 1], P[n], m_elements[B].x)) {
        // The last run is lifted off the end's height and a final corner leads back to it. With l
        // at 5000, an aspect of 1 and the previous corner at 7000, the run goes to 4700 and then
        // climbs to 5000.
        P[n - 1].y = l < P[n - 2].y ? l - vnk::TruncUnchecked(300 * asp)
                                    : l + vnk::TruncUnchecked(300 * asp);
        P[n].y = P[n - 1].y;
        ++n;
        P[n] = {o, l};
    }
    // Runs lying on an earlier wire between other nodes move aside.
    int px = P[1].x, py = P[1].y;
    for (int i = 2; i <= n; ++i) {
        const int cx = P[i].x, cy = P[i].y;
        for (int j = 1; j < w; ++j) {
            const Wire& q = m_wires[j];
            const int aj = std::abs(q.nEndA), bj = std::abs(q.nEndB);
            // Wires that share a node with this one are passed over, so they may lie on top of
            // each other.
            if (aj == A || aj == B || bj == A || bj == B) continue;
            const int nj = std::min(q.nCorners, circuit::kMaxCorners);
            const int beyond = std::min(i + 1, 20);
            int qx0 = q.pt[1].x, qy0 = q.pt[1].y;
            for (int k = 3; k <= nj - 1; ++k) {
                const auto& Q = q.pt[k];
                // Two ranges overlap if the larger of their lower ends doesn't exceed the smaller
                // of their upper ends: 2000 to 5000 and 4000 to 7000 meet because 4000 <= 5000.
                // Both corners of the run are then moved together, which keeps it straight.
                if (px == cx && Q.x == qx0 && std::abs(px - Q.x) < 50 &&
                    std::max(std::min(py, cy), std::min(qy0, Q.y)) <=
                        std::min(std::max(py, cy), std::max(qy0, Q.y))) {
                    P[i - 1].x = P[i].x = px < q.pt[beyond].x ? px + 100 : px - 100;
                } else if (py == cy && Q.y == qy0 &&
                           std::abs(py - Q.y) < vnk::TruncUnchecked(50 * asp) &&
                           std::max(std::min(px, cx), std::min(qx0, Q.x)) <=
                               std::min(std::max(px, cx), std::max(qx0, Q.x))) {
                    P[i - 1].y = P[i].y = py < q.pt[beyond].y ? py - vnk::TruncUnchecked(300 * asp)
                                                              : py + vnk::TruncUnchecked(300 * asp);
                }
                qx0 = Q.x;
                qy0 = Q.y;
            }
        }
        px = cx;
        py = cy;
    }
    r.nCorners = n;
}

// Puts a still unconnected element into the wires found by FindWiresAt. The old wire keeps its
// slot and is shortened to one side of e; a new wire joins the other side. Splicing element 6 into
// a rightward wire from 1 to -4 leaves 1 to -6 and adds 6 to -4.
void CImpSim::SpliceIntoWires(int e)
{
    if (m_elements[e].nLeft != 0 || m_elements[e].nRight != 0) return;
    for (int i = 0; i < m_nDropWireCount; ++i) {
        const int entry = m_anDropWires[i];
        const int w = std::abs(entry);
        if (w < 1 || w > m_nWires) continue;
        const int A = m_wires[w].nEndA, B = m_wires[w].nEndB;
        if (!HasRoom(m_elements, -e) || !HasRoom(m_elements, e)) break;
        if (entry > 0) {
            Append(m_elements, -e, A);
            Append(m_elements, e, B);
            if (!AddWire(e, B)) {
                // A refused wire takes its two list entries back out. The old wire hasn't been
                // changed yet at this point, so it stays as it was.
                RemoveFirst(m_elements, -e, A);
                RemoveFirst(m_elements, e, B);
                continue;
            }
            ReplaceLink(A, B, -e);
            ReplaceLink(B, A, e);
            m_wires[w].nEndB = -e;
        } else {
            // The wire runs leftwards here, so its end A lies to the right of the element and the
            // sides are swapped.
            Append(m_elements, -e, B);
            Append(m_elements, e, A);
            if (!AddWire(e, A)) {
                RemoveFirst(m_elements, -e, B);
                RemoveFirst(m_elements, e, A);
                continue;
            }
            ReplaceLink(A, B, e);
            ReplaceLink(B, A, -e);
            m_wires[w].nEndA = -e;
        }
    }
    // Waits until the loop is done because dropping a wire renumbers the later ones, and the drop
    // list holds wire numbers. Duplicates arise when two spliced wires share an end: 1 to -4 and 1
    // to -5 both become 1 to -6.
    RemoveRedundantWires();
    // The shortened wires still have the corners of their old, longer path.
    for (int w = 1; w <= m_nWires; ++w)
        if (std::abs(m_wires[w].nEndA) == e || std::abs(m_wires[w].nEndB) == e) RouteWire(w);
}

// Shifts the elements by 1000 in one direction, as a block or not at all. If one would leave the
// limits, they all return to their clamped positions and the direction is cleared. An element at x
// 8000 can't move right, since 9000 exceeds 8500. Terminals stay put, so the wires are routed
// again in either case.
void CImpSim::MoveCircuit()
{
    int dx = 0, dy = 0;
    switch (m_nDirection) {
    case 1: dx = 1000; break;
    case 2: dx = -1000; break;
    case 3: dy = 1000; break;
    case 4: dy = -1000; break;
    default: break;
    }
    vnk::POINT before[circuit::kMaxNodes];
    bool outside = false;
    for (int k = 3; k <= m_nNodes; ++k) {
        Element& e = m_elements[k];
        e.x = std::clamp(e.x, 1000, 8500);
        e.y = std::clamp(e.y, 1000, 9500);
        before[k] = {e.x, e.y};
        e.x += dx;
        e.y += dy;
        outside = outside || e.x < 1000 || e.x > 8500 || e.y < 1000 || e.y > 9500;
    }
    if (outside) {
        BeepAlert();
        m_nDirection = 0;
        for (int k = 3; k <= m_nNodes; ++k) {
            m_elements[k].x = before[k].x;
            m_elements[k].y = before[k].y;
        }
    }
    for (int w = 1; w <= m_nWires; ++w) RouteWire(w);
}

void CImpSim::ShowCanvasMessage(int x, int y, const std::string& text)
{
    BeepAlert();
    m_strCanvasMessage = text;
    m_ptCanvasMessage = {x, y};
    m_crCanvasMessage = vnk::RGB(0, 0, 255); // the canvas's text colour
    m_dwCanvasMessageUntil = vnk::GetTickCount() + 2000;
}

// ---- the mouse ----

void CImpSim::HandleMouseDown()
{
    m_bMouseUp = 0;
    m_nSelSegment = m_nSelWire = m_nDragElement = m_nSelElement = m_nDropPending = 0;
    const vnk::POINT p = DeviceToCircuit(m_ptDown.x, m_ptDown.y);
    if (circuit::IsInsertCode(m_nCommand)) {
        if (InsertElement()) {
            const int n = m_nNodes;
            m_nHoverFrom = m_nHoverTo = m_nLinkFrom = m_nLinkTo = 0;
            m_nDragElement = m_nSelElement = n;
            m_nDropPending = 1;
            // HandleMouseMove sets the offset to (-200, -100) while an insertion is pending, which
            // centres the 400 wide body horizontally on the pointer.
            vnk::POINT pos{p.x + m_ptDragOffset.x, p.y + m_ptDragOffset.y};
            if (ResolveOverlap(pos, n)) {
                m_elements[n].x = pos.x;
                m_elements[n].y = pos.y;
                m_ptDragNow = pos;
            } else {
                // Taking the insertion back needs no renumbering, because the element is the last
                // one and has no wires.
                m_elements[n] = Element{};
                --m_nNodes;
                m_nDragElement = m_nSelElement = m_nDropPending = 0;
                m_strCanvasMessage = "Disallow,again...";
                m_crCanvasMessage = vnk::RGB(190, 0, 0);
                m_ptCanvasMessage = {pos.x, pos.y - 150};
                m_dwCanvasMessageUntil = vnk::GetTickCount() + 500;
            }
        }
        m_nCommand = 0;
        return;
    }
    // HitElement sets the offset only on a hit, so an old one must be cleared first.
    m_ptDragOffset = {0, 0};
    m_nDragElement = m_nSelElement = HitElement(p.x, p.y);
    if (m_nDragElement) {
        m_nHoverFrom = m_nHoverTo = 0;
        m_ptDragNow = {m_elements[m_nDragElement].x, m_elements[m_nDragElement].y};
    }
    m_nLinkFrom = m_nLinkTo = 0;
    if (!m_nDragElement) {
        // A press on a connector mark starts a wire from it.
        int32_t from = 0, to = 0;
        FindConnectors(p.x, p.y, from, to);
        if (from >= 1 && from <= m_nNodes) m_nLinkFrom = from;
        else if (to >= 1 && to <= m_nNodes) m_nLinkTo = to;
        m_nHoverFrom = m_nHoverTo = 0;
    }
    if (!m_nDragElement && !m_nLinkFrom && !m_nLinkTo) {
        const int hit = HitWireSegment(p.x, p.y);
        if (hit) {
            PushHistory();
            m_nSelWire = hit / 100;
            m_nSelSegment = hit % 100;
            // Stage 1 is a press without movement. The first move makes it 2, and leaving the
            // canvas area makes it 3, after which the segment no longer follows the pointer.
            m_nSegmentDrag = 1;
        }
    }
}

void CImpSim::HandleMouseMove()
{
    m_ptMouse = DeviceToCircuit(m_ptMove.x, m_ptMove.y);
    if (circuit::IsInsertCode(m_nCommand)) m_ptDragOffset = {-200, -100};
    if (m_nDragElement < 3 || m_nDragElement > m_nNodes) {
        // While a wire is being drawn, the hover marks aren't updated.
        if (m_nLinkFrom || m_nLinkTo) return; // the rubber band follows m_ptMouse
        m_nHoverFrom = m_nHoverTo = 0;
        FindConnectors(m_ptMouse.x, m_ptMouse.y, m_nHoverFrom, m_nHoverTo);
        if (m_nSelSegment && m_nSegmentDrag > 0 && m_nSegmentDrag < 3) {
            Wire& r = m_wires[m_nSelWire];
            const int j = m_nSelSegment;
            if (m_nSegmentDrag == 1) {
                // An outer segment needs one more corner before it can move. The limit keeps the
                // count at 19 or less, so slot 20 still holds the end connector.
                if ((j == 2 || j == r.nCorners) && r.nCorners > 18) {
                    ShowCanvasMessage((r.pt[j - 1].x + r.pt[j].x) / 2,
                                      (r.pt[j - 1].y + r.pt[j].y) / 2, "The twist is too many!");
                    m_nSelSegment = m_nSelWire = m_nSegmentDrag = 0;
                    return;
                }
                // Doubling the first corner keeps the wire attached: P1 P2 P3 becomes P1 P1 P2 P3.
                // The dragged segment is now number 3, and moving it opens a step between the two
                // copies of P1. The last segment gets a copy of its final corner for the same
                // reason.
                if (j == 2) {
                    for (int k = r.nCorners; k >= 2; --k) r.pt[k + 1] = r.pt[k];
                    ++r.nCorners;
                    r.pt[j + 1] = r.pt[j];
                    r.pt[j] = r.pt[j - 1];
                    ++m_nSelSegment;
                } else if (j == r.nCorners) {
                    ++r.nCorners;
                    r.pt[r.nCorners] = r.pt[r.nCorners - 1];
                }
            }
            m_nSegmentDrag = 2;
            if (m_ptMouse.x < 350 || m_ptMouse.x > 9650 || m_ptMouse.y < 200 ||
                m_ptMouse.y > 9800) {
                m_nSegmentDrag = 3;
                return;
            }
            auto& a = r.pt[m_nSelSegment - 1];
            auto& b = r.pt[m_nSelSegment];
            if (a.x == b.x) a.x = b.x = m_ptMouse.x;
            else if (a.y == b.y) a.y = b.y = m_ptMouse.y;
        }
        return;
    }
    m_nDropPending = 1;
    m_nSelWire = m_nSelSegment = 0;
    m_ptDragNow = {m_ptMouse.x + m_ptDragOffset.x, m_ptMouse.y + m_ptDragOffset.y};
    // Dragging an element off the canvas deletes it. The drag state is cleared with it, because
    // its index may now belong to another element.
    if (m_ptDragNow.x < 100 || m_ptDragNow.y < 200 || m_ptDragNow.x > 9600 ||
        m_ptDragNow.y > 9800) {
        PushHistory();
        DeleteElement(m_nDragElement);
        m_nLinkFrom = m_nLinkTo = m_nDragElement = m_nSelElement = 0;
    }
}

void CImpSim::HandleMouseUp()
{
    BeepAlert();
    m_bMouseDown = 0;
    m_ptMouse = DeviceToCircuit(m_ptUp.x, m_ptUp.y);
    if (m_nSelSegment) {
        PushHistory();
        Wire& r = m_wires[m_nSelWire];
        // Straightens a dragged wire by removing one middle corner per pass; the loop ends when no
        // three successive corners line up within 20. Corners at x 3000, 3010 and 3005 become two,
        // both at 3005. A press without movement is still at stage 1 and skips this.
        while (m_nSegmentDrag == 2 || m_nSegmentDrag == 3) {
            int k = 1;
            for (; k <= r.nCorners - 2; ++k) {
                auto& p = r.pt;
                if (std::abs(p[k].x - p[k + 1].x) < 20 && std::abs(p[k + 1].x - p[k + 2].x) < 20) {
                    p[k].x = p[k + 2].x;
                    break;
                }
                if (std::abs(p[k].y - p[k + 1].y) < 20 && std::abs(p[k + 1].y - p[k + 2].y) < 20) {
                    p[k].y = p[k + 2].y;
                    break;
                }
            }
            if (k > r.nCorners - 2) break;
            for (int i = k + 1; i < r.nCorners; ++i) r.pt[i] = r.pt[i + 1];
            --r.nCorners;
        }
        m_nSelSegment = m_nSelWire = m_nSegmentDrag = 0;
    }
    const int e = m_nDragElement;
    if (e >= 3 && e <= m_nNodes) {
        vnk::POINT pos{m_ptMouse.x + m_ptDragOffset.x, m_ptMouse.y + m_ptDragOffset.y};
        // The element's stored position hasn't changed during the drag, so returning here leaves
        // it where it was before.
        if (!ResolveOverlap(pos, e)) {
            m_nDragElement = 0;
            BeepAlert();
            m_strCanvasMessage = "The target is not appropriate...";
            m_crCanvasMessage = vnk::RGB(190, 0, 0);
            m_ptCanvasMessage = {m_elements[e].x, m_elements[e].y - 150};
            m_dwCanvasMessageUntil = vnk::GetTickCount() + 500;
            return;
        }
        PushHistory();
        m_elements[e].x = pos.x;
        m_elements[e].y = pos.y;
        // Set by an insertion or a move. A plain click leaves it at zero and so neither reroutes
        // nor splices.
        if (m_nDropPending) {
            --m_nDropPending;
            if (m_elements[e].nLeft + m_elements[e].nRight > 0) {
                for (int w = 1; w <= m_nWires; ++w)
                    if (std::abs(m_wires[w].nEndA) == e || std::abs(m_wires[w].nEndB) == e)
                        RouteWire(w);
            } else {
                FindWiresAt(pos.x, pos.y);
                if (m_nDropWireCount > 0) SpliceIntoWires(e);
            }
        }
        if (m_nLinkFrom == e || m_nLinkTo == e) m_nLinkFrom = m_nLinkTo = 0;
    }
    if (m_nLinkFrom || m_nLinkTo) {
        const int s = m_nLinkFrom, g = m_nLinkTo;
        int32_t d = 0, f = 0;
        FindConnectors(m_ptMouse.x, m_ptMouse.y, d, f);
        auto link = [this](int a, int b) {
            if (!AddWire(a, b)) return;
            // The link must be entered in both lists, because RemoveRedundantWires drops a wire
            // that is missing from either. AddWire has already checked that both have room.
            Append(m_elements, a, b);
            Append(m_elements, b, a);
            PushHistory();
        };
        // Starting marks s and g meet target marks d and f, right sides as they are and left sides
        // negated. Releasing on the mark where the wire began adds nothing.
        if (s && d && d != s) link(d, s);
        if (g && d) link(d, -g);
        if (s && f) link(s, -f);
        if (g && f && f != g) link(-g, -f);
        m_nLinkFrom = m_nLinkTo = 0;
    }
    m_nDragElement = 0;
}

void CImpSim::EditElement()
{
    m_nDragElement = m_nSelElement = 0;
    m_nHoverFrom = m_nHoverTo = m_nLinkFrom = m_nLinkTo = 0;
    const vnk::POINT p = DeviceToCircuit(m_ptDblClk.x, m_ptDblClk.y);
    m_nEditElement = HitElement(p.x, p.y);
    if (m_nEditElement) {
        m_nSelElement = m_nEditElement;
        // The dialog works on a copy, so cancelling it leaves the element untouched.
        Element edited = m_elements[m_nEditElement];
        if (m_editElementDialog && m_editElementDialog(edited)) {
            MarkEdited();
            Element& e = m_elements[m_nEditElement];
            e = edited;
            // The parameter count is taken again from the type the dialog returned, and the loops
            // below depend on it.
            e.nParams = circuit::ParamCount(e.nType);
            int fixed = 0;
            for (int k = 0; k < e.nParams; ++k) fixed += e.bFixed[k] ? 1 : 0;
            e.nFree = e.nParams - fixed;
            // Must come before the loop over fixed parameters, so that the limits and the fit
            // value of this parameter also become 0.5.
            if (e.nType == circuit::CET_WARBURG) {
                e.fParam[1] = 0.5f;
                e.bFixed[1] = 1;
            }
            for (int k = 0; k < e.nParams; ++k)
                if (e.bFixed[k]) {
                    // A fixed parameter has its range closed to a single value, and the fit array
                    // gets the same value.
                    e.fMin[k] = e.fMax[k] = e.fParam[k];
                    m_fFitParams[m_nEditElement][k] = e.fParam[k];
                }
            PushHistory();
            m_bShowFitStatus = 0;
        }
    }
    m_nSelWire = m_nSelSegment = 0;
}
