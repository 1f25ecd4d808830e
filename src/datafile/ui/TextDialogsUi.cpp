// The dialogs of the text commands on Qt: "Data List" (162) showing a listing, "Text File
// Format" (261) and "Data Information" (145) as tables, and the print of a document's view
// to a PDF file for Print Multiple Files.
#include "datafile/ui/TextDialogsUi.h"

#include "document/CRoDoc.h"
#include "document/TextDialogs.h"
#include "platform/Prompt.h"
#include "platform/ui/CTableDialog.h"
#include "platform/ui/QPainterSurface.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

using vnk::ui::Control;
using vnk::ui::DialogTable;

namespace {

using F = Control<STextFormat>;
const DialogTable<STextFormat> kTextFormatDlg261{
    261,
    "Text File Format",
    {
        F::Check(287, "&Memo", &STextFormat::bMemo),
        F::Check(288, "&Parameters", &STextFormat::bParameters),
        F::Check(289, "&Results", &STextFormat::bResults),
        F::Check(290, "&Numeric Data", &STextFormat::bNumericData),
        F::Radio(201, "", &STextFormat::nSeparator, {"&Comma", "&TAB", "&Space", "&Linefeed"})
            .In("X Y Separator"),
        F::Int(541, "Number of Significant Figures ..........", &STextFormat::nSigFigures, 3, 10),
        F::Int(1055, "Data Point Interval ...........................",
               &STextFormat::nPointInterval, 1, 100),
        F::Check(1110, "DigiSim Format for CV and LSV Data", &STextFormat::bDigiSimFormat),
        F::Check(1054, "Excel 3D Format for SECM Data", &STextFormat::bExcel3DFormat),
        F::Check(1049, "Nanoscope Header for SECM data", &STextFormat::bNanoscopeHeader),
        F::Check(1631, "CP for Battery Test", &STextFormat::bCpBatteryTest),
        F::Int(1742, "Compare with previous point: ", &STextFormat::nComparePoints, 0, 500),
        F::Check(1194, "3 column impedance data", &STextFormat::b3ColumnImpedance),
        F::Check(1604, "Segment Separator", &STextFormat::bSegmentSeparator),
        F::Check(1554, "Charge", &STextFormat::bCharge),
        F::Check(1695, "Charge Reset Every Segment", &STextFormat::bChargeResetEverySegment),
        F::Check(1603, "Time", &STextFormat::bTime),
    }};

using I = Control<SDataInfoTexts>;
using T = SDataInfoTexts;
const DialogTable<SDataInfoTexts> kDataInfoDlg145{
    145,
    "Data Information",
    {
        I::Text(276, "Filename:", &T::fileName),
        I::Text(279, "Source:", &T::source),
        I::Text(476, "Model:", &T::model),
        I::Text(277, "Date:", &T::date),
        I::Text(278, "Time:", &T::time),
        I::Text(282, "ROM Vers:", &T::romVersion),
        I::Text(284, "Prog Vers:", &T::progVersion),
        I::Text(1679, "Serial #: ", &T::serialNumber),
        I::ListBox(283, "Data Proc Performed:", nullptr,
                   std::vector<std::string>(std::begin(kDataInfoProcessing),
                                            std::end(kDataInfoProcessing))),
        I::Text(269, "Header:", &T::header),
        I::Text(281, "Note:", &T::note),
    }};

// Dialog 145: a display only; the processing list shows the applied steps and keeps them
// whatever is clicked.
class CDataInfoDlg : public vnk::ui::CTableDialog {
public:
    CDataInfoDlg(SDataInfoTexts& texts, QWidget* parent)
        : CTableDialog(kDataInfoDlg145, texts, parent), m_texts(texts)
    {
    }

protected:
    void OnInitDialog() override
    {
        for (int id : {276, 279, 476, 277, 278, 282, 284, 1679, 269, 281})
            if (auto* e = qobject_cast<QLineEdit*>(Item(id))) e->setReadOnly(true);
        if (auto* list = qobject_cast<QListWidget*>(Item(283))) {
            list->setSelectionMode(QAbstractItemView::MultiSelection);
            ShowProcessing(*list);
            QObject::connect(list, &QListWidget::itemSelectionChanged, this,
                             [this, list] { ShowProcessing(*list); });
        }
    }

private:
    void ShowProcessing(QListWidget& list)
    {
        const QSignalBlocker block(&list);
        for (int i = 0; i < list.count() && i < 18; ++i)
            list.item(i)->setSelected(m_texts.abSelected[i] != 0);
    }
    SDataInfoTexts& m_texts;
};

QWidget* MainWindow()
{
    QWidget* w = QApplication::activeWindow();
    if (w) return w;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "CMainFrame") return top;
    return nullptr;
}

class CQtTextDialogs : public CTextDialogs {
public:
    void ShowListing(const std::string& text) override
    {
        QDialog dlg(MainWindow());
        dlg.setObjectName("dlg_162");
        dlg.setWindowTitle("Data List");
        auto* layout = new QVBoxLayout(&dlg);
        auto* edit = new QPlainTextEdit(&dlg);
        edit->setObjectName("ctl_349");
        edit->setReadOnly(true);
        edit->setLineWrapMode(QPlainTextEdit::NoWrap);
        edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        QString shown = QString::fromUtf8(text.data(), int(text.size()));
        shown.replace("\r\n", "\n");
        edit->setPlainText(shown);
        layout->addWidget(edit);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &dlg);
        buttons->button(QDialogButtonBox::Ok)->setObjectName("ctl_1");
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, &QDialog::accept);
        layout->addWidget(buttons);
        dlg.resize(720, 650);
        dlg.exec();
    }

    int RunTextFormat(STextFormat& format) override
    {
        STextFormat work = format;
        vnk::ui::CTableDialog dlg(kTextFormatDlg261, work, MainWindow());
        const int result = dlg.DoModal();
        if (result != 2) format = work;
        return result;
    }

    void ShowDataInfo(const SDataInfoTexts& texts) override
    {
        SDataInfoTexts work = texts;
        CDataInfoDlg dlg(work, MainWindow());
        dlg.DoModal();
    }

    // The print dialog on the printer File > Print uses, once for the whole sequence.
    bool ChoosePrinter(CRoDoc& doc) override
    {
        CRoView* view = ViewOf(doc);
        if (!view) return false;
        QPrintDialog dialog(&view->Printer(), view);
        dialog.setObjectName("PrintDialog");
        if (dialog.exec() != QDialog::Accepted) return false;
        m_pdfFolder.clear();
        QPrinter& printer = view->Printer();
        if (printer.outputFormat() == QPrinter::PdfFormat) {
            const QString chosen = printer.outputFileName();
            m_pdfFolder = chosen.isEmpty() ? QDir::currentPath() : QFileInfo(chosen).absolutePath();
        }
        return true;
    }

    EPrinted PrintView(CRoDoc& doc, const std::string& name) override
    {
        CRoView* view = ViewOf(doc);
        if (!view) return EPrinted::Refused;
        QPrinter& printer = view->Printer();
        if (printer.outputFormat() == QPrinter::PdfFormat) {
            const QString path = m_pdfFolder + "/" + QString::fromStdString(name) + ".pdf";
            if (QFileInfo::exists(path)) {
                const int answer = vnk::Prompt::MessageBox(
                    path.toStdString() + " already exists.\nDo you want to replace it?",
                    "Multiple File Print",
                    vnk::MB_YESNOCANCEL | vnk::MB_ICONQUESTION | vnk::MB_DEFBUTTON2);
                if (answer == vnk::IDCANCEL) return EPrinted::Cancelled;
                if (answer != vnk::IDYES) return EPrinted::Skipped;
            }
            printer.setOutputFileName(path);
        }
        std::string failure;
        if (!view->PrintOn(printer, failure)) {
            // The sequence stops here; say which target failed.
            vnk::Prompt::MessageBox(failure + "\nThe remaining files are not printed.",
                                    "Multiple File Print", vnk::MB_OK | vnk::MB_ICONEXCLAMATION);
            return EPrinted::Refused;
        }
        return doc.m_bPrintAccepted ? EPrinted::Printed : EPrinted::Refused;
    }

private:
    static CRoView* ViewOf(CRoDoc& doc)
    {
        for (CDocView* v : doc.m_apViews)
            if (auto* view = dynamic_cast<CRoView*>(v)) return view;
        return nullptr;
    }
    QString m_pdfFolder; // the folder of the PDF target chosen
};

} // namespace

void InstallQtTextDialogs()
{
    static CQtTextDialogs dialogs;
    CTextDialogs::Install(&dialogs);
}
