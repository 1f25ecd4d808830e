// Data files on disk: a file of many megabytes is written in pieces and read from its
// pages, byte for byte the file built in memory; a failing write is reported, an empty or
// missing file refused.
#include "datafile/CDataFile.h"
#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
    // A device of the test's own that is always full (as root): the write fails, and the
    // device stays a device, never replaced by a file.
    const std::string full = TempPath("full");
    std::remove(full.c_str());
    if (::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0) {
        int error = 0;
        EXPECT_EQ(f->OpenForWriteAndSave(full, &error), 0);
        EXPECT_EQ(error, ENOSPC);
        struct stat st {};
        ASSERT_EQ(::lstat(full.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
        std::remove(full.c_str());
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

// A file cut short by another program while it is being read (its size taken before):
// the points that are not there make it a damaged file, never a crash.
TEST(DataFileDisk, FileCutWhileItIsReadIsRefused)
{
    auto f = BigFile();
    const std::string path = TempPath("cut.bin");
    ASSERT_EQ(f->OpenForWriteAndSave(path), 1);
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    struct stat st {};
    ASSERT_EQ(::fstat(fd, &st), 0);
    vnk::LeReader in(fd, size_t(st.st_size));
    ASSERT_EQ(::truncate(path.c_str(), st.st_size / 2), 0);
    CDataFile r(kPoints * 2);
    r.m_nFileId = kDataFileId;
    r.m_bShowMessages = false;
    EXPECT_EQ(r.ReadFrom(in), 0);
    EXPECT_EQ(r.m_nLastError, DFE_NOT_PROPER);
    ::close(fd);
    std::remove(path.c_str());
}

} // namespace

// Every curve layout a point may have and counts around the four-point groups and the
// megabyte pieces the reader decodes: each value reads back with its exact bits (NaN
// payloads, signed zeros, subnormals and infinities included).
TEST(DataFileDisk, PointsReadBackBitForBitInEveryLayoutAndCount)
{
    struct Layout {
        int xStored, dual, curves;
    };
    const Layout layouts[] = {{1, 1, 4}, {1, 0, 2}, {0, 1, 2}, {0, 0, 1}};
    const int32_t counts[] = {1, 3, 4, 5, 7, 8, 65536 + 3, 3 * 65536 + 1};
    const uint32_t special[] = {0x7fc12345u, 0xffa00001u, 0x80000000u, 0x00000001u,
                                0x7f800000u, 0xff800000u, 0x3f800000u, 0xc0490fdbu};
    auto bitsAt = [&](int32_t i, int array) {
        const uint32_t u = uint32_t(i) * 2654435761u + uint32_t(array) * 40503u;
        return (u & 7) == 0 ? special[(u >> 3) & 7] : u;
    };
    auto floatOf = [](uint32_t u) {
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    };
    auto bitsOf = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    };
    for (const Layout& l : layouts)
        for (int32_t n : counts) {
            SCOPED_TRACE("curves " + std::to_string(l.curves) + ", points " + std::to_string(n));
            CDataFile w(n * 2);
            w.m_nFileId = kDataFileId;
            w.m_bShowMessages = false;
            w.m_nTechnique = 0;
            w.m_nPoints = n;
            w.m_bXStored = l.xStored;
            w.m_bDualChannel = l.dual;
            for (int32_t i = 0; i < n * 2; ++i) {
                w.m_pfX[i] = floatOf(bitsAt(i, 0));
                w.m_pfY[i] = floatOf(bitsAt(i, 1));
            }
            const std::vector<uint8_t> bytes = w.WriteBytes();
            CDataFile r(n * 2);
            r.m_nFileId = kDataFileId;
            r.m_bShowMessages = false;
            ASSERT_EQ(r.ReadBytes(bytes), 1);
            ASSERT_EQ(r.m_nPoints, n);
            const int32_t xs = l.xStored ? (l.dual ? 2 * n : n) : 0;
            const int32_t ys = l.dual ? 2 * n : n;
            int differ = 0;
            for (int32_t i = 0; i < xs; ++i) differ += bitsOf(r.m_pfX[i]) != bitsAt(i, 0);
            for (int32_t i = 0; i < ys; ++i) differ += bitsOf(r.m_pfY[i]) != bitsAt(i, 1);
            EXPECT_EQ(differ, 0);
        }
}
