#include "platform/LittleEndian.h"
#include "platform/Profile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vnk {
namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Profile, KeysLandInReadableSectionsAndReadBackWithoutRegardToCase)
{
    test::TempFolder folder;
    EXPECT_EQ(Profile::GetInt("CRoApp", "ProgramVersion", 7), 7);
    Profile::WriteInt("CRoApp", "ProgramVersion", 100);
    Profile::WriteString("Recent File List", "File1", "/data/a b.bin");
    Profile::WriteInt("CRoApp", "InstrumentModel", -3);
    Profile::WriteInt("CRoApp", "ProgramVersion", 101);
    EXPECT_EQ(FileText(folder.File("vnk.ini")),
              "[CRoApp]\nProgramVersion=101\nInstrumentModel=-3\n\n"
              "[Recent File List]\nFile1=/data/a b.bin\n");
    EXPECT_EQ(Profile::GetInt("croapp", "INSTRUMENTMODEL", 0), -3);
    EXPECT_EQ(Profile::GetString("Recent File List", "File1", ""), "/data/a b.bin");
    EXPECT_EQ(Profile::GetInt("Recent File List", "File1", 5), 5); // no digits
    Profile::DeleteKey("Recent File List", "File1");
    EXPECT_EQ(Profile::GetString("Recent File List", "File1", "none"), "none");
}

TEST(LittleEndian, FieldsAreWrittenLowByteFirstAndShortReadsLeaveTargets)
{
    LeWriter w;
    w.I32(-2);
    w.U16(0x1234);
    w.F32(1.0f);
    w.F64(-2.5);
    const std::vector<uint8_t> expect = {0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0x00, 0x00, 0x80,
                                         0x3F, 0,    0,    0,    0,    0,    0,    0x04, 0xC0};
    EXPECT_EQ(w.Data(), expect);
    LeReader r(expect.data(), expect.size() - 1);
    int32_t i = 0;
    uint16_t u = 0;
    float f = 0;
    double d = 7.0;
    EXPECT_TRUE(r.I32(i) && r.U16(u) && r.F32(f));
    EXPECT_FALSE(r.F64(d));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(u, 0x1234);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(d, 7.0);
    EXPECT_EQ(r.Remaining(), 7u);
}

// A data file is decoded through a window of a few megabytes: fields that straddle its
// edges, blocks taken in place, skips past it and a file shorter than it claims read as
// they would from memory.
TEST(LittleEndian, AFileReadThroughTheWindowGivesWhatMemoryGives)
{
    test::TempFolder folder;
    const std::string path = folder.File("fields.bin");
    // Records of 10 bytes: the 4 MiB window edges fall inside records.
    constexpr int kRecords = 1000003;
    LeWriter w;
    for (int k = 0; k < kRecords; ++k) {
        w.U16(uint16_t(k * 7));
        w.I32(-k);
        w.F32(float(k) * 0.5f);
    }
    const std::vector<uint8_t> bytes = w.Data();
    ASSERT_TRUE(WriteFileBytes(path, bytes));

    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    LeReader r(fd, bytes.size());
    bool same = true;
    for (int k = 0; k < kRecords / 2 && same; ++k) {
        uint16_t u = 0;
        int32_t i = 0;
        float f = 0;
        same = r.U16(u) && r.I32(i) && r.F32(f) && u == uint16_t(k * 7) && i == -k &&
               f == float(k) * 0.5f;
    }
    EXPECT_TRUE(same);
    // A megabyte in place, across the next window edge.
    const size_t at = r.Pos();
    const uint8_t* block = r.Take(size_t(1) << 20);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(std::equal(block, block + (size_t(1) << 20), bytes.begin() + long(at)));
    EXPECT_FALSE(r.Skip(bytes.size()));
    ::close(fd);

    // From the first window's start to a record far past its end.
    const int skip_fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(skip_fd, 0);
    LeReader far(skip_fd, bytes.size());
    uint16_t first = 1;
    ASSERT_TRUE(far.U16(first));
    EXPECT_EQ(first, 0);
    int32_t i = 0;
    ASSERT_TRUE(far.Skip(10 * 700000) && far.I32(i));
    EXPECT_EQ(i, -700000);
    ::close(skip_fd);

    // A file that ends before the size it was said to have: the field past its end fails
    // and leaves its target.
    const int short_fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(short_fd, 0);
    LeReader longer(short_fd, bytes.size() + 2);
    ASSERT_TRUE(longer.Skip(bytes.size() - 4));
    float last = 0;
    EXPECT_TRUE(longer.F32(last));
    EXPECT_EQ(last, float(kRecords - 1) * 0.5f);
    uint16_t past = 9;
    EXPECT_FALSE(longer.U16(past));
    EXPECT_EQ(past, 9);
    ::close(short_fd);
}

} // namespace
} // namespace vnk
