// The text commands the way a person reaches them: File and View menu items of the main
// window, their dialogs filled by control id, the file dialogs answered from a script.
#include "DocumentWindow.h"
#include "ModalScript.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "platform/ui/CTableDialog.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/ScriptedFileDialogs.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using vnk::test::Control;
using vnk::test::FreshSettings;
using vnk::test::ModalScript;
using vnk::test::PromptRecorder;
using vnk::test::ScriptedFileDialogs;
using vnk::test::TempFolder;

namespace {

// Goes down one menu level per name, from the menu bar: {"File", "Save As..."} matches "File"
// among the bar's actions, then "Save As..." among that menu's. Names are compared without the
// shortcut text behind a tab and without the mnemonic ampersands, but the trailing dots must be
// given. The result is null for an empty path and as soon as a name has no match.
QAction* MenuAction(QMainWindow& window, std::initializer_list<const char*> path)
{
    QList<QAction*> actions = window.menuBar()->actions();
    QAction* found = nullptr;
    for (const char* name : path) {
        found = nullptr;
        for (QAction* a : actions) {
            QString text = a->text().split('\t').front();
            text.remove('&');
            if (text == QString::fromUtf8(name)) {
                found = a;
                break;
            }
        }
        if (!found) return nullptr;
        if (QMenu* menu = found->menu()) {
            // The menu is not popped up here, so the signal is sent by hand. Whatever a menu fills
            // in or changes on opening is then in place before its actions are read on the next
            // line.
            Q_EMIT menu->aboutToShow();
            actions = menu->actions();
        }
    }
    return found;
}

// Starts each test with an open main window whose document holds a 50-point CV, and with an empty
// list of message boxes.
class TextMenus : public vnk::test::DocumentWindowTest {
protected:
    void SetUp() override
    {
        OpenWindow([] { g_nDataLengthSetting = 0; });
        Acquire();
        // Cleared last, because tests compare Texts() with an exact list and a message from
        // opening or filling the document would count there.
        boxes.Clear();
    }

    // Writes a run straight into the document: potential falling from 0.25 V by 10 mV a point to
    // -0.24 V, current repeating 1 to 5 uA. Point 3, for example, is 0.22 V and 4e-6 A. Nothing is
    // allocated here, so the document's arrays must already have room for 50 values.
    void Acquire()
    {
        CRoDoc& d = *doc;
        d.m_nTechnique = TECH_CV;
        d.m_strInfo[0] = "CV";
        d.m_strInfo[1] = "Cyclic Voltammetry";
        d.m_nPoints = 50;
        d.m_nFirstPoint = 0;
        d.m_nLastPoint = 50;
        d.m_fInitE = 0.25f, d.m_fHighE = 0.25f, d.m_fLowE = -0.25f, d.m_fInitPN = 0;
        d.m_fSampleInterval = 0.01f;
        d.m_fScanRate = 0.1f;
        d.m_fSegments = 1;
        d.m_anDateTime[0] = 2026;
        d.m_anDateTime[1] = 12;
        d.m_anDateTime[2] = 15;
        for (int i = 0; i < 50; ++i) {
            d.m_pfX[i] = 0.25f - 0.01f * float(i);
            d.m_pfY[i] = 1e-6f * float(i % 5 + 1);
        }
        // The tests read m_pfDataY and m_nDataPoints, which this helper fills only through these
        // two calls and not by its own assignments.
        d.CopySetupToData();
        d.PreparePlotData();
    }
    // Runs a menu command to its end. A modal dialog opens and closes inside trigger(), so
    // scripts, file names and box answers must be set up before the call, and handlers may capture
    // the test's locals by reference. True means that the item was found enabled and triggered,
    // not that the command succeeded.
    bool Trigger(std::initializer_list<const char*> path)
    {
        // Brings the enabled states up to date with the document as the test has just changed it,
        // before they are checked below.
        frame.Router().UpdateAll();
        QAction* a = MenuAction(frame, path);
        // Triggering a disabled QAction does nothing, so that case is reported as a failure
        // instead of passing silently.
        if (!a || !a->isEnabled()) return false;
        a->trigger();
        QApplication::processEvents();
        return true;
    }
};

} // namespace

TEST_F(TextMenus, TextFileFormatRefusesOutOfRangeValuesAndStoresTheChoice)
{
    ModalScript script;
    bool refused = false;
    script.Expect("format", ModalScript::TitleIs("Text File Format"), [&](QWidget& w) {
        auto& dlg = static_cast<vnk::ui::CTableDialog&>(w);
        Control<QRadioButton>(w, 204)->setChecked(true); // "&Linefeed"
        Control<QLineEdit>(w, 541)->setText("2");
        // 2 lies below the accepted 3 to 10, so OnOK returns false and the dialog stays open for
        // the second try with 6.
        refused = !dlg.OnOK();
        Control<QLineEdit>(w, 541)->setText("6");
        Control<QLineEdit>(w, 1742)->setText("12");
        dlg.OnOK();
    });
    ASSERT_TRUE(Trigger({"File", "Text File Format..."}));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(refused);
    // Exactly one message: the second OnOK, with 6 and 12, raised none.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter an integer between 3 and 10."});
    EXPECT_EQ(g_nTextSeparator, 3);
    EXPECT_EQ(g_nTextDigits, 6);
    EXPECT_EQ(g_nTextCompareLimit, 12);
}

TEST_F(TextMenus, DataListingAndDataInformationShowThePresentData)
{
    // Both flags together make up the "Sim_Fit" expected as the source below.
    doc->m_bSourceSimulation = 1;
    doc->m_bFitAppended = 1;
    doc->m_abProcessed[8] = 1; // semi-derivative
    doc->m_strDataTitle = "Run Unsaved";
    ModalScript script;
    std::string listing;
    script.Expect("list", ModalScript::TitleIs("Data List"), [&](QWidget& w) {
        listing = Control<QPlainTextEdit>(w, 349)->toPlainText().toStdString();
        Control<QPushButton>(w, 1)->click();
    });
    ASSERT_TRUE(Trigger({"View", "Data Listing..."}));
    EXPECT_TRUE(script.Done()) << script.Report();
    // The title set as "Run Unsaved" is listed in lower case.
    EXPECT_NE(listing.find("Cyclic Voltammetry\nFile: run unsaved\n"), std::string::npos);
    EXPECT_NE(listing.find("Potential/V, Current/A\n\n0.250,   1.000e-6"), std::string::npos);

    std::string source;
    // Both start opposite to what is expected at the end, so a dialog that did not open cannot
    // pass the test.
    bool semiDerivative = false, smoothing = true;
    script.Expect("info", ModalScript::TitleIs("Data Information"), [&](QWidget& w) {
        source = Control<QLineEdit>(w, 279)->text().toStdString();
        auto* list = Control<QListWidget>(w, 283);
        list->item(0)->setSelected(true); // a click changes nothing
        // Row 7 belongs to m_abProcessed[8]: the rows count from 0, one below the flag's index.
        semiDerivative = list->item(7)->isSelected();
        smoothing = list->item(0)->isSelected();
        static_cast<QDialog&>(w).accept();
    });
    ASSERT_TRUE(Trigger({"View", "Data Information..."}));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(source, "Sim_Fit");
    EXPECT_TRUE(semiDerivative);
    EXPECT_FALSE(smoothing);
}

TEST_F(TextMenus, SaveAsTextThenImportTextFileGivesThePointsBack)
{
    ScriptedFileDialogs files;
    const std::string txt = folder.File("menu run.txt");
    // One answer for each dialog, in order: the save first, then the import of the same file.
    files.answers = {{txt}, {txt}};
    ASSERT_TRUE(Trigger({"File", "Save As..."}));
    ASSERT_TRUE(vnk::FileExists(txt));
    // Wiped so that the currents compared below can only come from the imported file.
    for (int i = 0; i < 50; ++i) doc->m_pfDataY[i] = 0;
    // Set to 1 so that the 0 checked at the end is the import's doing.
    doc->m_bDataSaved = 1;
    ASSERT_TRUE(Trigger({"File", "Import Text File..."}));
    EXPECT_EQ(files.titles.back(), "Import Text File");
    EXPECT_TRUE(boxes.Texts().empty()) << boxes.Texts().front();
    ASSERT_EQ(doc->m_nDataPoints, 50);
    for (int i = 0; i < 50; ++i) EXPECT_NEAR(doc->m_pfDataY[i], 1e-6 * (i % 5 + 1), 1e-10);
    EXPECT_EQ(doc->m_bDataSaved, 0);
}

TEST_F(TextMenus, ConvertToTextAsksBeforeReplacingATextFileAndNoKeepsIt)
{
    ScriptedFileDialogs files;
    const std::string a = folder.File("a.bin"), b = folder.File("b.bin");
    ASSERT_TRUE(doc->OnSaveDocument(a));
    ASSERT_TRUE(doc->OnSaveDocument(b));
    const std::string old = folder.File("a.txt");
    ASSERT_TRUE(vnk::WriteFileBytes(old, {'k', 'e', 'e', 'p'}));
    const std::string question = old + " already exists.\nDo you want to replace it?";

    // No keeps that file and converts the next.
    files.answers = {{a, b}};
    boxes.Answer(vnk::IDNO);
    ASSERT_TRUE(Trigger({"File", "Convert to Text..."}));
    // A single question for two files: b.txt did not exist yet, so its conversion asked nothing.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{question});
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(vnk::ReadFileBytes(old, bytes));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_TRUE(vnk::FileExists(folder.File("b.txt")));

    // Yes replaces it with the conversion.
    boxes.Clear();
    // Only a this time, since b.txt now exists from the first pass and would bring a second
    // question.
    files.answers = {{a}};
    boxes.Answer(vnk::IDYES);
    ASSERT_TRUE(Trigger({"File", "Convert to Text..."}));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{question});
    ASSERT_TRUE(vnk::ReadFileBytes(old, bytes));
    // The old file had 4 bytes, so more than 100 shows that it was really replaced.
    EXPECT_GT(bytes.size(), 100u);
}

TEST_F(TextMenus, ConvertListDeleteAndPrintMultipleFilesWorkOnThePickedFiles)
{
    ScriptedFileDialogs files;
    const std::string a = folder.File("a.bin"), b = folder.File("b.bin");
    ASSERT_TRUE(doc->OnSaveDocument(a));
    ASSERT_TRUE(doc->OnSaveDocument(b));

    files.answers = {{a, b}};
    ASSERT_TRUE(Trigger({"File", "Convert to Text..."}));
    EXPECT_TRUE(vnk::FileExists(folder.File("a.txt")));
    EXPECT_TRUE(vnk::FileExists(folder.File("b.txt")));

    ModalScript script;
    script.Expect("list", ModalScript::TitleIs("Data List"),
                  [](QWidget& w) { static_cast<QDialog&>(w).accept(); });
    files.answers = {{a}};
    ASSERT_TRUE(Trigger({"File", "List Data File"}));
    EXPECT_TRUE(script.Done()) << script.Report();

    // Print Multiple Files: the print dialog once, a file target in the folder; one PDF per
    // file, named after it; the present data come back.
    const float before = doc->m_pfDataY[3];
    files.answers = {{a, b}};
    const QString target = QString::fromStdString(folder.File("target.pdf"));
    script.Expect(
        "print", [](QWidget& w) { return qobject_cast<QPrintDialog*>(&w) != nullptr; },
        [target](QWidget& w) {
            if (auto* printers = w.findChild<QComboBox*>("printers")) {
                // findText gives -1 when the row is absent, and the dialog then keeps its current
                // printer.
                const int pdfRow = printers->findText("Print to File (PDF)");
                if (pdfRow >= 0) printers->setCurrentIndex(pdfRow);
            }
            if (auto* name = w.findChild<QLineEdit*>("filename")) name->setText(target);
            static_cast<QDialog&>(w).accept();
        });
    ASSERT_TRUE(Trigger({"File", "Print Multiple Files..."}));
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_TRUE(vnk::FileExists(folder.File("a.pdf")));
    EXPECT_TRUE(vnk::FileExists(folder.File("b.pdf")));
    EXPECT_EQ(doc->m_bPrintingFiles, 0);
    EXPECT_FLOAT_EQ(doc->m_pfDataY[3], before);
    EXPECT_EQ(doc->m_nDataPoints, 50);

    // b.bin is left out, to show that only the picked files go.
    files.answers = {{a, folder.File("a.txt")}};
    boxes.Answer(vnk::IDYES);
    ASSERT_TRUE(Trigger({"File", "Delete..."}));
    EXPECT_FALSE(vnk::FileExists(a));
    EXPECT_FALSE(vnk::FileExists(folder.File("a.txt")));
    EXPECT_TRUE(vnk::FileExists(b));
    // The titles gather over the whole test, so this also checks that each command opened its file
    // dialog just once, and that saving to a given path opened none.
    EXPECT_EQ(files.titles, (std::vector<std::string>{"File Conversion", "List Data File",
                                                      "Multiple File Print", "File Deletion"}));
}
