// Data files on disk: a file of many megabytes is written in pieces and read from its
// pages, byte for byte the file built in memory; a failing write is reported, an empty or
// missing file refused.
#include "datafile/CDataFile.h"
#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr int32_t kPoints = 1 << 20; // three values a point: 12 MiB, several write pieces

std::string TempPath(const char* name)
{
    return testing::TempDir() + "vnk_disk_" + std::to_string(::getpid()) + "_" + name;
}

std::unique_ptr<CDataFile> BigFile()
{
    auto f = std::make_unique<CDataFile>(kPoints * 2);
    f->m_nFileId = kDataFileId;
    f->m_bShowMessages = false;
    f->m_nTechnique = 0;
    f->m_nPoints = kPoints;
    f->m_bXStored = 1;
    f->m_bDualChannel = 1;
    for (int32_t i = 0; i < kPoints * 2; ++i) {
        f->m_pfX[i] = float(i) * 1e-4f;
        f->m_pfY[i] = float(i % 977) * -1e-9f;
    }
    return f;
}

TEST(DataFileDisk, LargeFileWrittenInPiecesReadsBackByteForByte)
{
    auto f = BigFile();
    const std::string path = TempPath("big.bin");
    ASSERT_EQ(f->OpenForWriteAndSave(path), 1);
    std::vector<uint8_t> onDisk;
    ASSERT_TRUE(vnk::ReadFileBytes(path, onDisk));
    const std::vector<uint8_t> inMemory = f->WriteBytes();
    EXPECT_GT(inMemory.size(), size_t(kPoints) * 12);
    EXPECT_TRUE(onDisk == inMemory);

    CDataFile r(kPoints * 2);
    r.m_nFileId = kDataFileId;
    r.m_bShowMessages = false;
    r.m_strPathName = path;
    ASSERT_EQ(r.OpenAndRead(), 1);
    EXPECT_EQ(r.m_nPoints, kPoints);
    int differ = 0;
    for (int32_t i = 0; i < kPoints * 2; ++i)
        differ += r.m_pfX[i] != f->m_pfX[i] || r.m_pfY[i] != f->m_pfY[i];
    EXPECT_EQ(differ, 0);
    std::remove(path.c_str());
}

TEST(DataFileDisk, FailingWriteEmptyAndMissingFiles)
{
    auto f = BigFile();
    if (::access("/dev/full", W_OK) == 0) {
        EXPECT_EQ(f->OpenForWriteAndSave("/dev/full"), 0);
    }

    const std::string empty = TempPath("empty.bin");
    ASSERT_TRUE(vnk::WriteFileBytes(empty, {}));
    CDataFile r(16);
    r.m_nFileId = kDataFileId;
    r.m_bShowMessages = false;
    for (const std::string& path : {empty, TempPath("missing.bin")}) {
        SCOPED_TRACE(path);
        r.m_strPathName = path;
        EXPECT_EQ(r.OpenAndRead(), 0);
    }
    std::remove(empty.c_str());
}

} // namespace
