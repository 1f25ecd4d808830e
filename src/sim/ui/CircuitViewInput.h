#pragma once
// Mouse and key input of a view that shows the circuit editor: recorded in the document's
// circuit object and executed at once (not in the paint), then the view repaints; a move
// that shows nothing new waits for the next input. While a fit runs only Esc is heard.
#include <QObject>

class CRoView;

class CircuitViewInput : public QObject {
public:
    explicit CircuitViewInput(CRoView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The circuit cursor of that resource (CImpSim::kCursor...).
    void SetCursor(int resource);
    CRoView* m_pView;
};
