// File > Print Multiple Files through the menu and the real print dialog: the printer is
// chosen once, each file prints as <name>.pdf in the folder chosen for a file target, a file
// of that name is replaced only on Yes, a file that is missing or no data file is named and
// passed over, and a portrait page or a file that cannot be written (a full disk) stops the
// sequence with the reason.
#include "DocumentWindow.h"
#include "ModalScript.h"

#include "support/PrivateDisk.h"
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
using vnk::test::PrivateDisk;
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
    void ExpectPrintDialog(ModalScript& script, std::string file = {})
    {
        const QString target =
            QString::fromStdString(file.empty() ? folder.File("chosen.pdf") : file);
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

TEST_F(PrintMultiple, EachFilePrintsUnderItsWholeNameAndAsksBeforeReplacing)
{
    const std::string run1 = folder.File("run.1.pdf");
    {
        QFile old(QString::fromStdString(run1));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ScriptedFileDialogs dialogs;
    dialogs.answers = {files};
    ModalScript script;
    ExpectPrintDialog(script);
    boxes.Answer(vnk::IDNO); // the run.1.pdf there is kept
    ASSERT_TRUE(ChooseMenu("&File", "Print &Multiple Files..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{run1 + " already exists.\nDo you want to replace it?"});
    EXPECT_EQ(Head(run1), "old");
    EXPECT_EQ(Head(folder.File("run.2.pdf")), "%PDF");
    EXPECT_EQ(Head(folder.File("other.pdf")), "%PDF");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.File("run.pdf"))));
    EXPECT_EQ(doc->m_nDataPoints, 50); // the present data come back
}

// A file that is gone or no data file is named and passed over; the others print.
TEST_F(PrintMultiple, AMissingFileAndAFileOfOtherBytesAreNamedAndPassedOver)
{
    const std::string missing = folder.File("gone.bin");
    const std::string bad = folder.File("bad.bin");
    {
        QFile f(QString::fromStdString(bad));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'x'));
    }
    ScriptedFileDialogs dialogs;
    dialogs.answers = {{missing, bad, files[2]}};
    ModalScript script;
    ExpectPrintDialog(script);
    ASSERT_TRUE(ChooseMenu("&File", "Print &Multiple Files..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{missing + " was not found: it is not printed.",
                                        bad + ":\nNot a proper data file.\nIt is not printed."}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.File("gone.pdf"))));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.File("bad.pdf"))));
    EXPECT_EQ(Head(folder.File("other.pdf")), "%PDF");
}

// On a full disk neither Print nor Print Multiple Files leaves a torn PDF or takes the older
// one: each says why and the older file stays as it was.
TEST_F(PrintMultiple, PrintingToAFullDiskSaysWhyAndKeepsTheOlderPdf)
{
    PrivateDisk disk(folder.File("disk"), 64);
    if (!disk.Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    const std::string old = disk.File("run.1.pdf");
    {
        QFile f(QString::fromStdString(old));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    disk.Fill();
    const std::vector<std::string> names = disk.Names();
    const std::string full = "The file " + old + " cannot be written.\nThe disk is full.";

    {
        ScriptedFileDialogs dialogs;
        dialogs.answers = {{files[0], files[2]}};
        ModalScript script;
        ExpectPrintDialog(script, disk.File("chosen.pdf"));
        boxes.Answer(vnk::IDYES); // replace what is there
        ASSERT_TRUE(ChooseMenu("&File", "Print &Multiple Files..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        EXPECT_EQ(boxes.Texts(),
                  (std::vector<std::string>{old + " already exists.\nDo you want to replace it?",
                                            full + "\nThe remaining files are not printed."}));
    }
    EXPECT_EQ(Head(old), "old");
    EXPECT_EQ(disk.Names(), names);

    boxes.Clear();
    ModalScript script;
    ExpectPrintDialog(script, old);
    ASSERT_TRUE(ChooseMenu("&File", "&Print..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{full});
    EXPECT_EQ(Head(old), "old");
    EXPECT_EQ(disk.Names(), names);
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
    // run.1.pdf is a folder: the first file's PDF cannot be written.
    const std::string run = folder.File("run.1.pdf");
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
                                            " cannot be written.\nIs a directory\nThe remaining "
                                            "files are not printed."}));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.File("other.pdf"))));
}

} // namespace
