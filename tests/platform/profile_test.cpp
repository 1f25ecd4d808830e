#include "platform/LittleEndian.h"
#include "platform/Profile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

} // namespace
} // namespace vnk
