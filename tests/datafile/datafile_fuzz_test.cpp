// A short deterministic run of the reader over the hand-built fixtures of older versions and
// random mutations of them (the libFuzzer target runs the same reader for longer).
#include "datafile/CDataFile.h"
#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

const char* const kFixtures[] = {"v01_cv.bin", "v03_ca.bin", "v12_dpv.bin", "v18_secm.bin"};

std::vector<uint8_t> Fixture(const char* name)
{
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(vnk::ReadFileBytes(std::string(VNK_FIXTURES_DIR) + "/datafile/" + name, bytes));
    return bytes;
}

int Read(CDataFile& f, const std::vector<uint8_t>& bytes)
{
    f.m_bShowMessages = false;
    f.m_nFileId = kDataFileId;
    f.m_nModel = 1;
    return f.ReadBytes(bytes);
}

TEST(DataFileFixtures, OlderVersionsRead)
{
    CDataFile secm(4096);
    ASSERT_EQ(Read(secm, Fixture("v18_secm.bin")), 1);
    EXPECT_EQ(secm.m_nTechnique, 23);
    EXPECT_EQ(secm.m_pfImage[512 + 2], 5.f); // row 1, column 2 of a 2 x 3 image
    CDataFile dpv(4096);
    ASSERT_EQ(Read(dpv, Fixture("v12_dpv.bin")), 1);
    EXPECT_EQ(dpv.m_nVersion, 12);
    EXPECT_EQ(dpv.m_pfY[1], 2.f);
}

TEST(DataFileFixtures, MutationsAreReadOrRefused)
{
    std::mt19937 rng(13);
    CDataFile f(4096);
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> good = Fixture(name);
        ASSERT_EQ(Read(f, good), 1);
        for (int round = 0; round < 400; ++round) {
            std::vector<uint8_t> b = good;
            int edits = 1 + int(rng() % 4);
            for (int k = 0; k < edits; ++k) {
                size_t at = rng() % b.size();
                switch (rng() % 4) {
                case 0: b[at] = uint8_t(rng()); break;
                case 1: b[at] = 0xFF; break;
                case 2: b.resize(at); break;
                default: b.insert(b.begin() + long(at), uint8_t(rng())); break;
                }
                if (b.empty()) b.push_back(0);
            }
            int result = Read(f, b);
            EXPECT_TRUE(result == 0 || result == 1);
            // A refused read may leave members read before the fault; its users apply
            // nothing then. A read that succeeds holds only what fits.
            if (result == 1) {
                EXPECT_LE(f.m_nPoints, f.m_nDataLength);
            }
        }
    }
}

} // namespace
