/*
 * Works the circuit editor through widget events: buttons are clicked on the toolbar, and mouse
 * events go to the document's view after At() turns circuit units into pixels. Place and Wire are
 * built from Move, Press and Release, and BuildRandles from those two. The dialog helpers prepare
 * a ModalScript before the click that opens the dialog. The session is held by reference, so it
 * must outlive the editor.
 */
#include "CircuitEditor.h"
#include "ModalScript.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace vnk::test {

QToolBar* CircuitEditor::Bar() { return m_s.Frame().findChild<QToolBar*>("412"); }

bool CircuitEditor::Button(unsigned id)
{
    // The states are refreshed first, or isEnabled() below would answer for an earlier moment.
    m_s.Frame().Router().UpdateAll();
    QAction* a = m_s.Frame().Router().Action(id);
    auto* b = qobject_cast<QToolButton*>(Bar()->widgetForAction(a));
    if (!b || !b->isEnabled()) return false;
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
    return true;
}

QWidget* CircuitEditor::View() { return m_s.DocumentWindow()->View(); }

QPoint CircuitEditor::At(int x, int y)
{
    // Pixels count down from the top while circuit y counts up, hence 10000 - y. In a view of 800
    // x 600, (2000, 4000) becomes (160, 360).
    return QPoint(int(double(x) * View()->width() / 10000),
                  int((10000.0 - y) * View()->height() / 10000));
}

void CircuitEditor::Move(int x, int y, bool buttonDown)
{
    const QPoint p = At(x, y);
    const Qt::MouseButtons buttons = buttonDown ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent move(QEvent::MouseMove, p, View()->mapToGlobal(p), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(View(), &move);
}

void CircuitEditor::Press(int x, int y)
{
    QTest::mousePress(View(), Qt::LeftButton, Qt::NoModifier, At(x, y));
}

void CircuitEditor::Release(int x, int y)
{
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::NoModifier, At(x, y));
}

void CircuitEditor::Place(unsigned button, int x, int y)
{
    // A failure here ends only this Place(); BuildRandles goes on to its next step.
    ASSERT_TRUE(Button(button));
    // The symbol to insert hangs at (-200, -100) from the mouse.
    Move(x + 200, y + 100);
    Press(x + 200, y + 100);
    Release(x + 200, y + 100);
}

void CircuitEditor::Wire(int x0, int y0, int x1, int y1)
{
    Move(x0, y0);
    Press(x0, y0);
    Move((x0 + x1) / 2, (y0 + y1) / 2, true);
    Move(x1, y1, true);
    Release(x1, y1);
}

namespace {
void Type(QWidget& w, int id, const char* text)
{
    if (auto* e = Control<QLineEdit>(w, id)) e->setText(text);
}
} // namespace

std::string CircuitEditor::Grid(const char* highHz, const char* lowHz, const char* perDecade)
{
    ModalScript grid;
    // Registered before the click, because the dialog is modal and the click returns only after it
    // has closed.
    grid.Expect("grid", ModalScript::TitleIs("Impedance Simulation Param"), [&](QWidget& w) {
        Type(w, 349, highHz);
        Type(w, 350, lowHz);
        Type(w, 353, perDecade);
        Control<QPushButton>(w, 1)->click();
    });
    if (!Button(kParam)) return "Param is greyed";
    return grid.Done() ? "" : grid.Report();
}

std::string CircuitEditor::EditValue(int x, int y, const char* title, const char* value)
{
    ModalScript script;
    script.Expect(title, ModalScript::TitleIs(title), [value](QWidget& w) {
        Type(w, 350, value);
        Control<QPushButton>(w, 1)->click();
    });
    QTest::mouseDClick(View(), Qt::LeftButton, Qt::NoModifier, At(x, y));
    return script.Done() ? "" : script.Report();
}

void CircuitEditor::BuildRandles()
{
    Place(kResistance, 2000, 5000);
    Place(kResistance, 5000, 6000);
    Place(kCapacitance, 5000, 4000);
    // Wires meet an element 100 left of its placing point or 450 right of it: R0, placed at 2000,
    // is wired at 1900 and 2450.
    Wire(400, 5000, 1900, 5000);  // left terminal - R0
    Wire(2450, 5000, 4900, 6000); // R0 - R1
    Wire(2450, 5000, 4900, 4000); // R0 - C1
    Wire(5450, 6000, 9500, 5000); // R1 - right terminal
    Wire(5450, 4000, 9500, 5000); // C1 - right terminal
}

} // namespace vnk::test
