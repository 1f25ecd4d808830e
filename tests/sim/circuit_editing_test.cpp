// The circuit editor through its input path (mouse points in view pixels, then the pending
// request executed): the limits it keeps, what lies under the mouse, the element being
// dragged, the alerts and the colours and places of its canvas texts.
#include "CircuitBuilder.h"
#include "platform/RecordingSurface.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace circuit;
using vnk::test::CircuitBuilder;

// A view of 10000 x 10000 pixels: a pixel is a circuit unit, y downwards.
void SquareView(CImpSim& s)
{
    s.m_rcWindow = {0, 0, 10000, 10000};
    s.RunPendingCommand(); // takes the scales
}
void Down(CImpSim& s, int x, int y)
{
    s.MouseDown(x, 10000 - y);
    s.RunPendingCommand();
}
void Move(CImpSim& s, int x, int y)
{
    s.MouseMove(x, 10000 - y);
    s.RunPendingCommand();
}
void Up(CImpSim& s, int x, int y)
{
    s.MouseUp(x, 10000 - y);
    s.RunPendingCommand();
}
int Place(CircuitBuilder& b, int32_t type, int x, int y)
{
    const int n = b.Add(type, 1);
    b.Sim().m_elements[n].x = x;
    b.Sim().m_elements[n].y = y;
    return n;
}

// Each limit of the editor as a row: what the user does, what the editor says, and what is
// left of the circuit.
TEST(CircuitEditing, LimitsTheEditorKeeps)
{
    struct Row {
        const char* name;
        std::function<void(CircuitBuilder&)> act;
        std::function<void(const CImpSim&, const vnk::test::PromptRecorder&)> check;
    };
    const Row rows[] = {
        {"an 18th element",
         [](CircuitBuilder& b) {
             for (int i = 0; i < kMaxElements; ++i) b.Add(CET_RESISTOR, 1);
             b.Sim().m_nCommand = 6;
             Move(b.Sim(), 5000, 9000);
             Down(b.Sim(), 5000, 9000);
         },
         [](const CImpSim& s, const vnk::test::PromptRecorder& boxes) {
             ASSERT_EQ(boxes.Texts().size(), 1u);
             EXPECT_EQ(boxes.Texts()[0], "元件数不能超过(Number of Elements can't over) 17 个");
             EXPECT_EQ(s.m_nNodes, kMaxNodeIndex);
             EXPECT_EQ(s.m_nCommand, 0); // the insert is used up
         }},
        {"an insert where neither place beside is free",
         [](CircuitBuilder& b) {
             Place(b, CET_RESISTOR, 5000, 5000);
             Place(b, CET_RESISTOR, 3600, 5000);
             b.Sim().m_nCommand = 7;
             Move(b.Sim(), 5200, 5100); // the symbol hangs at (-200, -100) from the mouse
             Down(b.Sim(), 5200, 5100);
         },
         [](const CImpSim& s, const vnk::test::PromptRecorder&) {
             EXPECT_EQ(s.m_nNodes, 4);
             EXPECT_EQ(s.m_strCanvasMessage, "Disallow,again...");
             EXPECT_EQ(s.m_crCanvasMessage, vnk::RGB(190, 0, 0));
         }},
        {"an element dragged off the canvas",
         [](CircuitBuilder& b) {
             const int r = Place(b, CET_RESISTOR, 5000, 5000);
             const int c = Place(b, CET_CAPACITOR, 7000, 5000);
             b.Wire(1, -r);
             b.Wire(r, -c);
             Down(b.Sim(), 5200, 5000);
             Move(b.Sim(), 3000, 5000);
             Move(b.Sim(), 250, 5000); // the symbol's left end at x = 50
         },
         [](const CImpSim& s, const vnk::test::PromptRecorder&) {
             EXPECT_EQ(s.m_nNodes, 3);
             EXPECT_EQ(s.m_elements[3].nType, CET_CAPACITOR);
             EXPECT_EQ(s.m_nWires, 0);
             EXPECT_TRUE(s.m_history.CanUndo());
         }},
        {"an element dropped on a wire",
         [](CircuitBuilder& b) {
             const int r = Place(b, CET_RESISTOR, 2000, 5000);
             const int c = Place(b, CET_CAPACITOR, 7000, 5000);
             b.Wire(r, -c); // straight along y = 5000 from 2400 to 7000
             b.Sim().m_nCommand = 8;
             Move(b.Sim(), 4700, 5100);
             Down(b.Sim(), 4700, 5100);
             Up(b.Sim(), 4700, 5100);
         },
         [](const CImpSim& s, const vnk::test::PromptRecorder&) {
             ASSERT_EQ(s.m_nNodes, 5);
             EXPECT_EQ(s.m_elements[5].nType, CET_INDUCTOR);
             ASSERT_EQ(s.m_nWires, 2);
             EXPECT_EQ(s.m_wires[1].nEndA, 3);
             EXPECT_EQ(s.m_wires[1].nEndB, -5);
             EXPECT_EQ(s.m_wires[2].nEndA, 5);
             EXPECT_EQ(s.m_wires[2].nEndB, -4);
             EXPECT_EQ(s.m_elements[5].nLeft, 1);
             EXPECT_EQ(s.m_elements[5].left[1], 3);
             EXPECT_EQ(s.m_elements[4].left[1], 5);
         }},
        {"a 41st wire",
         [](CircuitBuilder& b) {
             int e[8];
             for (int& k : e) k = b.Add(CET_RESISTOR, 1);
             int wires = 0;
             for (int i = 0; i < 8 && wires < kMaxWireIndex; ++i)
                 for (int j = 0; j < 8 && wires < kMaxWireIndex; ++j)
                     if (i != j) b.Wire(e[i], -e[j]), ++wires;
             b.Sim().AddWire(1, -e[0]);
         },
         [](const CImpSim& s, const vnk::test::PromptRecorder&) {
             EXPECT_EQ(s.m_nWires, kMaxWireIndex);
             EXPECT_EQ(s.m_strCanvasMessage, "The on-line is too many!");
             EXPECT_EQ(s.m_elements[1].nRight, 0);
         }},
        {"a 20th wire on one connector",
         [](CircuitBuilder& b) {
             const int r = b.Add(CET_RESISTOR, 1);
             int others[16];
             for (int& k : others) k = b.Add(CET_RESISTOR, 1);
             for (int k : others) b.Wire(r, -k);
             for (int i = 0; i < 3; ++i) b.Wire(r, others[i]);
             ASSERT_EQ(b.Sim().m_elements[r].nRight, kMaxListEntries);
             b.Sim().AddWire(r, others[3]);
         },
         [](const CImpSim& s, const vnk::test::PromptRecorder&) {
             EXPECT_EQ(s.m_nWires, 19);
             EXPECT_EQ(s.m_elements[3].nRight, kMaxListEntries);
             EXPECT_EQ(s.m_strCanvasMessage, "The on-line is too many!");
         }},
        {"a wire end with 19 corners dragged",
         [](CircuitBuilder& b) {
             const int r = Place(b, CET_RESISTOR, 1000, 3000);
             const int c = Place(b, CET_CAPACITOR, 6000, 3000);
             b.Wire(r, -c);
             CImpSim::Wire& w = b.Sim().m_wires[1];
             w.nCorners = kMaxCorners;
             for (int k = 0; k <= kMaxCorners; ++k) w.pt[k] = {1400 + 100 * k, 3000};
             Down(b.Sim(), 3250, 3000); // on the last segment, 3200..3300
             Move(b.Sim(), 3250, 3500);
         },
         [](const CImpSim& s, const vnk::test::PromptRecorder&) {
             EXPECT_EQ(s.m_strCanvasMessage, "The twist is too many!");
             EXPECT_EQ(s.m_wires[1].nCorners, kMaxCorners);
             EXPECT_EQ(s.m_wires[1].pt[kMaxCorners].y, 3000);
             EXPECT_EQ(s.m_nSelWire, 0);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        vnk::test::PromptRecorder boxes;
        CircuitBuilder b;
        SquareView(b.Sim());
        row.act(b);
        row.check(b.Sim(), boxes);
    }
}

// The zones under the mouse, at their edges (all comparisons strict): the terminals, an
// element's body with its left connector, and its right connector.
TEST(CircuitEditing, HitTestZones)
{
    CircuitBuilder b;
    CImpSim& s = b.Sim();
    Place(b, CET_RESISTOR, 5000, 5000);
    SquareView(s);
    const struct {
        int x, y, part;
    } cases[] = {
        {1, 5000, 1},      {0, 5000, 0},      {699, 5000, 1},  {700, 5000, 0},  {300, 4001, 1},
        {300, 4000, 0},    {300, 5999, 1},    {300, 6000, 0},  {9201, 5000, 2}, {9200, 5000, 0},
        {9999, 5999, 2},   {4601, 5000, 3},   {4600, 5000, 0}, {5199, 5000, 3}, {5200, 5000, 0},
        {5201, 5000, 103}, {5799, 5000, 103}, {5800, 5000, 0}, {5000, 5499, 3}, {5000, 5500, 0},
        {5000, 4501, 3},   {5000, 4500, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s.HitTest(c.x, 10000 - c.y), c.part) << c.x << ", " << c.y;
    // A move decides from it whether the canvas has something new to show.
    EXPECT_TRUE(s.MoveWantsRepaint(103));
    s.m_nHoverFrom = 3;
    EXPECT_FALSE(s.MoveWantsRepaint(103)); // the connector already marked
    EXPECT_FALSE(s.MoveWantsRepaint(0));
    s.m_nCommand = 6;
    EXPECT_TRUE(s.MoveWantsRepaint(0)); // the element to insert follows the mouse
    EXPECT_EQ(s.CursorFor(false), CImpSim::kCursorGrab);
    s.m_nCommand = 0;
    EXPECT_EQ(s.CursorFor(false), CImpSim::kCursorNormal);
}

// Where the canvas shows a resistor: the first line of its symbol, from its left end.
bool ResistorAt(const vnk::RecordingSurface& dc, int x, int y)
{
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Line))
        if (op.pts[0].x == x && op.pts[0].y == y && op.pts[1].x == x + 102 && op.pts[1].y == y)
            return true;
    return false;
}

// The element follows the mouse while it is dragged, label and all, and stays there on
// release.
TEST(CircuitDrawing, TheDraggedElementIsDrawnAtTheMouse)
{
    CircuitBuilder b;
    CImpSim& s = b.Sim();
    Place(b, CET_RESISTOR, 3000, 5000);
    s.m_rcWindow = {0, 0, 1000, 625};
    vnk::RecordingSurface dc(1000, 625);
    s.MouseDown(320, 313); // (3200, 4992) in circuit units: on the body
    s.RunPendingCommand();
    ASSERT_EQ(s.m_nDragElement, 3);
    s.MouseMove(520, 188); // 2000 units right, 2000 up
    s.RunPendingCommand();
    s.Draw(&dc);
    EXPECT_TRUE(ResistorAt(dc, 5000, 7000));
    EXPECT_FALSE(ResistorAt(dc, 3000, 5000));
    bool labelMoved = false;
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text))
        labelMoved |= op.text == "R" && op.pts[0].y > 7000;
    EXPECT_TRUE(labelMoved);
    s.MouseUp(520, 188);
    s.RunPendingCommand();
    EXPECT_EQ(s.m_elements[3].x, 5000);
    EXPECT_EQ(s.m_elements[3].y, 7000);
}

// Cut sounds the alert once it has cut; the label is centred on the font's widest glyph;
// the editor's messages take the canvas's text colour, its two refusals their dark red.
TEST(CircuitDrawing, CutAlertLabelCentreAndMessageColours)
{
    vnk::test::PromptRecorder boxes;
    CircuitBuilder b;
    CImpSim& s = b.Sim();
    const int r = Place(b, CET_RESISTOR, 3000, 5000);
    Place(b, CET_RESISTOR, 6000, 5000);
    b.Wire(1, -r);
    s.m_rcWindow = {0, 0, 1000, 625};
    vnk::RecordingSurface dc(1000, 625);
    s.Draw(&dc);
    const int widest = dc.GetTextMetrics().tmMaxCharWidth;
    ASSERT_GT(widest, dc.GetTextMetrics().tmAveCharWidth);
    // "R" and "1": a length of 1 + 2/2 characters round x + 200.
    bool centred = false;
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text))
        centred |= op.text == "R" && op.pts[0].x == 3000 + 200 - 2 * widest / 2;
    EXPECT_TRUE(centred);

    EXPECT_EQ(s.AddWire(1, -r), 0);
    dc.Clear();
    s.Draw(&dc);
    bool blue = false;
    for (const vnk::DrawOp& op : dc.OpsOf(vnk::DrawOp::Text))
        if (op.text == "Repeat link!") blue = op.color == vnk::RGB(0, 0, 255);
    EXPECT_TRUE(blue);

    s.m_nSelElement = 4;
    s.m_nCommand = ISC_CUT;
    const int beeps = boxes.Beeps();
    s.RunPendingCommand();
    EXPECT_EQ(s.m_nNodes, 3);
    EXPECT_EQ(boxes.Beeps(), beeps + 1);
}

} // namespace
