// CRoView: construction, the paint dispatch and the operations a paint posts.
#include "view/ui/CRoView.h"

#include "sim/ui/CircuitViewInput.h"

#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "platform/Prompt.h"
#include "platform/RecordingSurface.h"
#include "platform/Ticks.h"
#include "platform/ui/QPainterSurface.h"
#include "run/LiveDisplay.h"
#include "technique/TechniqueId.h"
#include "view/ViewGlobals.h"

#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <utility>

std::function<void(int)> CRoView::s_sendToMainWindow;

namespace {
constexpr int kCmdRestoreBars = 32992;

void SendToMainWindow(int cmd)
{
    if (CRoView::s_sendToMainWindow) CRoView::s_sendToMainWindow(cmd);
    else if (cmd == kCmdRestoreBars) g_bPrintEnded = 0;
}
} // namespace

CRoView::CRoView(CRoDoc* pDoc, QWidget* parent) : QWidget(parent), m_pDoc(pDoc)
{
    setObjectName("CRoView");
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    m_mouse.SetDocument(m_pDoc);
    m_mouse.onAxisOptions = [this](int axis) { EditAxisOptions(axis); };
    m_mouse.onEditAtPoint = [this](int lx, int ly) { EditAtPoint(lx, ly); };
    if (m_pDoc) m_pDoc->AddView(this);
    installEventFilter(new CircuitViewInput(this));
    ++g_nViewCount;
}

CRoView::~CRoView()
{
    // The circuit input reads this view; it must hear no event the widget's own teardown sends.
    delete findChild<CircuitViewInput*>(QString(), Qt::FindDirectChildrenOnly);
    --g_nViewCount;
    m_vtkZplot->SetActive(0);
    m_vtkImage->SetActive(0);
    if (m_pDoc) m_pDoc->RemoveView(this);
    delete m_pPrinter;
}

void CRoView::EnsureBacking()
{
    const QSize s(std::max(1, width()), std::max(1, height()));
    if (m_backing.size() == s) return;
    QImage next(s, QImage::Format_RGB32);
    next.fill(Qt::white);
    if (!m_backing.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, m_backing);
    }
    m_backing = next;
}

void CRoView::paintEvent(QPaintEvent*)
{
    if (!m_bHostedRunning) EnsureBacking();
    const bool overlayOnly = std::exchange(m_bOverlayPaint, false) && !m_bFullPaintAsked;
    if (m_pDoc && !m_bHostedRunning && !overlayOnly) {
        // Each paint draws a fresh frame; it replaces the picture when the plot was drawn.
        QImage frame(m_backing.size(), QImage::Format_RGB32);
        frame.fill(Qt::white);
        const int paintsBefore = m_nPlotPaints;
        m_bDrewBlank = false;
        m_bDrewCircuit = false;
        m_bFullPaintAsked = false;
        {
            vnk::QPainterSurface dc(&frame);
            m_bInPaintEvent = true;
            m_pFrame = &frame;
            OnDraw(&dc);
            m_pFrame = nullptr;
            m_bInPaintEvent = false;
        }
        if (m_nPlotPaints != paintsBefore || m_bDrewBlank || m_bDrewCircuit) m_backing = frame;
        if (m_nPlotPaints != paintsBefore) TakeMouseGeometry();
    } else if (m_pDoc && !m_bScreenPump) {
        // The operation hosted by this view draws into the picture; this paint only asks it
        // to redraw when it can (the screen pump's own paints just show the picture).
        vnk::RecordingSurface none(1, 1);
        OnDraw(&none);
    }
    QPainter p(this);
    if (m_bHostedRunning) {
        p.drawImage(0, 0, m_backing);
        return;
    }
    QImage shown = m_backing;
    PaintOverlay(shown);
    p.drawImage(0, 0, shown);
}

void CRoView::resizeEvent(QResizeEvent*)
{
    if (!m_bHostedRunning) {
        EnsureBacking();
    } else if (m_pHostSurface) {
        // The live display goes on in a blank picture of the new size. The screen pump's
        // paints take the update a resize asks for, so the run is told here to redraw its
        // plot there at its next chance.
        QPainter& painter = m_pHostSurface->Painter();
        painter.end();
        m_backing = QImage(std::max(1, width()), std::max(1, height()), QImage::Format_RGB32);
        m_backing.fill(Qt::white); // a resized window's background is erased
        painter.begin(&m_backing);
        if (ClaimLivePlotSize()) g_bRepaintWanted = 1;
    }
    for (C3DPipeline* p : {m_vtkImage.get(), m_vtkZplot.get()})
        if (p->IsMade()) p->OnSize(width(), height());
}

void CRoView::showEvent(QShowEvent*)
{
    // The first showing is the view's initial update: a document opened with a plot entry
    // asking for a 3D view gets its pipeline now that there is a window to hold it.
    if (m_bInitialUpdateDone) return;
    m_bInitialUpdateDone = true;
    if (m_pDoc && (m_pDoc->m_bShowVtkImage || m_pDoc->m_bShowVtkZplot)) OnUpdate();
}

void CRoView::OnUpdate()
{
    m_bOverlayPaint = false;
    m_bFullPaintAsked = true;
    // Making or rendering a pipeline can let a paint through that updates the views again:
    // that inner update leaves the pipelines to the one under way.
    if (m_pDoc && !m_b3DUpdating) {
        m_b3DUpdating = true;
        const struct {
            C3DPipeline* pipeline;
            int32_t shown, request;
            int32_t* refused;
        } pipelines[] = {{m_vtkImage.get(), m_pDoc->m_bShowVtkImage, m_pDoc->m_n3DImageRequests,
                          &m_n3DImageRefused},
                         {m_vtkZplot.get(), m_pDoc->m_bShowVtkZplot, m_pDoc->m_n3DZplotRequests,
                          &m_n3DZplotRefused}};
        for (const auto& p : pipelines) {
            p.pipeline->SetDocument(m_pDoc);
            p.pipeline->SetParentWindow(this);
            // A pipeline that could not be made (and said why) waits for the plot to be
            // asked for again instead of failing at every update.
            const bool retry = *p.refused != p.request;
            if (p.pipeline->IsMade() != (p.shown != 0) && (!p.shown || retry))
                p.pipeline->SetActive(p.shown);
            if (p.pipeline->IsMade()) p.pipeline->SyncWithDoc();
            if (p.shown && !p.pipeline->IsMade()) *p.refused = p.request;
        }
        m_b3DUpdating = false;
    }
    update();
}

void CRoView::Post(void (CRoView::*operation)())
{
    ++m_nOperationsPosted;
    QMetaObject::invokeMethod(
        this, [this, operation] { (this->*operation)(); }, Qt::QueuedConnection);
}

void CRoView::HostOperation(const std::function<void(DC*)>& operation)
{
    EnsureBacking();
    m_bHostedRunning = true;
    // The screen pump: while the operation draws into the picture, the message pump also
    // puts the picture on the screen, at most every kScreenPumpMs of the tick counter.
    uint32_t lastShown = vnk::GetTickCount();
    std::function<void()> previous = vnk::SetMessagePump(nullptr);
    vnk::SetMessagePump([this, &previous, &lastShown] {
        const uint32_t now = vnk::GetTickCount();
        if (now - lastShown >= kScreenPumpMs && isVisible()) {
            lastShown = now;
            m_bScreenPump = true;
            repaint();
            m_bScreenPump = false;
        }
        if (previous) previous();
        // Another document's view painted meanwhile sets the plot size to its own.
        ClaimLivePlotSize();
    });
    {
        QPainter painter(&m_backing);
        vnk::QPainterSurface dc(&painter, m_backing.width(), m_backing.height());
        m_pHostSurface = &dc;
        operation(&dc);
        m_pHostSurface = nullptr;
    }
    vnk::SetMessagePump(std::move(previous));
    m_bHostedRunning = false;
}

bool CRoView::HostsRun() const
{
    return m_bHostedRunning && m_pDoc && m_pDoc->m_bRunning && !m_pDoc->m_bSimPending;
}

bool CRoView::ClaimLivePlotSize()
{
    if (!HostsRun()) return false;
    g_nPlotWidth = width();
    g_nPlotHeight = height();
    return true;
}

void CRoView::RunPostedExperiment()
{
    HostOperation([this](DC* dc) { m_pDoc->DoRunExperiment(dc); });
    m_pDoc->UpdateAllViews();
}

void CRoView::RunPostedSimulation()
{
    HostOperation([this](DC* dc) { m_pDoc->RunCvSimulation(dc); });
    m_pDoc->UpdateAllViews();
}

void CRoView::RunPostedCvFit()
{
    HostOperation([this](DC* dc) {
        // The plot's own mapping: the fit draws in the logical units of the plot box.
        dc->SetMapMode(vnk::MM_ANISOTROPIC);
        dc->SetWindowOrg(0, 0);
        dc->SetWindowExt(10000, 10000);
        dc->SetViewportOrg(m_anPlotViewport[0], m_anPlotViewport[1]);
        dc->SetViewportExt(m_anPlotViewport[2], -m_anPlotViewport[3]);
        dc->SetBkColor(m_crFitBackground);
        vnk::SelectFontIntoDC(*dc, m_fitFont);
        m_pDoc->RunCvFit(dc);
    });
    m_pDoc->UpdateAllViews();
}

void CRoView::OnDraw(DC* pDC)
{
    CRoDoc* d = m_pDoc;
    if (!d || !pDC) return;
    // A made 3D pipeline covers the view: no 2D drawing; a print takes the pipeline's picture.
    // A run or simulation about to start takes the view back for its live display; the
    // update after it makes the pipeline again with the new data.
    const bool hosting =
        (d->m_bRunning && !d->m_bRunStarted) || (d->m_bSimPending && !d->m_bSimStarted);
    for (C3DPipeline* p : {m_vtkImage.get(), m_vtkZplot.get()}) {
        if (!p->IsMade()) continue;
        if (hosting) {
            // Not inside this paint: the pipeline's window goes before the posted run starts.
            QMetaObject::invokeMethod(
                this, [p] { p->SetActive(0); }, Qt::QueuedConnection);
            continue;
        }
        if (m_bPrinting) p->DrawDC(pDC, m_nPrintDevWidth, m_nPrintDevHeight);
        m_bDrewBlank = true; // the pipeline's window shows the picture, not the 2D backing
        return;
    }
    if (g_bPrintEnded) SendToMainWindow(kCmdRestoreBars);

    if (d->m_nTechnique != m_nLastPaintTechnique || d->m_bCircuitMode != m_bLastPaintCircuitMode) {
        m_nLastPaintTechnique = d->m_nTechnique;
        m_bLastPaintCircuitMode = d->m_bCircuitMode;
        d->UpdateAllViews();
        if (d->m_nTechnique == TECH_IMP && d->m_bCircuitMode) {
            // Not inside a paint: entering the circuit view swaps the window's toolbars and
            // repaints its status line, which a paint in progress must not see change.
            if (!m_bInPaintEvent) d->OnMechanism();
            else
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        if (m_pDoc && m_pDoc->m_nTechnique == TECH_IMP && m_pDoc->m_bCircuitMode)
                            m_pDoc->OnMechanism();
                    },
                    Qt::QueuedConnection);
        }
        return;
    }

    CFrameServices::Get().SetDisplayMode(d->m_nTechnique);
    g_bCircuitView = d->m_bCircuitMode;
    g_nPlotWidth = width();
    g_nPlotHeight = height();
    d->m_bPrintAccepted = 1;

    if (m_bPrinting && !m_bLandscape) {
        ShowError(1);
        d->m_bPrintAccepted = 0;
        m_bPrinting = 0;
        return;
    }

    if (d->m_nTechnique == TECH_IMP && d->m_bCircuitMode) {
        g_bShowMechanism = 0;
        d->m_impSim.m_rcWindow = vnk::RECT{0, 0, width(), height()};
        d->m_impSim.m_bPrinting = m_bPrinting;
        d->m_impSim.m_nPrintResolution = m_nPrintDevWidth;
        d->m_impSim.m_nPrintWidthMm = m_nPrintWidthMm;
        d->m_impSim.m_nPrintHeightMm = m_nPrintHeightMm;
        d->m_impSim.Draw(pDC);
        m_bDrewCircuit = true;
        d->TakeImpSimResult();
        return;
    }

    d->m_bRedrawRequested = 0;
    if (g_bShowMechanism) {
        g_bShowMechanism = 0;
        d->EditMechanism(pDC);
        d->UpdateAllViews();
    }

    if (d->m_bRunning && !d->m_bSimPending) {
        if (!d->m_bRunStarted) {
            d->m_bRunStarted = 1;
            if (m_bInPaintEvent) Post(&CRoView::RunPostedExperiment);
            else d->DoRunExperiment(pDC);
        } else {
            g_bRepaintWanted = 1;
        }
        return;
    }
    if (d->m_bSimPending) {
        if (!d->m_bSimStarted) {
            d->m_bSimStarted = 1;
            if (m_bInPaintEvent) Post(&CRoView::RunPostedSimulation);
            else d->RunCvSimulation(pDC);
        } else {
            g_bRepaintWanted = 1;
        }
        return;
    }
    if (!d->m_bPlotEnabled) {
        d->m_bPlotEnabled = 1;
        d->UpdateAllViews();
        return;
    }
    if (d->m_nDataPoints < 1 && d->m_nDataPoints2 < 1 && d->m_nDataPoints3 < 1 && !g_bAllChannels) {
        m_bDrewBlank = true;
        return;
    }

    DrawPlot(pDC);
}

void CRoView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        if (g_nCvFitActive > 0) return;
        g_bAltLiveView = 0;
        g_bAltLiveViewOff = 1;
    } else if (event->button() == Qt::LeftButton) {
        // Also a request to the running live display to switch its form (Bode / Nyquist).
        g_bAltLiveViewOff = 0;
        m_mouse.OnLButtonDblClk(DeviceToLogical(event->pos().x(), event->pos().y()));
        AfterMouse();
        return;
    }
    QWidget::mouseDoubleClickEvent(event);
}

void CRoView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && m_pDoc && m_pDoc->m_nTechnique == TECH_SPC) {
        g_bSpcButtonDown = 1;
        return;
    }
    if (event->button() == Qt::LeftButton) {
        m_mouse.OnLButtonDown(DeviceToLogical(event->pos().x(), event->pos().y()));
        AfterMouse();
        return;
    }
    QWidget::mousePressEvent(event);
}

void CRoView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton && m_pDoc) {
        if (m_pDoc->m_bFitRunning) return;
        if (m_pDoc->m_nTechnique == TECH_SPC) {
            g_bSpcButtonDown = 0;
            return;
        }
    }
    if (event->button() == Qt::LeftButton) {
        m_mouse.OnLButtonUp(DeviceToLogical(event->pos().x(), event->pos().y()),
                            rect().contains(event->pos()));
        AfterMouse();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
