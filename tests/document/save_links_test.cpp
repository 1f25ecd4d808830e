// Saving over a name that is a link: through a symbolic link the link stays and its target
// gets the new data, a file with a second hard link stays one file under both names, and
// either keeps the permissions it had.
#include "datafile/CDataFile.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

using vnk::test::FileBytes;
using vnk::test::FreshSettings;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

class SaveOverLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        FreshSettings();
        g_nDataLengthSetting = 0;
        oldDialogs = DataFileDialogs::SetResponder([this](const SFileDialogRequest&) {
            SFileDialogResult a;
            a.bOk = true;
            a.paths = {answer};
            a.nFilterIndex = 1;
            return a;
        });
    }
    void TearDown() override { DataFileDialogs::SetResponder(oldDialogs); }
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
        boxes.Clear();
        return doc;
    }
    // The number of points of the data file under path; -1 when it is none.
    static int32_t PointsIn(const std::string& path)
    {
        CDataFile f(4096);
        f.m_bShowMessages = false;
        f.m_nFileId = kDataFileId;
        if (!f.ReadBytes(FileBytes(path))) return -1;
        return f.m_nPoints;
    }
    static struct stat Lstat(const std::string& path)
    {
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st;
    }

    TempFolder folder;
    PromptRecorder boxes;
    DataFileDialogs::Responder oldDialogs;
    std::string answer;
};

TEST_F(SaveOverLinks, SaveAsThroughASymbolicLinkWritesItsTarget)
{
    // The link in one folder, its target (named relative to it) in another.
    ASSERT_EQ(::mkdir(folder.File("data").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.File("links").c_str(), 0755), 0);
    const std::string target = folder.File("data/run.bin");
    const std::string link = folder.File("links/run.bin");
    ASSERT_TRUE(Doc(10)->OnSaveDocument(target));
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    ASSERT_EQ(::symlink("../data/run.bin", link.c_str()), 0);

    auto doc = Doc(20);
    answer = link;
    boxes.Answer(vnk::IDYES); // replace the existing file
    doc->OnSave();
    EXPECT_EQ(doc->m_bDataSaved, 1);
    ASSERT_TRUE(S_ISLNK(Lstat(link).st_mode));
    char to[64] = {};
    ASSERT_GT(::readlink(link.c_str(), to, sizeof to - 1), 0);
    EXPECT_STREQ(to, "../data/run.bin");
    EXPECT_EQ(PointsIn(target), 20);
    EXPECT_EQ(Lstat(target).st_mode & 07777, 0640u);
    // No temporary file left beside the link or the target.
    for (const char* f : {"data", "links"}) {
        SCOPED_TRACE(f);
        int entries = 0;
        if (DIR* d = ::opendir(folder.File(f).c_str())) {
            while (const dirent* e = ::readdir(d)) entries += e->d_name[0] != '.';
            ::closedir(d);
        }
        EXPECT_EQ(entries, 1);
    }

    // The save without dialog alike, through a link that names its target in full.
    ASSERT_EQ(::unlink(link.c_str()), 0);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    ASSERT_TRUE(Doc(30)->OnSaveDocument(link));
    EXPECT_TRUE(S_ISLNK(Lstat(link).st_mode));
    EXPECT_EQ(PointsIn(target), 30);
}

TEST_F(SaveOverLinks, SaveOverAHardLinkKeepsOneFileUnderBothNames)
{
    const std::string first = folder.File("run.bin");
    const std::string second = folder.File("same run.bin");
    ASSERT_TRUE(Doc(10)->OnSaveDocument(first));
    ASSERT_EQ(::chmod(first.c_str(), 0600), 0);
    ASSERT_EQ(::link(first.c_str(), second.c_str()), 0);
    const ino_t inode = Lstat(first).st_ino;

    // Saved larger through one name, then smaller through the other.
    for (const auto& [name, points] : {std::pair{second, 40}, std::pair{first, 5}}) {
        SCOPED_TRACE(name);
        auto doc = Doc(points);
        answer = name;
        boxes.Answer(vnk::IDYES);
        doc->OnSave();
        EXPECT_EQ(doc->m_bDataSaved, 1);
        for (const std::string& n : {first, second}) {
            const struct stat st = Lstat(n);
            EXPECT_EQ(st.st_ino, inode) << n;
            EXPECT_EQ(st.st_nlink, 2u) << n;
            EXPECT_EQ(st.st_mode & 07777, 0600u) << n;
            EXPECT_EQ(PointsIn(n), points) << n;
        }
        EXPECT_EQ(FileBytes(first), FileBytes(second));
    }
}

} // namespace
