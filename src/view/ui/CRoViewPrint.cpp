// CRoView printing (landscape pages only), print preview, PDF output, the clipboard image
// and the view messages.
#include "view/ui/CRoView.h"

#include "document/CRoDoc.h"
#include "platform/Prompt.h"
#include "platform/ui/CursorService.h"
#include "platform/ui/QPainterSurface.h"
#include "settings/ProcessGlobals.h"
#include "view/ViewGlobals.h"
#include "view/ViewMessages.h"

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace {
constexpr int kCmdRestoreBars = 32992;
} // namespace

void CRoView::ShowError(int n) { ShowViewError(n); }

bool CRoView::OnPreparePrinting()
{
    m_bPrinting = 1;
    return true;
}

void CRoView::OnBeginPrinting(int widthMm, int heightMm)
{
    m_bLandscape = widthMm > heightMm ? 1 : 0;
}

void CRoView::OnEndPrinting()
{
    m_bPrinting = 0;
    g_bPrintEnded = 1;
}

void CRoView::PrintPage(DC* pDC, int devWidth, int devHeight, int widthMm, int heightMm)
{
    if (!OnPreparePrinting()) return;
    OnBeginPrinting(widthMm, heightMm);
    m_nPrintDevWidth = devWidth;
    m_nPrintDevHeight = devHeight;
    m_nPrintWidthMm = widthMm;
    m_nPrintHeightMm = heightMm;
    OnDraw(pDC);
    OnEndPrinting();
}

QPrinter& CRoView::Printer()
{
    if (!m_pPrinter) {
        m_pPrinter = new QPrinter(QPrinter::HighResolution);
        m_pPrinter->setPageOrientation(QPageLayout::Landscape);
        m_pPrinter->setFullPage(false);
    }
    return *m_pPrinter;
}

namespace {
void PrintOn(CRoView& view, QPrinter& printer)
{
    QPainter painter;
    if (!painter.begin(&printer)) return;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QSizeF mm = printer.pageLayout().paintRect(QPageLayout::Millimeter).size();
    vnk::QPainterSurface dc(&painter, page.width(), page.height(), true);
    view.PrintPage(&dc, page.width(), page.height(), int(mm.width()), int(mm.height()));
}
} // namespace

void CRoView::OnFilePrint()
{
    // The print dialog chooses the printer, or a PDF file when no printer is installed.
    QPrinter& printer = Printer();
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName("PrintDialog");
    if (dialog.exec() != QDialog::Accepted) return;
    PrintOn(*this, printer);
}

void CRoView::OnFilePrintSetup()
{
    QPrinter& printer = Printer();
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        QPageSetupDialog dialog(&printer, this);
        dialog.setObjectName("PrintSetupDialog");
        dialog.exec();
        return;
    }
    // Without a printer of the system the page set-up dialog has nothing to set up: the print
    // dialog sets the file's page (size and orientation under its properties), printing nothing.
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName("PrintSetupDialog");
    dialog.setWindowTitle("Print Setup");
    dialog.exec();
}

void CRoView::OnCopyClipboard()
{
    // While a run goes on, or the circuit editor or an interactive 3D plot is shown, no plot
    // paint follows: the pixels on the screen are copied at once.
    if (m_pDoc && (m_pDoc->m_bRunning || g_bSpecialViewMode || Is3DPlotActive())) {
        CopyMainWindowToClipboard();
        return;
    }
    // The next plot paint copies the picture it drew.
    g_bCopyRequest = 1;
    update();
}

void CRoView::CopyMainWindowToClipboard()
{
    vnk::ScopedWaitCursor wait;
    auto* main = qobject_cast<QMainWindow*>(window());
    if (!main || main->width() <= 0 || main->height() <= 47) return;
    // The main window's client area without the menu, tool and status bars: the area of the
    // document windows.
    QWidget* client = main->centralWidget() ? main->centralWidget() : main;
    // The widgets render themselves, the 3D plots' render windows with them (a copy of the
    // screen's pixels would miss what the graphics card drew).
    const QPixmap pixels = client->grab();
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (pixels.isNull() || !clipboard) {
        if (m_pDoc) m_pDoc->ShowError(ERR_CLIPBOARD);
        return;
    }
    clipboard->setImage(pixels.toImage());
}

void CRoView::OnFilePrintPreview()
{
    QPrintPreviewDialog preview(&Printer(), this);
    preview.setObjectName("PrintPreviewDialog");
    QObject::connect(
        &preview, &QPrintPreviewDialog::paintRequested, &preview, [this](QPrinter* printer) {
            QPainter painter;
            if (!painter.begin(printer)) return;
            const QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
            const QSizeF mm = printer->pageLayout().paintRect(QPageLayout::Millimeter).size();
            vnk::QPainterSurface dc(&painter, page.width(), page.height(), true, true);
            PrintPage(&dc, page.width(), page.height(), int(mm.width()), int(mm.height()));
        });
    preview.exec();
    if (s_sendToMainWindow) s_sendToMainWindow(kCmdRestoreBars);
    else g_bPrintEnded = 0;
}

QImage CRoView::ClientImage() const
{
    if (width() <= 1 || height() <= 1) return QImage();
    if (m_pFrame) return m_pFrame->copy();
    return m_backing.copy();
}

void CRoView::CopyToClipboard()
{
    const QImage image = ClientImage();
    if (image.isNull()) return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) {
        vnk::Prompt::MessageBox("The picture could not be copied to the clipboard.", "Error",
                                vnk::MB_OK | vnk::MB_ICONEXCLAMATION);
        return;
    }
    clipboard->setImage(image);
}
