#pragma once
// Mouse and key input of a view that shows the circuit editor: recorded in the document's
// circuit object and executed at once (not in the paint), then the view repaints.
#include <QObject>

class CRoView;

class CircuitViewInput : public QObject {
public:
    explicit CircuitViewInput(CRoView* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CRoView* m_pView;
};
