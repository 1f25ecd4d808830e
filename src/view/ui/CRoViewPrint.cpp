// CRoView printing (landscape pages only), print preview, PDF output, the clipboard image
// and the view messages.
#include "view/ui/CRoView.h"

#include "document/CRoDoc.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"
#include "platform/ui/CursorService.h"
#include "platform/ui/QPainterSurface.h"
#include "settings/ProcessGlobals.h"
#include "view/ViewGlobals.h"
#include "view/ViewMessages.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMainWindow>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

#include <cerrno>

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
// The page laid out as the printer's settings give it, drawn on the device.
bool DrawPage(CRoView& view, QPaintDevice& device, const QPageLayout& layout, int resolution)
{
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRect page = layout.paintRectPixels(resolution);
    const QSizeF mm = layout.paintRect(QPageLayout::Millimeter).size();
    vnk::QPainterSurface dc(&painter, page.width(), page.height(), true);
    view.PrintPage(&dc, page.width(), page.height(), int(mm.width()), int(mm.height()));
    return painter.end();
}
} // namespace

bool CRoView::PrintOn(QPrinter& printer, std::string& failure)
{
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        // The document is made in memory and written whole: a full disk leaves no torn file
        // and keeps an older one.
        const std::string path = printer.outputFileName().toStdString();
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        QPdfWriter writer(&pdf);
        writer.setPageLayout(printer.pageLayout());
        writer.setResolution(printer.resolution());
        writer.setCreator(printer.creator());
        writer.setTitle(printer.docName());
        int error = EIO;
        if (DrawPage(*this, writer, printer.pageLayout(), printer.resolution()) &&
            vnk::ReplaceFileBytes(path, pdf.data().constData(), size_t(pdf.data().size()), &error))
            return true;
        failure = "The file " + path + " cannot be written.\n" + vnk::WriteFailureReason(error);
        return false;
    }
    if (DrawPage(*this, printer, printer.pageLayout(), printer.resolution()) &&
        printer.printerState() != QPrinter::Error)
        return true;
    failure = "The printer " + printer.printerName().toStdString() + " cannot print the page.";
    return false;
}

void CRoView::OnFilePrint()
{
    // The print dialog chooses the printer, or a PDF file when no printer is installed.
    QPrinter& printer = Printer();
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName("PrintDialog");
    if (dialog.exec() != QDialog::Accepted) return;
    std::string failure;
    if (!PrintOn(printer, failure))
        vnk::Prompt::MessageBox(failure, "Print", vnk::MB_OK | vnk::MB_ICONEXCLAMATION);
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
