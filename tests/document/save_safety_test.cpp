// Saving never destroys what is on disk: on a full file system and in a read-only folder the
// binary Save As, the text Save As and the save without dialog fail with the reason named,
// the old file stays byte for byte, no half-written file is left, and the data stay unsaved
// under their old title (so Close still asks).
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/FrameServices.h"
#include "document/TechniqueId.h"
#include "platform/LittleEndian.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <memory>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using vnk::test::FreshSettings;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

// The recent-file list as the frame keeps it.
class RecentFiles : public CFrameServices {
public:
    void AddRecentFile(const std::string& path) override { added.push_back(path); }
    std::vector<std::string> added;
};

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SaveSafety : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A small file system of its own, in a mount namespace of this process only, so
        // nothing stays mounted whatever becomes of the test.
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "needs a file system of its own (root)";
        disk = folder.File("disk");
        ASSERT_EQ(::mkdir(disk.c_str(), 0755), 0);
        ASSERT_EQ(::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k"), 0);
        mounted = true;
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
    }
    void TearDown() override
    {
        if (!mounted) return;
        DataFileDialogs::SetResponder(oldDialogs);
        CFrameServices::Install(old);
        ::umount2(disk.c_str(), MNT_DETACH);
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
    // Fills the disk to the last byte.
    void FillDisk()
    {
        const std::vector<uint8_t> block(512, 0x55);
        for (int k = 0; k < 1000; ++k) {
            std::FILE* f = std::fopen((disk + "/filler" + std::to_string(k)).c_str(), "wb");
            if (!f) break;
            const size_t w = std::fwrite(block.data(), 1, block.size(), f);
            const bool closed = std::fclose(f) == 0;
            if (w < block.size() || !closed) break;
        }
        for (int b = 0; b < 4096; ++b) { // the last partial block, byte by byte
            std::FILE* f = std::fopen((disk + "/tail").c_str(), "ab");
            if (!f) break;
            const bool wrote = std::fputc(0x55, f) != EOF;
            if (std::fclose(f) != 0 || !wrote) break;
        }
    }
    void ReadOnly()
    {
        ASSERT_EQ(::mount(nullptr, disk.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=64k"), 0);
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
    std::string disk, answer;
    int filter = 1;
    bool mounted = false;
};

TEST_F(SaveSafety, BinarySaveAsOntoAFullDiskKeepsTheOldFile)
{
    const std::string path = disk + "/run.bin";
    {
        auto small = Doc(10);
        ASSERT_TRUE(small->OnSaveDocument(path));
    }
    const std::vector<uint8_t> good = Bytes(path);
    FillDisk();
    const std::vector<std::string> before = Names(disk);

    auto doc = Doc(4000); // far more than the disk has room for
    answer = path;
    boxes.Answer(vnk::IDYES); // replace the existing file
    doc->OnSave();
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[1], "Can not write bin file " + path + ".\nThe disk is full.");
    EXPECT_EQ(Bytes(path), good);
    EXPECT_EQ(Names(disk), before); // no temporary file left behind
    ExpectUntouched(*doc, "Present Data");

    // The save without dialog alike.
    boxes.Clear();
    EXPECT_FALSE(doc->OnSaveDocument(path));
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Can not open file for write.\nThe disk is full."});
    EXPECT_EQ(Bytes(path), good);
    EXPECT_EQ(Names(disk), before);
    EXPECT_EQ(doc->m_bDataSaved, 0);
}

TEST_F(SaveSafety, TextSaveAsOntoAFullDiskIsNoSave)
{
    const std::string path = disk + "/run.txt";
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
    const std::string bin = disk + "/run.bin";
    {
        auto small = Doc(10);
        ASSERT_TRUE(small->OnSaveDocument(bin));
    }
    const std::vector<uint8_t> good = Bytes(bin);
    ReadOnly();
    auto doc = Doc(20);

    answer = disk + "/new.bin";
    doc->OnSave();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Can not write bin file " + answer +
                                                      ".\nNo permission to write in this folder."});
    ExpectUntouched(*doc, "Present Data");

    boxes.Clear();
    doc->m_strLastFilePath = folder.File("kept.bin");
    answer = disk + "/new.txt";
    filter = 2;
    doc->OnSave();
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Can not write " + answer +
                                                      ".\nNo permission to write in this folder."});
    ExpectUntouched(*doc, "Present Data");

    boxes.Clear();
    EXPECT_FALSE(doc->OnSaveDocument(bin));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{
                                 "Can not open file for write.\nNo permission to write in this "
                                 "folder."});
    EXPECT_EQ(Bytes(bin), good);
    EXPECT_EQ(doc->m_bDataSaved, 0);
}

} // namespace
