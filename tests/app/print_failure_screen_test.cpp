// Printing to a PDF on a full disk, the way a person meets it on the X server's screen: a
// run, then File > Print... and File > Print Multiple Files... into the toolkit's print
// dialog with a PDF target on that disk. Each says why the PDF cannot be written, the older
// PDF stays byte for byte, and nothing is left beside it.
#include "FullDiskScreenTest.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"
#include "platform/LittleEndian.h"
#include "support/PrivateDisk.h"
#include "support/TempFolder.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPrintDialog>

#include <gtest/gtest.h>

#include <memory>

namespace {

using vnk::test::CvSettings;
using vnk::test::GuiSession;
using vnk::test::IsFileDialog;
using vnk::test::ModalScript;
using vnk::test::PrivateDisk;
using vnk::test::Settle;
using vnk::test::TempFolder;
using vnk::test::TypeFileNames;

// The print dialog on screen: the PDF target, the file given.
void ExpectPdfTarget(ModalScript& script, const std::string& file)
{
    const QString target = QString::fromStdString(file);
    script.Expect(
        "print", [](QWidget& w) { return qobject_cast<QPrintDialog*>(&w) != nullptr; },
        [target](QWidget& w) {
            if (auto* printers = w.findChild<QComboBox*>("printers")) {
                const int pdfRow = printers->findText("Print to File (PDF)");
                if (pdfRow >= 0) printers->setCurrentIndex(pdfRow);
            }
            if (auto* name = w.findChild<QLineEdit*>("filename")) name->setText(target);
            static_cast<QDialog&>(w).accept();
        });
}

class PrintFailureOnScreen : public vnk::test::FullDiskScreenTest {};

TEST_F(PrintFailureOnScreen, PrintAndPrintMultipleFilesToAFullDiskSayWhyAndKeepTheOlderPdf)
{
    GuiSession& s = *m_session;
    CvSettings cv;
    cv.scanRate = "1";
    cv.sampleInterval = "0.002";
    ASSERT_EQ(s.ChooseCv(cv), "");
    ASSERT_TRUE(s.RunExperiment(nullptr, 60000));
    const std::string data = folder.File("run.1.bin");
    ASSERT_TRUE(s.Doc().OnSaveDocument(data));
    Settle(300);

    const std::string pdf = disk->File("run.1.pdf");
    const std::vector<uint8_t> old{'%', 'P', 'D', 'F', ' ', 'o', 'l', 'd'};
    ASSERT_TRUE(vnk::WriteFileBytes(pdf, old));
    disk->Fill();
    const std::vector<std::string> names = disk->Names();
    const std::string why = "The file " + pdf + " cannot be written.\nThe disk is full.";

    s.Boxes().Clear();
    {
        ModalScript script;
        ExpectPdfTarget(script, pdf);
        ASSERT_TRUE(s.ChooseMenu("File", "Print..."));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    Settle(200);
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{why});
    std::vector<uint8_t> now;
    EXPECT_TRUE(vnk::ReadFileBytes(pdf, now));
    EXPECT_EQ(now, old);
    EXPECT_EQ(disk->Names(), names);

    s.Boxes().Clear();
    s.Boxes().Answer(vnk::IDYES); // replace the run.1.pdf there
    {
        ModalScript script;
        script.Expect("files", IsFileDialog, TypeFileNames({QString::fromStdString(data)}));
        ExpectPdfTarget(script, disk->File("chosen.pdf"));
        ASSERT_TRUE(s.ChooseMenu("File", "Print Multiple Files..."));
        EXPECT_TRUE(script.Done()) << script.Report();
    }
    Settle(200);
    EXPECT_EQ(s.Boxes().Texts(),
              (std::vector<std::string>{pdf + " already exists.\nDo you want to replace it?",
                                        why + "\nThe remaining files are not printed."}));
    EXPECT_TRUE(vnk::ReadFileBytes(pdf, now));
    EXPECT_EQ(now, old);
    EXPECT_EQ(disk->Names(), names);
}

} // namespace
