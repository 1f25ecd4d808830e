#pragma once
// The view's two 3D plot pipelines: the probe-image surface (CVTKpipeline) and the impedance
// z-plot (CVTKpipelineZplot). A pipeline is made or not made; while one is made the view draws
// no 2D plot and, on a printing surface, asks the pipeline to draw itself there. The VTK side
// is not built yet: these keep the made state and the calls the view makes, own no render
// window and draw nothing.
#include "platform/DrawSurface.h"

class CRoDoc;
class QWidget;

class CVTKpipelineBase {
public:
    virtual ~CVTKpipelineBase() = default;
    void SetDocument(CRoDoc* pDoc) { m_pDoc = pDoc; }
    void SetParentWindow(QWidget* parent) { m_pParentWnd = parent; }
    bool IsMade() const { return m_bMade; }
    // Makes the pipeline (1) or tears it down (0); making needs a document and a window.
    void SetActive(int active) { m_bMade = active && m_pDoc && m_pParentWnd; }
    virtual void SyncWithDoc() {}
    // The view's client area changed size.
    void OnSize(int cx, int cy)
    {
        m_nWidth = cx;
        m_nHeight = cy;
    }
    // Renders the pipeline's window into a printing surface.
    void DrawDC(vnk::DrawSurface*) {}

protected:
    CRoDoc* m_pDoc = nullptr;
    QWidget* m_pParentWnd = nullptr;
    bool m_bMade = false;
    int m_nWidth = 0, m_nHeight = 0;
};

class CVTKpipeline : public CVTKpipelineBase {};
class CVTKpipelineZplot : public CVTKpipelineBase {};
