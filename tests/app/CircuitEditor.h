#pragma once
// The circuit editor as a person works it: the circuit toolbar's buttons clicked, elements
// placed and wires drawn with the mouse on the view, at points given in circuit units
// (0..10000 across and up the view).
#include "GuiSession.h"

#include <QPoint>

#include <string>

class QToolBar;
class QWidget;

namespace vnk::test {

class CircuitEditor {
public:
    // The circuit buttons the tests use.
    static constexpr unsigned kUndo = 32942, kRedo = 32943, kRank = 32944, kCut = 32947,
                              kResistance = 32948, kCapacitance = 32949, kParam = 32955,
                              kSimulate = 32956, kFitting = 32957, kFitStop = 32958;

    explicit CircuitEditor(GuiSession& s) : m_s(s) {}
    QToolBar* Bar();
    // Clicks the toolbar button; false when it is missing or greyed.
    bool Button(unsigned id);
    QWidget* View();
    // The view's point of a circuit point.
    QPoint At(int x, int y);
    void Move(int x, int y, bool buttonDown = false);
    void Press(int x, int y);
    void Release(int x, int y);
    // An element button, then a click on the canvas that puts the element's left end at
    // (x, y).
    void Place(unsigned button, int x, int y);
    // A press on one connector, the mouse moved over, a release on the other.
    void Wire(int x0, int y0, int x1, int y1);
    // Param: the simulation grid typed into its dialog; "" when the dialog came and went.
    std::string Grid(const char* highHz, const char* lowHz, const char* perDecade);
    // A double click on the element at (x, y), its dialog (of that title) given the value of
    // its first parameter; "" when the dialog came and went.
    std::string EditValue(int x, int y, const char* title, const char* value);
    // R0 at (2000, 5000), R1 at (5000, 6000), C1 at (5000, 4000), wired between the
    // terminals: R0-(R1||C1), the Randles circuit without diffusion.
    void BuildRandles();

private:
    GuiSession& m_s;
};

} // namespace vnk::test
