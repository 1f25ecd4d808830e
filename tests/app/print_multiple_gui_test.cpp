// File > Print Multiple Files through the menu and the real print dialog: the printer is
// chosen once, each file prints as <name>.pdf in the folder chosen for a file target, a file
// of that name is replaced only on Yes, and a portrait page stops the sequence.
#include "DocumentWindow.h"
#include "ModalScript.h"

#include "support/ScriptedFileDialogs.h"
#include "view/ViewMessages.h"
#include "view/ui/CRoView.h"

#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vnk::test::ModalScript;
using vnk::test::ScriptedFileDialogs;

namespace {

class PrintMultiple : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow({}, 1000, 760);
        PlotSmallCv();
        for (const char* name : {"run.1.bin", "run.2.bin", "other.bin"}) {
            files.push_back(folder.File(name));
            ASSERT_TRUE(doc->OnSaveDocument(files.back()));
        }
        boxes.Clear();
    }
    // The print dialog: the PDF target, a file in the test folder.
    void ExpectPrintDialog(ModalScript& script)
    {
        const QString target = QString::fromStdString(folder.File("chosen.pdf"));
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
    static std::string Head(const std::string& path)
    {
        QFile f(QString::fromStdString(path));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.read(4).toStdString();
    }
    std::vector<std::string> files;
};

TEST_F(PrintMultiple, SameNamesAskBeforeReplacingAndEachFileIsPrinted)
{
    const std::string run = folder.File("run.pdf");
    {
        QFile old(QString::fromStdString(run));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ScriptedFileDialogs dialogs;
    dialogs.answers = {files};
    ModalScript script;
    ExpectPrintDialog(script);
    boxes.Answer(vnk::IDNO);  // run.1 would replace the run.pdf there: kept
    boxes.Answer(vnk::IDYES); // run.2 replaces it
    ASSERT_TRUE(ChooseMenu("&File", "Print &Multiple Files..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    const std::string question = run + " already exists.\nDo you want to replace it?";
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(Head(run), "%PDF");
    EXPECT_EQ(Head(folder.File("other.pdf")), "%PDF");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.File("run.1.pdf"))));
    EXPECT_EQ(doc->m_nDataPoints, 50); // the present data come back
}

TEST_F(PrintMultiple, PortraitPageStopsTheSequence)
{
    View()->Printer().setPageOrientation(QPageLayout::Portrait);
    ScriptedFileDialogs dialogs;
    dialogs.answers = {{files[2], files[0]}};
    ModalScript script;
    ExpectPrintDialog(script);
    ASSERT_TRUE(ChooseMenu("&File", "Print &Multiple Files..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{ViewErrorText(1)});
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.File("run.pdf"))));
}

} // namespace
