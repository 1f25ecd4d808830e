// File > Print Multiple Files through the menu and the real print dialog: the printer is
// chosen once, each file prints as <name>.pdf in the folder chosen for a file target, a file
// of that name is replaced only on Yes, and a portrait page or a file that cannot be written
// stops the sequence.
#include "DocumentWindow.h"
#include "ModalScript.h"

#include "support/ScriptedFileDialogs.h"
#include "view/ViewMessages.h"
#include "view/ui/CRoView.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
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

TEST_F(PrintMultiple, AFileThatCannotBeWrittenIsNamedAndStopsTheSequence)
{
    // run.pdf is a folder: the first file's PDF cannot be written.
    const std::string run = folder.File("run.pdf");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(run)));
    ScriptedFileDialogs dialogs;
    dialogs.answers = {{files[0], files[2]}};
    ModalScript script;
    ExpectPrintDialog(script);
    boxes.Answer(vnk::IDYES); // replace what is there
    ASSERT_TRUE(ChooseMenu("&File", "Print &Multiple Files..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{run + " already exists.\nDo you want to replace it?",
                                        "The file " + run +
                                            " cannot be written.\nThe remaining files are not "
                                            "printed."}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.File("other.pdf"))));
}

} // namespace
