// ".mpl" multiplexer sets: a round trip keeps every field in its byte place; short or
// out-of-range files are not sets and leave the set in memory as it was.
#include "document/MuxSetFile.h"
#include "platform/LittleEndian.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

// Fills each field with a pattern of its own period, so swapped fields or shifted records show up.
// All values are within the limits the reader checks: sensIndex runs from 0 to 6, and 3.25 V
// appears only on the first electrode of each group of eight.
SMuxSet Sample()
{
    SMuxSet s;
    for (int k = 0; k < 64; ++k) {
        s.selected[k] = k % 3 == 0;
        s.on[k] = k % 2;
        s.scan[k] = k % 5 == 1;
        s.sensIndex[k] = k % 7;
        s.potential[k] = (k % 8 == 0 ? 3.25f : 1.5f) * (k % 2 ? -1.0f : 1.0f);
    }
    // Differs from the default of 0, so a reader that skips the flag is noticed.
    s.groupParam = 1;
    return s;
}

TEST(MuxSetFile, RoundTripKeepsEveryFieldAtItsOffset)
{
    vnk::test::TempFolder dir;
    const std::string path = dir.File("set.mpl");
    const SMuxSet s = Sample();
    ASSERT_TRUE(WriteMuxSetFile(path, s));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(vnk::ReadFileBytes(path, bytes));
    ASSERT_EQ(bytes.size(), kMuxSetFileBytes);
    // Channel 10: record 9 at 180; its potential at +16, the flag at 1280.
    EXPECT_EQ(vnk::LoadU32(&bytes[180 + 12]), uint32_t(9 % 7));
    // For k = 9, 9 % 8 is 1, which gives 1.5, and the odd index makes it negative.
    EXPECT_FLOAT_EQ(vnk::LoadF32(&bytes[180 + 16]), -1.5f);
    EXPECT_EQ(vnk::LoadU32(&bytes[1280]), 1u);

    SMuxSet back;
    ASSERT_EQ(ReadMuxSetFile(path, back), MuxSetRead::Ok);
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(back.selected[k], s.selected[k]) << k;
        EXPECT_EQ(back.on[k], s.on[k]) << k;
        EXPECT_EQ(back.scan[k], s.scan[k]) << k;
        EXPECT_EQ(back.sensIndex[k], s.sensIndex[k]) << k;
        // Exact comparison works because 3.25 and 1.5 have exact float forms and the file keeps
        // their bits.
        EXPECT_EQ(back.potential[k], s.potential[k]) << k;
    }
    EXPECT_EQ(back.groupParam, 1);
}

TEST(MuxSetFile, DamagedFilesAreRefusedAndChangeNothing)
{
    vnk::test::TempFolder dir;
    const std::string path = dir.File("bad.mpl");
    ASSERT_TRUE(WriteMuxSetFile(path, Sample()));
    std::vector<uint8_t> good;
    ASSERT_TRUE(vnk::ReadFileBytes(path, good));

    struct Case {
        const char* what;
        // A std::function, since the NaN case captures a variable and could not be a plain
        // function pointer.
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // clang-format off
    const std::vector<Case> cases = {
        {"short", [](std::vector<uint8_t>& b) { b.resize(1280); }},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"selection 2", [](std::vector<uint8_t>& b) { vnk::StoreU32(&b[20 * 5], 2); }},
        {"scan -1", [](std::vector<uint8_t>& b) { vnk::StoreU32(&b[20 * 5 + 8], 0xFFFFFFFFu); }},
        {"index 7", [](std::vector<uint8_t>& b) { vnk::StoreU32(&b[20 * 63 + 12], 7); }},
        {"index -1", [](std::vector<uint8_t>& b) { vnk::StoreU32(&b[12], 0xFFFFFFFFu); }},
        {"NaN potential", [nan](std::vector<uint8_t>& b) { vnk::StoreF32(&b[16], nan); }},
        {"3 V on electrode 2", [](std::vector<uint8_t>& b) { vnk::StoreF32(&b[20 + 16], 3.0f); }},
        {"4 V on electrode 1", [](std::vector<uint8_t>& b) { vnk::StoreF32(&b[20 * 8 + 16], -4.0f); }},
        {"group flag 5", [](std::vector<uint8_t>& b) { vnk::StoreU32(&b[1280], 5); }},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Starts again from the good bytes, so each case has a single fault. Offsets are 20 * k
        // plus the field: 0 selection, 8 scan, 12 index, 16 potential.
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        ASSERT_TRUE(vnk::WriteFileBytes(path, bytes));
        SMuxSet set;
        // The file holds -1.5 here and 1 as group flag. If 0.25 and 0 remain, nothing was stored
        // before the whole file had been checked, even when the fault is in the last value.
        set.potential[3] = 0.25f;
        EXPECT_EQ(ReadMuxSetFile(path, set), MuxSetRead::NotASet) << c.what;
        EXPECT_EQ(set.potential[3], 0.25f) << c.what;
        EXPECT_EQ(set.groupParam, 0) << c.what;
    }
    // 3.276 V on electrode 1 of a group is in range.
    std::vector<uint8_t> edge = good;
    // Record 8 opens the second group of eight, so it has the wider range; on record 1 even 3.0 V
    // is refused.
    vnk::StoreF32(&edge[20 * 8 + 16], -3.276f);
    ASSERT_TRUE(vnk::WriteFileBytes(path, edge));
    SMuxSet set;
    EXPECT_EQ(ReadMuxSetFile(path, set), MuxSetRead::Ok);
    // A file that cannot be opened has its own result, apart from one with bad contents.
    EXPECT_EQ(ReadMuxSetFile(dir.File("missing.mpl"), set), MuxSetRead::CannotOpen);
}

} // namespace
