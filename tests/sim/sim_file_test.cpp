// The ".sim" file: its byte layout, the round trip, the names it accepts and damaged files.
#include "sim/SimFile.h"

#include "platform/LittleEndian.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

using namespace vnk::sim;

namespace {

SimSetup TwoLines()
{
    SimSetup s;
    s.nSpecies = 3;
    s.nReactions = 2;
    s.nPreset = 6;
    s.nSystem = 1;
    std::strcpy(s.szSpecies + 1, "ABC");
    std::strcpy(s.acReactions[0], "A+e=B");
    std::strcpy(s.acReactions[1], "B=C");
    s.afKoKf[1] = 0.5f;
    s.afEoKb[2] = 3.0f;
    s.afConc[1] = 1e-3f;
    s.fScanRate = 0.2f;
    return s;
}

} // namespace

TEST(SimFile, FieldsLieAtTheirOffsetsAndReadBack)
{
    const std::string text = "A + e = B\r\nB = C\r\n\r\n"; // 20 characters
    const auto bytes = WriteSimFile(TwoLines(), text);
    // The text comes last: 458 less its 20 characters leaves 438, just past the character count at
    // 436.
    ASSERT_EQ(bytes.size(), 458u);
    EXPECT_EQ(bytes[4], 6); // preset
    EXPECT_EQ(bytes[6], 1); // system
    EXPECT_EQ(bytes[8], 3); // species
    EXPECT_FLOAT_EQ(vnk::LoadF32(&bytes[50]), 0.2f);
    EXPECT_FLOAT_EQ(vnk::LoadF32(&bytes[66 + 12]), 0.5f); // ko of line 1
    EXPECT_EQ(std::memcmp(&bytes[315], "ABC", 3), 0);
    EXPECT_EQ(std::memcmp(&bytes[332], "B=C", 3), 0);
    EXPECT_EQ(bytes[436], 20);
    SimSetup back;
    std::string read;
    ASSERT_TRUE(ReadSimFile(bytes, back, read));
    EXPECT_EQ(read, text);
    EXPECT_EQ(back.nPreset, 6);
    EXPECT_EQ(back.nSystem, 1);
    EXPECT_EQ(back.afEoKb[2], 3.0f);
    EXPECT_STREQ(back.acReactions[1], "B=C");
}

TEST(SimFile, DamagedFilesAreRefusedAndChangeNothing)
{
    const auto good = WriteSimFile(TwoLines(), "A + e = B");
    const struct {
        const char* what;
        size_t offset;
        uint8_t value;
        size_t size;
    } cases[] = {
        {"short", 0, 0, 300},
        {"no species", 8, 0, 0},
        {"ten species", 8, 10, 0},
        {"14 lines", 10, 14, 0},
        {"preset 11", 4, 11, 0},
        {"system 2", 6, 2, 0},
        {"text past the end", 436, 200, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = good;
        // A nonzero size cuts the file to that length; otherwise one byte is overwritten. The last
        // case claims 200 characters where only 9 follow.
        if (c.size) bytes.resize(c.size);
        else bytes[c.offset] = c.value;
        SimSetup s;
        // These values differ from anything in the file, so a reader that filled its outputs
        // before finishing its checks would be caught.
        s.fScanRate = 7.0f;
        std::string text = "kept";
        EXPECT_FALSE(ReadSimFile(bytes, s, text));
        EXPECT_EQ(s.fScanRate, 7.0f);
        EXPECT_EQ(text, "kept");
    }
}

TEST(SimFile, NamesFollowTheExtensionRules)
{
    vnk::test::TempFolder folder;
    const std::string base = folder.Path() + "/test";
    EXPECT_EQ(SimReadNameError("x.txt"), 10);
    EXPECT_EQ(SimReadNameError("x.SIM"), 0);
    std::string name = base;
    EXPECT_EQ(SimSaveName(name), 0);
    EXPECT_EQ(name, base + ".sim");
    // The temporary stream closes at the end of this statement, so the file exists before the next
    // call looks for it.
    std::ofstream(base + ".sim") << "x";
    // The first SimSaveName call appended ".sim" to name, so it is set back to the bare path. Now
    // the completed name is already taken, which gives 11 instead of 0.
    name = base;
    EXPECT_EQ(SimSaveName(name), 11);
    name = base + ".SIM";
    EXPECT_EQ(SimSaveName(name), 0);
    name = base + ".txt";
    EXPECT_EQ(SimSaveName(name), 12);
}
