// Saving never destroys what is on disk: on a full file system, in a read-only folder and
// inside a plain file taken for a folder the binary Save As, the text Save As and the save without
// dialog fail with the reason named, the old file stays byte for byte, no half-written file is
// left, and the data stay unsaved under their old title (so Close still asks).
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "document/TechniqueId.h"
#include "platform/LittleEndian.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PrivateDisk.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using vnk::test::FreshSettings;
using vnk::test::PrivateDisk;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

// The recent-file list as the frame keeps it.
class RecentFiles : public CFrameServices {
public:
    void AddRecentFile(const std::string& path) override { added.push_back(path); }
    std::vector<std::string> added;
};

// The document, its dialogs answered with `answer` and `filter`, the frame's recent-file list
// recorded and every message box.
class SaveFailure : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreshSettings();
        g_nDataLengthSetting = 0;
        old = CFrameServices::Install(&recent);
        oldDialogs = DataFileDialogs::SetResponder([this](const SFileDialogRequest&) {
            SFileDialogResult a;
            a.bOk = true;
            a.paths = {answer};
            a.nFilterIndex = filter;
            return a;
        });
        installed = true;
    }
    void TearDown() override
    {
        if (!installed) return;
        DataFileDialogs::SetResponder(oldDialogs);
        CFrameServices::Install(old);
    }
    std::unique_ptr<CRoDoc> Doc(int32_t n)
    {
        auto doc = std::make_unique<CRoDoc>();
        EXPECT_TRUE(doc->IsUsable());
        doc->m_nTechnique = TECH_CV;
        doc->m_nPoints = doc->m_nLastPoint = n;
        doc->m_nFirstPoint = 0;
        doc->m_anSegmentEnd[0] = n;
        for (int32_t i = 0; i < n; ++i) {
            doc->m_pfX[i] = 0.001f * float(i);
            doc->m_pfY[i] = 1e-6f * float(i + 1);
        }
        doc->m_strDataTitle = "Present Data";
        doc->m_bDataSaved = 0;
        boxes.Clear();
        return doc;
    }
    void ExpectUntouched(const CRoDoc& doc, const std::string& title)
    {
        EXPECT_EQ(doc.m_bDataSaved, 0);
        EXPECT_EQ(doc.m_strDataTitle, title);
        EXPECT_TRUE(recent.added.empty());
    }
    std::vector<uint8_t> Bytes(const std::string& path)
    {
        std::vector<uint8_t> b;
        EXPECT_TRUE(vnk::ReadFileBytes(path, b)) << path;
        return b;
    }

    TempFolder folder;
    PromptRecorder boxes;
    RecentFiles recent;
    CFrameServices* old = nullptr;
    DataFileDialogs::Responder oldDialogs;
    std::string answer;
    int filter = 1;
    bool installed = false;
};

// On a small file system of the test's own, which only root can make.
class SaveSafety : public SaveFailure {
protected:
    void SetUp() override
    {
        disk = std::make_unique<PrivateDisk>(folder.File("disk"), 64);
        if (!disk->Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
        SaveFailure::SetUp();
    }
    void TearDown() override
    {
        SaveFailure::TearDown();
        disk.reset();
    }
    void FillDisk() { disk->Fill(); }
    void ReadOnly() { ASSERT_TRUE(disk->MakeReadOnly()); }

    std::unique_ptr<PrivateDisk> disk;
};

// A name inside a plain file, as if it were a folder: no user, root included, can write
// there. Both Save As forms say so and change nothing.
TEST_F(SaveFailure, SaveAsIntoAFileTakenForAFolderNamesTheReasonAndIsNoSave)
{
    const std::string plain = folder.File("plain");
    ASSERT_TRUE(vnk::WriteFileBytes(plain, {'k', 'e', 'e', 'p'}));
    auto doc = Doc(200);
    doc->m_strLastFilePath = folder.File("kept.bin");

    answer = plain + "/run.txt";
    filter = 2; // text
    doc->OnSave();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Can not write " + answer +
                                                      ".\nThe folder does not exist."});
    ExpectUntouched(*doc, "Present Data");
    EXPECT_EQ(doc->m_strLastFilePath, folder.File("kept.bin"));

    boxes.Clear();
    answer = plain + "/run.bin";
    filter = 1;
    doc->OnSave();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Can not write bin file " + answer +
                                                      ".\nThe folder does not exist."});
    ExpectUntouched(*doc, "Present Data");
    EXPECT_EQ(Bytes(plain), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
}

TEST_F(SaveSafety, BinarySaveAsOntoAFullDiskKeepsTheOldFile)
{
    const std::string path = disk->File("run.bin");
    {
        auto small = Doc(10);
        ASSERT_TRUE(small->OnSaveDocument(path));
    }
    const std::vector<uint8_t> good = Bytes(path);
    FillDisk();
    const std::vector<std::string> before = disk->Names();

    auto doc = Doc(4000); // far more than the disk has room for
    answer = path;
    boxes.Answer(vnk::IDYES); // replace the existing file
    doc->OnSave();
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[1], "Can not write bin file " + path + ".\nThe disk is full.");
    EXPECT_EQ(Bytes(path), good);
    EXPECT_EQ(disk->Names(), before); // no temporary file left behind
    ExpectUntouched(*doc, "Present Data");

    // The save without dialog alike.
    boxes.Clear();
    EXPECT_FALSE(doc->OnSaveDocument(path));
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Can not open file for write.\nThe disk is full."});
    EXPECT_EQ(Bytes(path), good);
    EXPECT_EQ(disk->Names(), before);
    EXPECT_EQ(doc->m_bDataSaved, 0);
}

TEST_F(SaveSafety, TextSaveAsOntoAFullDiskIsNoSave)
{
    const std::string path = disk->File("run.txt");
    ASSERT_TRUE(vnk::WriteFileBytes(path, {'o', 'l', 'd'}));
    FillDisk();
    auto doc = Doc(4000);
    // Data last saved as a binary file keep that one: the text alone is written.
    doc->m_strLastFilePath = folder.File("kept.bin");
    answer = path;
    filter = 2; // text
    boxes.Answer(vnk::IDYES);
    doc->OnSave();
    ASSERT_EQ(boxes.Texts().size(), 2u) << boxes.Texts().back();
    EXPECT_EQ(boxes.Texts()[1], "Can not write " + path + ".\nThe disk is full.");
    EXPECT_EQ(Bytes(path), (std::vector<uint8_t>{'o', 'l', 'd'}));
    ExpectUntouched(*doc, "Present Data");
    EXPECT_EQ(doc->m_strLastFilePath, folder.File("kept.bin"));
}

TEST_F(SaveSafety, ReadOnlyFolderRefusesEverySaveWithTheReason)
{
    const std::string bin = disk->File("run.bin");
    {
        auto small = Doc(10);
        ASSERT_TRUE(small->OnSaveDocument(bin));
    }
    const std::vector<uint8_t> good = Bytes(bin);
    ReadOnly();
    auto doc = Doc(20);

    answer = disk->File("new.bin");
    doc->OnSave();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Can not write bin file " + answer +
                                                      ".\nThe file system is read-only."});
    ExpectUntouched(*doc, "Present Data");

    boxes.Clear();
    doc->m_strLastFilePath = folder.File("kept.bin");
    answer = disk->File("new.txt");
    filter = 2;
    doc->OnSave();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Can not write " + answer +
                                                      ".\nThe file system is read-only."});
    ExpectUntouched(*doc, "Present Data");

    boxes.Clear();
    EXPECT_FALSE(doc->OnSaveDocument(bin));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                 "Can not open file for write.\nThe file system is read-only."});
    EXPECT_EQ(Bytes(bin), good);
    EXPECT_EQ(doc->m_bDataSaved, 0);
}

} // namespace
