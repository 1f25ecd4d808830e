// A save that cannot be written, the way a person meets it on the X server's screen: a run
// last written as a binary file and run again, then File > Save As... into a text file on a
// full disk through the toolkit's own file dialog. The message names the reason, the window
// keeps its title, the recent-file list and the old text file stay as they were, no
// half-written file is left beside it, and the run is still unsaved (closing asks).
#include "FullDiskScreenTest.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CRoApp.h"
#include "document/CRoDoc.h"
#include "platform/LittleEndian.h"
#include "settings/SettingsGlobals.h"
#include "support/PrivateDisk.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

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
using vnk::test::TypeFileName;

// The text files chosen in the file dialog's type list, the name typed and its accept posted,
// so that a question of the toolkit's own would come up as a modal window of its own.
ModalScript::Act TypeTextFileName(const QString& path)
{
    return [path](QWidget& w) {
        auto& dialog = static_cast<QFileDialog&>(w);
        for (const QString& f : dialog.nameFilters())
            if (f.startsWith("Text Files")) dialog.selectNameFilter(f);
        if (auto* edit = w.findChild<QLineEdit*>("fileNameEdit")) edit->setText(path);
        QMetaObject::invokeMethod(&w, "accept", Qt::QueuedConnection);
    };
}

std::vector<uint8_t> Bytes(const std::string& path)
{
    std::vector<uint8_t> b;
    EXPECT_TRUE(vnk::ReadFileBytes(path, b)) << path;
    return b;
}

class SaveFailureOnScreen : public vnk::test::FullDiskScreenTest {};

TEST_F(SaveFailureOnScreen, TextSaveAsOntoAFullDiskNamesTheReasonAndKeepsEverything)
{
    GuiSession& s = *m_session;
    CvSettings cv;
    cv.scanRate = "1";
    cv.sampleInterval = "0.002";
    ASSERT_EQ(s.ChooseCv(cv), "");
    ASSERT_TRUE(s.RunExperiment(nullptr, 60000));
    CRoDoc& doc = s.Doc();

    // Written once as a binary file: a later text Save As writes the listing alone.
    const std::string first = folder.File("first.bin");
    {
        ModalScript script;
        script.Expect("save as", IsFileDialog, TypeFileName(QString::fromStdString(first)));
        ASSERT_TRUE(s.ChooseMenu("File", "Save As..."));
        ASSERT_TRUE(script.Done()) << script.Report();
    }
    ASSERT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    ASSERT_EQ(doc.m_bDataSaved, 1);
    ASSERT_TRUE(s.RunExperiment(nullptr, 60000)); // the run again: new data, not saved
    ASSERT_GT(doc.m_nPoints, 100);
    ASSERT_EQ(doc.m_bDataSaved, 0);
    Settle(300);

    const std::string path = disk->File("run.txt");
    const std::vector<uint8_t> old{'o', 'l', 'd', ' ', 'r', 'u', 'n', '\n'};
    ASSERT_TRUE(vnk::WriteFileBytes(path, old));
    disk->Fill();
    const std::vector<std::string> names = disk->Names();
    const QString frameTitle = s.Frame().windowTitle();
    const QString windowTitle = s.DocumentWindow()->windowTitle();
    const std::string dataTitle = doc.m_strDataTitle;
    const std::vector<std::string> recent = s.App().RecentFiles().Items();
    ASSERT_EQ(recent, std::vector<std::string>{first}); // the binary save entered it

    s.Boxes().Clear();
    s.Boxes().Answer(vnk::IDYES); // the replace question, the program's own and only one
    ModalScript script;
    script.Expect("save as", IsFileDialog, TypeTextFileName(QString::fromStdString(path)));
    ASSERT_TRUE(s.ChooseMenu("File", "Save As..."));
    EXPECT_TRUE(script.Done()) << script.Report();
    Settle(300);

    EXPECT_EQ(s.Boxes().Texts(),
              (std::vector<std::string>{path + " already exists.\nDo you want to replace it?",
                                        "Can not write " + path + ".\nThe disk is full."}));
    EXPECT_EQ(s.Frame().windowTitle(), frameTitle);
    EXPECT_EQ(s.DocumentWindow()->windowTitle(), windowTitle);
    EXPECT_EQ(doc.m_strDataTitle, dataTitle);
    EXPECT_EQ(s.App().RecentFiles().Items(), recent);
    EXPECT_EQ(Bytes(path), old);
    EXPECT_EQ(disk->Names(), names); // no temporary file left beside it
    EXPECT_EQ(doc.m_bDataSaved, 0);

    // Still unsaved: closing the window asks, and No keeps it.
    g_bWarnUnsavedData = 1;
    s.Boxes().Clear();
    s.Boxes().Answer(vnk::IDNO);
    s.DocumentWindow()->close();
    QApplication::processEvents();
    EXPECT_EQ(s.Boxes().Texts(),
              std::vector<std::string>{dataTitle +
                                       "\n\nPresent data has not been saved! Close without "
                                       "saving?!"});
    EXPECT_NE(s.DocumentWindow(), nullptr);
    g_bWarnUnsavedData = 0;
}

} // namespace
