// Questions and warnings a person meets once for one thing, and that say what then happens:
// Save As over an existing name asks whether to replace it once; the shortest Data Length
// offered when a new window finds no memory is the length of the windows opened from then on;
// the retrieve file of a settings folder that cannot be written is said to be possibly older
// once for the file in a start.
#include "GuiSession.h"
#include "ScreenHelpers.h"

#include "app/CRoApp.h"
#include "document/CRoDoc.h"
#include "link/LinkState.h"
#include "platform/Paths.h"
#include "platform/SystemMemory.h"
#include "run/CRunEngine.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/KilledRun.h"
#include "support/PrivateDisk.h"
#include "support/TempFolder.h"
#include "technique/TechniqueId.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using vnk::test::GuiSession;
using vnk::test::PrivateDisk;

class SaidOnce : public vnk::test::ScreenTest {};

size_t CountHolding(const std::vector<std::string>& texts, const std::string& part)
{
    return size_t(std::count_if(texts.begin(), texts.end(), [&](const std::string& t) {
        return t.find(part) != std::string::npos;
    }));
}

// File > Save As... onto a file that is there: the toolkit's file dialog given the name, and
// every question of the toolkit's own that follows counted and answered Yes.
int SaveAsCountingToolkitQuestions(GuiSession& s, const std::string& path)
{
    int questions = 0;
    bool typed = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) return;
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            ++questions;
            box->button(QMessageBox::Yes)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog && !typed) {
            typed = true;
            if (auto* edit = w->findChild<QLineEdit*>("fileNameEdit"))
                edit->setText(QString::fromStdString(path));
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        }
    });
    answer.start();
    EXPECT_TRUE(s.ChooseMenu("File", "Save As..."));
    EXPECT_TRUE(typed) << "no file dialog";
    return questions;
}

TEST_F(SaidOnce, SaveAsOverAnExistingNameAsksOnce)
{
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_EQ(s.RunShortCv(), "");
    const std::string path = vnk::ProgramFolder() + "/cv.bin";
    std::ofstream(path, std::ios::binary) << "an older file";
    s.Boxes().Clear();
    s.Boxes().Answer(vnk::IDYES);
    const int toolkit = SaveAsCountingToolkitQuestions(s, path);
    const size_t own =
        CountHolding(s.Boxes().Texts(), path + " already exists.\nDo you want to replace it?");
    EXPECT_EQ(toolkit + int(own), 1) << toolkit << " of the file dialog, " << own << " of its own";
    EXPECT_EQ(s.Doc().m_bDataSaved, 1);
    EXPECT_GT(vnk::test::FileBytes(path).size(), 100u);
}

// A window that finds no memory for its arrays offers the shortest Data Length; Yes gives the
// next window that length, as the box says.
TEST_F(SaidOnce, TheShortestDataLengthOfferedIsTheNextWindowsLength)
{
    GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    g_nDataLengthSetting = 2; // 1024K, as System Setup sets it
    s.Doc().WriteConfig(false);
    const int64_t need = (6 * int64_t(0x100000) + 4 * CRoDoc::kImageSize) * 4;
    const size_t documents = s.App().Documents().size();
    s.Boxes().Clear();
    s.Boxes().Answer(vnk::IDYES);
    vnk::SetAvailableMemoryForTest(need - 1);
    const bool chosen = s.ChooseMenu("File", "New");
    vnk::SetAvailableMemoryForTest(-1);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(s.Boxes().Texts(),
              std::vector<std::string>{
                  "Not enough memory for the data arrays of a new document at the Data Length "
                  "1024K.\nUse the shortest Data Length, 256K, for the windows opened from now "
                  "on?"});
    ASSERT_EQ(s.App().Documents().size(), documents);
    ASSERT_TRUE(s.ChooseMenu("File", "New"));
    ASSERT_EQ(s.App().Documents().size(), documents + 1);
    EXPECT_EQ(s.Doc().m_nArrayLength, 0x40000);
}

// A run killed while the settings folder could be written, a start after the folder became
// read-only: the first window takes the run up and says its file may be older, the windows
// after it start empty and say nothing, and Retrieve does not say it again for the same file.
TEST_F(SaidOnce, TheRetrieveFileOfAFolderThatCannotBeWrittenIsSaidToBeOlderOnce)
{
    std::unique_ptr<PrivateDisk> disk;
    bool readOnly = false;
    GuiSession s({"--redox", "--speed", "20"}, {}, [&] {
        disk = std::make_unique<PrivateDisk>(vnk::ProgramFolder() + "/disk", 256);
        if (!disk->Mounted()) return;
        ::setenv("XDG_CONFIG_HOME", disk->Folder().c_str(), 1);
        vnk::SetProgramPath(disk->Folder(), vnk::ProgramName());
        g_nComPort = 3;
        g_bRetrieveEnabled = 1;
        // The killed run's file: its header and twenty points.
        CRunEngine e;
        e.m_nTechnique = TECH_CV;
        e.m_nRecordFloats = 2;
        e.m_fileLog = std::fopen(vnk::SettingsFile(".tmp").c_str(), "wb");
        if (!e.m_fileLog) return;
        e.m_bLogOpen = 1;
        e.WriteRetrieveHeader();
        for (int k = 0; k < 20; ++k) {
            const float rec[2] = {0.01f * float(k), 1e-6f * float(k)};
            std::fwrite(rec, 4, 2, e.m_fileLog);
        }
        std::fclose(e.m_fileLog);
        e.m_fileLog = nullptr;
        e.m_bLogOpen = 0;
        vnk::test::LeaveRunUnderWay();
        readOnly = disk->MakeReadOnly();
    });
    if (disk && !disk->Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(readOnly);
    const std::string older = "lies in a folder that cannot be written";
    EXPECT_EQ(s.Doc().m_nPoints, 20);
    EXPECT_EQ(CountHolding(s.Boxes().Texts(), older), 1u)
        << ::testing::PrintToString(s.Boxes().Texts());
    // The run's end could not be kept in the settings: said so.
    EXPECT_EQ(CountHolding(s.Boxes().Texts(), "the next start switches the cell off again"), 1u)
        << ::testing::PrintToString(s.Boxes().Texts());
    s.Boxes().Clear();
    for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(s.ChooseMenu("File", "New"));
        EXPECT_EQ(s.Doc().m_nPoints, 0);
    }
    ASSERT_TRUE(s.ChooseMenu("File", "Retrieve"));
    EXPECT_EQ(s.Doc().m_nPoints, 20);
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{});
}

} // namespace
