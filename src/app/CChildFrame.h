#pragma once
// A document window: an MDI child that hosts the document's view. Closing it during a run
// warns and keeps it; during the circuit editor or a CV fit of this document it ends those.
#include <QMdiSubWindow>

class CRoDoc;

class CChildFrame : public QMdiSubWindow {
public:
    explicit CChildFrame(CRoDoc* doc, QWidget* parent = nullptr);
    ~CChildFrame() override;
    CRoDoc* Document() const { return m_pDoc; }
    QWidget* View() const { return m_pView; }
    // Repaints the view (the document's UpdateAllViews).
    void UpdateView();
    QRect m_rectClient;
    // The view's own size within three quarters of the main window's document area, so that
    // cascaded windows stay inside it.
    QSize sizeHint() const override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CRoDoc* m_pDoc;
    QWidget* m_pView = nullptr;
};
