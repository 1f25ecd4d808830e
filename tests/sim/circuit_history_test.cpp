// Undo and redo over the circuit's snapshots, the labels' number format, and the editor's
// element operations that renumber and refuse.
#include "CircuitBuilder.h"
#include "platform/RecordingSurface.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace circuit;
using vnk::test::CircuitBuilder;

TEST(CircuitHistory, KeepsFiftyStepsAndRedoesForward)
{
    vnk::test::PromptRecorder boxes;
    CircuitBuilder b;
    CImpSim& s = b.Sim();
    s.PushHistory(); // no element yet: nothing recorded
    EXPECT_FALSE(s.m_history.CanUndo());
    const int r = b.Add(CET_RESISTOR, 1);
    b.Wire(1, -r);
    // 60 snapshots, each with its own value of the resistor.
    for (int i = 0; i < 60; ++i) {
        s.m_elements[r].fParam[0] = float(i);
        s.PushHistory();
    }
    s.m_elements[r].fParam[0] = 99;
    int steps = 0;
    while (s.m_history.CanUndo()) {
        s.UndoRedo(true);
        ++steps;
    }
    EXPECT_EQ(steps, 50);
    EXPECT_EQ(s.m_history.Position(), 50);
    EXPECT_EQ(s.m_elements[r].fParam[0], 9.0f); // the 51 newest snapshots were kept
    const int beeps = boxes.Beeps();
    s.UndoRedo(true);
    EXPECT_EQ(boxes.Beeps(), beeps + 1);
    EXPECT_EQ(s.m_elements[r].fParam[0], 9.0f);
    for (int i = 0; i < 50; ++i) s.UndoRedo(false);
    EXPECT_EQ(s.m_elements[r].fParam[0], 59.0f);
    EXPECT_FALSE(s.m_history.CanRedo());
}

TEST(CircuitHistory, RestoredDiffusionElementsGetTheirSecondValue)
{
    CircuitBuilder b;
    CImpSim& s = b.Sim();
    const int w = b.Add(CET_WARBURG, 1e-3f);
    s.m_elements[w].fParam[1] = 0;
    s.PushHistory();
    s.PushHistory();
    s.UndoRedo(true);
    EXPECT_EQ(s.m_elements[w].fParam[1], 0.5f);
}

TEST(CircuitEditing, DeletingAnElementRenumbersTheRest)
{
    CircuitBuilder b;
    CImpSim& s = b.Sim();
    const int a = b.Add(CET_RESISTOR, 1), c = b.Add(CET_CAPACITOR, 2e-6f),
              d = b.Add(CET_INDUCTOR, 3e-3f);
    b.Wire(1, -a);
    b.Wire(a, -c);
    b.Wire(c, -d);
    b.Wire(d, -2);
    s.PushHistory(); // as the editor does after each wire
    s.m_nSelElement = c;
    s.CutSelection();
    ASSERT_EQ(s.m_nNodes, 4);
    EXPECT_EQ(s.m_elements[4].nType, CET_INDUCTOR);
    EXPECT_EQ(s.m_elements[4].fParam[0], 3e-3f);
    ASSERT_EQ(s.m_nWires, 2);
    EXPECT_EQ(s.m_wires[1].nEndA, 1);
    EXPECT_EQ(s.m_wires[1].nEndB, -3);
    EXPECT_EQ(s.m_wires[2].nEndA, 4);
    EXPECT_EQ(s.m_wires[2].nEndB, -2);
    EXPECT_EQ(s.m_elements[3].nRight, 0);
    EXPECT_EQ(s.m_elements[2].left[1], 4);
    // Undo brings the element and its wires back.
    s.UndoRedo(true);
    EXPECT_EQ(s.m_nNodes, 5);
    EXPECT_EQ(s.m_nWires, 4);
}

TEST(CircuitEditing, WiresThatMayNotBe)
{
    vnk::test::PromptRecorder boxes;
    CircuitBuilder b;
    CImpSim& s = b.Sim();
    const int r = b.Add(CET_RESISTOR, 1);
    const struct {
        const char* name;
        int a, b;
        const char* message;
    } cases[] = {
        {"terminals joined", 1, -2, "Can not Allow!"},
        {"left terminal to a right connector", 1, r, "Can not Allow!"},
        {"right terminal to a left connector", -2, -r, "Can not Allow!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(s.AddWire(c.a, c.b), 0);
        EXPECT_EQ(s.m_strCanvasMessage, c.message);
        EXPECT_EQ(s.m_nWires, 0);
    }
    b.Wire(1, -r);
    EXPECT_EQ(s.AddWire(1, -r), 0);
    EXPECT_EQ(s.m_strCanvasMessage, "Repeat link!");
    // A full connection list: CircuitEditing.LimitsTheEditorKeeps fills one to its 19 entries.
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(CircuitDrawing, LabelNumbersAndShortedMarks)
{
    const struct {
        float v;
        const char* text;
    } values[] = {{1e22f, "Great"}, {5e-21f, "0"},          {0.0001f, "0.0001"},
                  {1e-5f, "1e-5"},  {123456.0f, "1.235e5"}, {47, "47"}};
    for (const auto& c : values) {
        std::string t = CImpSim::FormatValue(c.v);
        CImpSim::TrimExponent(t);
        EXPECT_EQ(t, c.text);
    }
    CircuitBuilder b;
    CImpSim& s = b.Sim();
    const int r = b.Add(CET_RESISTOR, 50), c = b.Add(CET_CAPACITOR, 1e-6f);
    b.Wire(1, -r);
    b.Wire(r, -2);
    b.Wire(-c, c);
    s.m_nSelElement = r;
    vnk::RecordingSurface dc(1000, 625);
    s.m_rcWindow = {0, 0, 1000, 625};
    s.Draw(&dc);
    const std::vector<std::string> texts = dc.Texts();
    auto has = [&](const char* t) {
        return std::find(texts.begin(), texts.end(), t) != texts.end();
    };
    EXPECT_TRUE(has("shorted!"));
    EXPECT_TRUE(has("R"));
    EXPECT_TRUE(has("50"));
    EXPECT_TRUE(has("1e-6"));
}

} // namespace

namespace {

TEST(CircuitArrange, RankPlacesColumnsAndRows)
{
    {
        SCOPED_TRACE("one resistor between the terminals");
        CircuitBuilder b;
        CImpSim& s = b.Sim();
        const int r = b.Add(CET_RESISTOR, 1);
        b.Wire(1, -r);
        b.Wire(r, -2);
        s.m_nArrangeMode = 4;
        s.ArrangeCircuit();
        EXPECT_EQ(s.m_elements[r].x, 4000);
        EXPECT_EQ(s.m_elements[r].y, 5000);
    }
    {
        SCOPED_TRACE("R0 then R1 || C1");
        CircuitBuilder b;
        CImpSim& s = b.Sim();
        const int r0 = b.Add(CET_RESISTOR, 1), r1 = b.Add(CET_RESISTOR, 1),
                  c1 = b.Add(CET_CAPACITOR, 1e-6f);
        b.Wire(1, -r0);
        b.Wire(r0, -r1);
        b.Wire(r0, -c1);
        b.Wire(r1, -2);
        b.Wire(c1, -2);
        int col[kMaxNodes], row[kMaxNodes];
        EXPECT_EQ(s.AssignColumns(col), 2);
        EXPECT_EQ(col[r0], 1);
        EXPECT_EQ(col[r1], 2);
        EXPECT_EQ(col[c1], 2);
        EXPECT_EQ(s.AssignRows(col, row), 2);
        s.ArrangeCircuit();
        EXPECT_EQ(s.m_elements[r0].y, 5000);
        EXPECT_EQ(s.m_elements[r1].x, s.m_elements[c1].x);
        EXPECT_GT(s.m_elements[r1].x, s.m_elements[r0].x);
        EXPECT_NE(s.m_elements[r1].y, s.m_elements[c1].y);
        // The wires follow the elements.
        EXPECT_EQ(s.m_wires[1].pt[20].x, s.m_elements[r0].x);
    }
    {
        SCOPED_TRACE("nothing at the left terminal: nothing moves");
        CircuitBuilder b;
        CImpSim& s = b.Sim();
        const int r = b.Add(CET_RESISTOR, 1);
        b.Wire(r, -2);
        const int x = s.m_elements[r].x, y = s.m_elements[r].y;
        b.Add(CET_RESISTOR, 1);
        s.ArrangeCircuit();
        EXPECT_EQ(s.m_elements[r].x, x);
        EXPECT_EQ(s.m_elements[r].y, y);
    }
}

// The arrangement modes order the rows of the widest column differently; in the centred
// modes the column whose member lands on the main line opens round it.
TEST(CircuitArrange, ModesOrderRowsAndOpenRoundTheMainLine)
{
    struct Case {
        int mode;
        int parallel;        // members of the column after R0
        std::vector<int> ys; // R0, then the parallel members in node order
    } cases[] = {
        {4, 2, {5000, 7500, 5000}}, // rows bottom-up from the last member, not centred
        {3, 2, {5000, 6250, 3750}},       {2, 2, {5000, 6250, 3750}}, // the mode's member first
        {1, 2, {5000, 3750, 6250}},                                   // members in order
        {3, 3, {5000, 3750, 8750, 1250}}, // the member on y = 5000 moves down, the rows above it up
        {4, 3, {5000, 8750, 6250, 3750}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << ", " << c.parallel << " in parallel");
        CircuitBuilder b;
        CImpSim& s = b.Sim();
        const int r0 = b.Add(CET_RESISTOR, 1);
        std::vector<int> p;
        for (int i = 0; i < c.parallel; ++i) p.push_back(b.Add(CET_RESISTOR, 1));
        b.Wire(1, -r0);
        for (int k : p) b.Wire(r0, -k);
        for (int k : p) b.Wire(k, -2);
        s.m_nArrangeMode = c.mode;
        s.ArrangeCircuit();
        std::vector<int> ys{s.m_elements[r0].y};
        for (int k : p) ys.push_back(s.m_elements[k].y);
        EXPECT_EQ(ys, c.ys);
        for (int k : p) EXPECT_EQ(s.m_elements[k].x, s.m_elements[p[0]].x);
    }
}

TEST(CircuitArrange, MoveRefusesToLeaveTheCanvas)
{
    vnk::test::PromptRecorder boxes;
    CircuitBuilder b;
    CImpSim& s = b.Sim();
    const int a = b.Add(CET_RESISTOR, 1), c = b.Add(CET_RESISTOR, 1);
    s.m_elements[a].x = 8000;
    s.m_elements[c].x = 8700;
    s.m_nDirection = 1;
    s.MoveCircuit();
    EXPECT_EQ(s.m_nDirection, 0);
    EXPECT_EQ(s.m_elements[a].x, 8000);
    EXPECT_EQ(s.m_elements[c].x, 8500); // clamped first
    s.m_nDirection = 2;
    s.MoveCircuit();
    EXPECT_EQ(s.m_elements[a].x, 7000);
}

// A wire whose straight run would cross the body of its own end element bends round it, and
// a run lying on an earlier wire between other elements steps aside.
TEST(CircuitRouting, WiresBendRoundTheirEndAndStepAsideFromEarlierWires)
{
    using Pt = std::pair<int, int>;
    auto points = [](const CImpSim::Wire& w) {
        std::vector<Pt> p{{w.pt[0].x, w.pt[0].y}};
        for (int k = 1; k <= w.nCorners; ++k) p.emplace_back(w.pt[k].x, w.pt[k].y);
        p.emplace_back(w.pt[20].x, w.pt[20].y);
        return p;
    };
    const struct {
        const char* name;
        int y;                // the element's height; the left terminal is at 5000
        std::vector<Pt> wire; // start, corners, end
    } ends[] = {
        {"element below: under its body",
         4000,
         {{300, 5000}, {450, 5000}, {450, 3700}, {3550, 3700}, {3550, 4000}, {3400, 4000}}},
        {"element above: over its body",
         6000,
         {{300, 5000}, {450, 5000}, {450, 6300}, {3550, 6300}, {3550, 6000}, {3400, 6000}}},
    };
    for (const auto& c : ends) {
        SCOPED_TRACE(c.name);
        CircuitBuilder b;
        CImpSim& s = b.Sim();
        const int r = b.Add(CET_RESISTOR, 1);
        s.m_elements[r].x = 3000;
        s.m_elements[r].y = c.y;
        // The left terminal to the element's right connector: the run at the element's
        // height would pass through it.
        b.Wire(1, r);
        EXPECT_EQ(points(s.m_wires[1]), c.wire);
    }
    {
        SCOPED_TRACE("a vertical run on an earlier wire moves 100 to the side");
        CircuitBuilder b;
        CImpSim& s = b.Sim();
        const int e3 = b.Add(CET_RESISTOR, 1), e4 = b.Add(CET_RESISTOR, 1),
                  e5 = b.Add(CET_RESISTOR, 1), e6 = b.Add(CET_RESISTOR, 1);
        const Pt at[] = {{1000, 5000}, {1700, 5000}, {1700, 6000}, {1700, 4000}};
        for (int k = 0; k < 4; ++k) {
            s.m_elements[e3 + k].x = at[k].first;
            s.m_elements[e3 + k].y = at[k].second;
        }
        // Level neighbours: the wire dips at x = 1550, the stub end of both connectors.
        b.Wire(e3, -e4);
        EXPECT_EQ(points(s.m_wires[1]), (std::vector<Pt>{{1400, 5000},
                                                         {1550, 5000},
                                                         {1550, 4700},
                                                         {1550, 4700},
                                                         {1550, 5000},
                                                         {1700, 5000}}));
        // The two stacked elements' left connectors: their run at x = 1550 would lie on it.
        b.Wire(-e5, -e6);
        EXPECT_EQ(points(s.m_wires[2]),
                  (std::vector<Pt>{
                      {1700, 6000}, {1550, 6000}, {1450, 6000}, {1450, 4000}, {1700, 4000}}));
    }
}

} // namespace
