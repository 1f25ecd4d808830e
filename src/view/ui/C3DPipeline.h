#pragma once
// What the view needs of its two 3D plot pipelines (the probe-image surface and the impedance
// z-plot). A pipeline is made or not made; made, it owns a window covering the view that
// renders and handles the mouse itself, the view draws no 2D plot, and a print takes the
// pipeline's picture. The 3D layer installs the pipelines; without it a pipeline only keeps
// its made state and draws nothing.
#include "platform/DrawSurface.h"

#include <functional>
#include <memory>

class CRoDoc;
class QWidget;

class C3DPipeline {
public:
    virtual ~C3DPipeline();
    void SetDocument(CRoDoc* pDoc) { m_pDoc = pDoc; }
    void SetParentWindow(QWidget* parent) { m_pParentWnd = parent; }
    bool IsMade() const { return m_bMade != 0; }
    // Makes the pipeline (wanted) or tears it down.
    virtual void SetActive(int wanted);
    virtual void SyncWithDoc() {}
    // The view's client area changed size.
    virtual void OnSize(int cx, int cy) {}
    // Draws the rendered picture over the whole printing surface of width by height pixels.
    virtual void DrawDC(vnk::DrawSurface* dc, int width, int height) {}

protected:
    CRoDoc* m_pDoc = nullptr;
    QWidget* m_pParentWnd = nullptr;
    int m_bMade = 0;
};

enum class E3DPlot { Image, Zplot };
using C3DPipelineFactory = std::function<std::unique_ptr<C3DPipeline>(E3DPlot)>;
void Set3DPipelineFactory(C3DPipelineFactory factory);
// The installed pipeline of a kind, or the bare made/not-made stand-in.
std::unique_ptr<C3DPipeline> Make3DPipeline(E3DPlot kind);
