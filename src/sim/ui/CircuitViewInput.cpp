/*
 * Turns the mouse and key events of a CRoView into calls on the document's CImpSim while the
 * technique is TECH_IMP and circuit mode is on. Handled input goes to CImpSim first, then
 * RunCircuitPending carries out what it left pending, and mouse input ends by choosing the cursor.
 * A true result from the filter consumes the event; false lets it go on to the view.
 */
#include "sim/ui/CircuitViewInput.h"

#include "document/CRoDoc.h"
#include "platform/ui/CursorService.h"
#include "technique/TechniqueId.h"
#include "view/ui/CRoView.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// The scan codes the editor knows (Esc, the arrows, Delete).
int ScanCode(int key)
{
    // 0 stands for a key the editor does not handle; eventFilter then leaves the event to the
    // view.
    switch (key) {
    case Qt::Key_Escape: return 1;
    case Qt::Key_Up: return 72;
    case Qt::Key_Left: return 75;
    case Qt::Key_Right: return 77;
    case Qt::Key_Down: return 80;
    case Qt::Key_Delete: return 83;
    default: return 0;
    }
}

} // namespace

// The view is also the QObject parent, so it deletes this object. The constructor does not install
// the filter; whoever creates the object has to do that.
CircuitViewInput::CircuitViewInput(CRoView* view) : QObject(view), m_pView(view)
{
    // Without tracking, Qt reports moves only while a button is held, and hovering could change
    // neither highlight nor cursor.
    view->setMouseTracking(true);
    view->setFocusPolicy(Qt::StrongFocus);
}

bool CircuitViewInput::eventFilter(QObject* watched, QEvent* event)
{
    CRoDoc* doc = m_pView->GetDocument();
    if (watched != m_pView || !doc || doc->m_nTechnique != TECH_IMP || !doc->m_bCircuitMode)
        return false;
    CImpSim& s = doc->m_impSim;
    // Refreshed before the event is handled, so that hit tests after a resize use the current
    // size.
    s.m_rcWindow = vnk::RECT{0, 0, m_pView->width(), m_pView->height()};
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(event);
        const int x = me->pos().x(), y = me->pos().y();
        // While a fit runs the circuit holds still: the fit's result goes back into it.
        if (s.IsFitRunning()) {
            SetCursor(CImpSim::kCursorFitting);
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            s.MouseMove(x, y);
            // What lies under the mouse decides whether the canvas has anything to show.
            if (s.MoveWantsRepaint(s.HitTest(x, y))) doc->RunCircuitPending();
            SetCursor(s.CursorFor((me->buttons() & Qt::LeftButton) != 0));
            return true;
        }
        // Other buttons are not consumed, so the view still gets them.
        if (me->button() != Qt::LeftButton) return false;
        if (event->type() == QEvent::MouseButtonPress) s.MouseDown(x, y);
        else if (event->type() == QEvent::MouseButtonRelease) s.MouseUp(x, y);
        else s.DoubleClick(x, y);
        doc->RunCircuitPending();
        SetCursor(s.CursorFor(event->type() == QEvent::MouseButtonPress));
        return true;
    }
    case QEvent::KeyPress: {
        const int code = ScanCode(static_cast<QKeyEvent*>(event)->key());
        // While a fit runs only Esc is heard.
        if (code == 0 || (s.IsFitRunning() && code != 1)) return false;
        s.KeyDown(code);
        doc->RunCircuitPending();
        return true;
    }
    default: return false;
    }
}

void CircuitViewInput::SetCursor(int resource)
{
    vnk::SetWidgetCursor(m_pView, resource == CImpSim::kCursorFitting ? vnk::CursorShape::Wait
                                  : resource == CImpSim::kCursorGrab  ? vnk::CursorShape::Cross
                                                                      : vnk::CursorShape::Arrow);
}
