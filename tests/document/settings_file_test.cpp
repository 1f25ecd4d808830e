/*
 * Checks the bytes of the two settings files, vnk.cfg and secm.cfg, and how damaged, outdated or
 * oversized ones are read. Most values live in globals, so constructing a CRoDoc stands for a
 * program start that reads the files and destroying it for an exit that writes them; the inner
 * braces mark such a life. FreshSettings between two lives clears what the first one left, so a
 * value seen later must have come from disk. Other tests call the encode and decode functions on
 * byte vectors and patch them at known offsets.
 */
#include "document/CRoDoc.h"
#include "document/SecmConfig.h"
#include "document/SettingsFile.h"
#include "link/LinkState.h"
#include "platform/LittleEndian.h"
#include "settings/SecmGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/CommaLocale.h"
#include "support/FreshSettings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

using vnk::test::FileBytes;
using vnk::test::FreshSettings;
using vnk::test::TempFolder;

// Reads four bytes, low byte first, whatever the host's own order. The offset must lie inside the
// bytes, since the remaining length is worked out by subtraction.
int32_t I32At(const std::vector<uint8_t>& b, size_t off)
{
    int32_t v = 0;
    vnk::LeReader r(b.data() + off, b.size() - off);
    r.I32(v);
    return v;
}

float F32At(const std::vector<uint8_t>& b, size_t off)
{
    float v = 0;
    vnk::LeReader r(b.data() + off, b.size() - off);
    r.F32(v);
    return v;
}

// Writes the low byte first, the order the readers expect: 38 becomes 26 00 00 00. Going through
// an unsigned value makes -1 come out as four FF bytes.
void PutI32(std::vector<uint8_t>& b, size_t off, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[off + i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

struct IntAt {
    size_t offset;
    int32_t value;
};
struct FloatAt {
    size_t offset;
    float value;
};

// The settings are globals that outlive a test, so they are reset on both sides of it. Cfg and
// Secm name the files that a document uses in these tests.
class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override { FreshSettings(); }
    void TearDown() override { FreshSettings(); }
    TempFolder folder;
    std::string Cfg() const { return folder.File("vnk.cfg"); }
    std::string Secm() const { return folder.Path() + "/user/vnk/secm.cfg"; }
};

TEST_F(SettingsFileTest, FirstStartWritesBothFilesWithTheDefaultsAtTheirOffsets)
{
    // A user's first start: the tests' own settings leave the unsaved-data warning off.
    ResetSettingsToDefaults();
    std::vector<uint8_t> secmDuringLife;
    {
        CRoDoc doc;
        // Taken while the document is alive, because closing it writes secm.cfg again with other
        // values.
        secmDuringLife = FileBytes(Secm());
        EXPECT_EQ(doc.m_szConfigPath, Cfg());
    }
    // Read after the closing brace, since the document writes its settings when it is destroyed.
    // The parts listed below add up to 1599 bytes.
    const auto cfg = FileBytes(Cfg());
    // Fixed part, 8 fonts of 22 bytes plus 77 face bytes, mechanism coding, five empty texts.
    ASSERT_EQ(cfg.size(), 1204u + 8 * 22 + 77 + 122 + 5 * 4);
    // clang-format off
    const IntAt ints[] = {
        {0, 62080}, {4, 39},    {8, 1},     {60, 1},   {64, 0},    {88, 1},     {100, 1},
        {104, 1},   {112, 1},   {144, 1},   {172, 1},  {188, 1},   {192, 0},    {216, 1},
        {224, 1},   {228, 0},   {480, 0},   {484, 1},  {488, 1},   {496, 0},    {508, 0},
        {520, 0},   {524, 0},   {532, 1},   {536, 60}, {540, 0},   {548, 4},    {552, 1},
        {556, 0},   {596, 1},   {632, 1},   {636, 0},  {640, 1},   {644, 11},   {648, 16},
        {668, 6},   {672, 1},   {676, 0},   {684, 2},  {688, 1},   {692, 3},    {696, 1},
        {704, 1},   {708, 0},   {712, 1},   {716, 0},  {720, 0},   {724, 0},    {1060, 0x0000FF},
        {1064, 0xFF0000}, {1096, 0xC0C000}, {1100, 0xFFFFFF}, {1104, 0x008040},
        {1108, 0x800000}, {1116, 0x008000}, {1124, 0x000080}, {1128, 0xFF0000},
        {1136, 0x800080}, {1140, 0xFFFFFF}, {1200, 0xFFFFFF},
    };
    // clang-format on
    for (const auto& c : ints) {
        SCOPED_TRACE("offset " + std::to_string(c.offset));
        EXPECT_EQ(I32At(cfg, c.offset), c.value);
    }
    // clang-format off
    const FloatAt floats[] = {
        {744, 1.0f},  {748, 1.0f},   {752, 25.0f},  {756, 1.0f},  {760, 0.0f},   {764, 1.0f},
        {768, 8e6f},  {812, 0.0f},   {816, 0.0f},   {820, 0.5f},  {976, 0.5f},   {980, 0.0f},
        {984, 1e-5f}, {988, 0.001f}, {1056, 1e-5f},
    };
    // clang-format on
    for (const auto& c : floats) {
        SCOPED_TRACE("offset " + std::to_string(c.offset));
        EXPECT_EQ(F32At(cfg, c.offset), c.value);
    }
    // The first font record holds entry 7: height -15, weight 400, "Arial Narrow".
    EXPECT_EQ(I32At(cfg, 1204), -15);
    // The weight is a 16-bit value, 16 bytes into the record: 0x90 and 0x01 give 400.
    EXPECT_EQ(cfg[1220] | (cfg[1221] << 8), 400);
    // The face name is stored as a count and its characters without a closing zero, so records
    // differ in length. This one takes 22 + 12 bytes, which puts the next at 1204 + 34 = 1238.
    EXPECT_EQ(I32At(cfg, 1222), 12);
    EXPECT_EQ(std::string(cfg.begin() + 1226, cfg.begin() + 1238), "Arial Narrow");
    EXPECT_EQ(I32At(cfg, 1238), -21); // entry 6, "Times New Roman"

    // secm.cfg is created with full ranges of 10000 and holds 85 after the document closed.
    ASSERT_EQ(secmDuringLife.size(), kSecmFileSize);
    const auto secm = FileBytes(Secm());
    ASSERT_EQ(secm.size(), kSecmFileSize);
    EXPECT_EQ(I32At(secmDuringLife, 0), 5);
    EXPECT_EQ(F32At(secmDuringLife, 8), 10000.0f);
    EXPECT_EQ(F32At(secmDuringLife, 20), 10000.0f);
    // Offset 8 keeps its 10000 while offset 20 has gone from 10000 to 85, so closing the document
    // changes some of the ranges and not others.
    const FloatAt secmFloats[] = {{8, 10000.0f}, {16, 10000.0f}, {20, 85.0f},  {28, 85.0f},
                                  {68, 1.0f},    {72, 1.0f},     {224, 200.0f}};
    for (const auto& c : secmFloats) {
        SCOPED_TRACE("secm offset " + std::to_string(c.offset));
        EXPECT_EQ(F32At(secm, c.offset), c.value);
    }
    EXPECT_EQ(I32At(secm, 56), 3000);
    EXPECT_EQ(I32At(secm, 64), 3000);
    EXPECT_EQ(I32At(secm, 124), 0);
}

TEST_F(SettingsFileTest, SecondStartReadsTheValuesBackAndRewritesTheSameBytes)
{
    {
        CRoDoc doc;
        // Changed after the constructor has read the files, so these values reach the disk through
        // the destructor.
        g_nComPort = 7;
        g_bFastBaud = 0;
        g_nDataLengthSetting = 1;
        g_crBackground = 0x123456;
        g_strMacroText = "tech: cv\r\nrun\r\n";
        g_strRefElectrode = "Ag/AgCl";
        // These 32 characters fill the whole array and leave no room for a closing zero, so the
        // writer has to stop at the array's end by itself.
        std::memcpy(g_aLogFont[6].lfFaceName, "DejaVu Sans Condensed Bold Obliq",
                    32); // unterminated
        doc.m_fSimTemperature = 37.5f;
        doc.m_strMechanism = "A + e = B";
        g_fStageSpeed = 55.0f;
    }
    const auto first = FileBytes(Cfg());
    const auto firstSecm = FileBytes(Secm());

    // Without this the globals would still hold the values set above, and the checks would pass
    // even if nothing were read.
    FreshSettings(); // a new process
    {
        CRoDoc doc;
        EXPECT_EQ(g_nComPort, 7);
        EXPECT_EQ(g_bFastBaud, 0);
        EXPECT_EQ(g_nDataLengthSetting, 1);
        EXPECT_EQ(g_crBackground, 0x123456u);
        EXPECT_EQ(g_strMacroText, "tech: cv\r\nrun\r\n");
        EXPECT_EQ(g_strRefElectrode, "Ag/AgCl");
        EXPECT_STREQ(g_aLogFont[6].lfFaceName, "DejaVu Sans Condensed Bold Obli"); // cut to 31
        EXPECT_EQ(doc.m_fSimTemperature, 37.5f);
        EXPECT_EQ(doc.m_strMechanism, "A + e = B");
        EXPECT_EQ(g_fStageSpeed, 55.0f);
    }
    // Reading and writing again must not drift. As the face name comes back with 31 characters,
    // equal bytes also mean it was already cut when first written.
    EXPECT_EQ(FileBytes(Cfg()), first);
    EXPECT_EQ(FileBytes(Secm()), firstSecm);
}

TEST_F(SettingsFileTest, FileOfThePreviousVersionIsIgnoredAndRewrittenAtTheCurrentOne)
{
    {
        CRoDoc doc;
    }
    auto old = FileBytes(Cfg());
    // Offset 4 holds the format version. One below the current 39 is enough to have the file
    // ignored.
    PutI32(old, 4, 38);
    PutI32(old, 532, 5); // COM5
    ASSERT_TRUE(vnk::WriteFileBytes(Cfg(), old));

    FreshSettings();
    {
        CRoDoc doc;
        // The default, not the 5 in the file: no value is taken over from an older version.
        EXPECT_EQ(g_nComPort, 1);
    }
    const auto now = FileBytes(Cfg());
    EXPECT_EQ(I32At(now, 4), 39);
    EXPECT_EQ(I32At(now, 532), 1);
}

TEST_F(SettingsFileTest, CutShortOrWildLengthsKeepLaterValuesWithoutReadingPastTheEnd)
{
    ConfigDocValues doc;
    g_strDataFolder = "/data";
    g_strMacroText = "beep\r\n";
    const auto good = EncodeSettingsFile(doc);
    const size_t fonts = 1204;
    // Where the first text's count starts, worked out from the end: "/data" takes 4 + 5 bytes, the
    // macro 4 + 6, and three empty texts 4 each. With a file of 1610 bytes that gives 1579.
    const size_t texts = good.size() - (4 + 5) - (4 + 6) - 3 * 4;

    // Describes one kind of damage and what may still be read. Zero can mean "none" for both the
    // cut and the patch, because no case needs position 0.
    struct Case {
        const char* name;
        size_t cut;     // bytes kept (0: whole file)
        size_t patchAt; // int32 replaced (0: none)
        int32_t patch;
        ConfigReadResult result;
        bool fontsRead; // the first font record took the file's value
        bool macroRead; // the macro text took the file's value
    };
    // clang-format off
    const Case cases[] = {
        {"whole file", 0, 0, 0, ConfigReadResult::Complete, true, true},
        {"cut in the fixed part", 600, 0, 0, ConfigReadResult::CutShort, false, false},
        {"cut in a font record", fonts + 10, 0, 0, ConfigReadResult::CutShort, false, false},
        {"cut inside the macro text", texts + 4 + 5 + 4 + 2, 0, 0, ConfigReadResult::CutShort,
         true, false},
        {"face length 1000", 0, fonts + 18, 1000, ConfigReadResult::BadLength, false, false},
        {"face length -1", 0, fonts + 18, -1, ConfigReadResult::BadLength, false, false},
        {"text length -5", 0, texts, -5, ConfigReadResult::BadLength, true, false},
        {"text length 2^31-1", 0, texts + 4 + 5, 0x7FFFFFFF, ConfigReadResult::BadLength, true,
         false},
        {"text length past the end", 0, texts + 4 + 5, 100000, ConfigReadResult::CutShort, true,
         false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = good;
        if (c.patchAt) PutI32(bytes, c.patchAt, c.patch);
        if (c.cut) bytes.resize(c.cut);
        FreshSettings();
        // Markers that differ from the file's values, so a field that was read can be told from
        // one that was left alone.
        g_nYTitleRotation = 77;       // offset 672
        g_aLogFont[7].lfHeight = -99; // first font record
        g_strMacroText = "kept";
        ConfigDocValues read;
        read.fCrystalFrequency = 5.0f; // offset 768
        // For the count of -5, the bytes of "/data" are still there, so reading goes on with
        // "/dat" as the next count, which is far too large: BadLength. A count of 100000 is within
        // the limit, but the file ends first: CutShort.
        EXPECT_EQ(DecodeSettingsFile(bytes, read), c.result);
        // Both values checked here lie beyond byte 600, where the one short case ends. The other
        // cuts leave the fixed part whole.
        const bool fixedRead = c.cut == 0 || c.cut > 1204;
        EXPECT_EQ(g_nYTitleRotation, fixedRead ? 1 : 77);
        EXPECT_EQ(read.fCrystalFrequency, fixedRead ? 8e6f : 5.0f);
        EXPECT_EQ(g_aLogFont[7].lfHeight, c.fontsRead ? -15 : -99);
        // When the macro cannot be read it ends up empty, neither "kept" nor a fragment: the cut
        // inside it leaves two of its six characters, and these are not used.
        EXPECT_EQ(g_strMacroText, c.macroRead ? "beep\r\n" : "");
    }
}

TEST_F(SettingsFileTest, EmptyCountLeavesTheTextAndOverlongTextsAreCut)
{
    ConfigDocValues doc;
    g_strMacroText.assign(300000, 'x');
    const auto bytes = EncodeSettingsFile(doc);
    // The other four texts are empty and cost just their counts, so the size shows that 300000
    // characters were cut to the limit.
    EXPECT_EQ(bytes.size(), 1204u + 8 * 22 + 77 + 122 + 5 * 4 + kMaxSettingsText);

    g_strMacroText.clear();
    const auto empty = EncodeSettingsFile(doc);
    g_strMacroText = "default macro";
    ConfigDocValues read;
    EXPECT_EQ(DecodeSettingsFile(empty, read), ConfigReadResult::Complete);
    // A count of zero reads as "nothing stored", so the text that was there before stays instead
    // of being emptied.
    EXPECT_EQ(g_strMacroText, "default macro");

    // A text of exactly the greatest length is accepted, so what the writer cuts can be read back.
    EXPECT_EQ(DecodeSettingsFile(bytes, read), ConfigReadResult::Complete);
    EXPECT_EQ(g_strMacroText.size(), static_cast<size_t>(kMaxSettingsText));
}

TEST_F(SettingsFileTest, CommaDecimalLocaleWritesAndReadsTheSameBytes)
{
    ConfigDocValues doc;
    doc.fSimTemperature = 21.75f;
    g_fXScale = 0.5f;
    g_strMacroText = "ei: 0.1\r\n";
    g_fStageSpeed = 12.5f;
    {
        CRoDoc first;
    }
    const auto fileC = FileBytes(Cfg());
    const auto cfgC = EncodeSettingsFile(doc);
    const auto secmC = EncodeSecmFile();

    // From here to the end of the test the decimal sign is a comma. The reference bytes above had
    // to be made before this.
    vnk::test::ScopedCommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << comma.Why();
    EXPECT_EQ(EncodeSettingsFile(doc), cfgC);
    EXPECT_EQ(EncodeSecmFile(), secmC);
    ConfigDocValues read;
    EXPECT_EQ(DecodeSettingsFile(cfgC, read), ConfigReadResult::Complete);
    EXPECT_EQ(read.fSimTemperature, 21.75f);
    EXPECT_EQ(g_fXScale, 0.5f);
    {
        CRoDoc second;
    }
    // The second document has read the file and written it again under the comma locale.
    EXPECT_EQ(FileBytes(Cfg()), fileC);
}

TEST_F(SettingsFileTest, PreferredSecmFileWinsAndWritesNeverCreateAMissingFile)
{
    // Two files with different speeds, so the value read tells which of them was used: 111 in the
    // one beside vnk.cfg, 222 in the user's folder.
    g_fStageSpeed = 111.0f;
    vnk::WriteFileBytes(folder.File("secm.cfg"), EncodeSecmFile());
    g_fStageSpeed = 222.0f;
    std::filesystem::create_directories(folder.Path() + "/user/vnk");
    vnk::WriteFileBytes(Secm(), EncodeSecmFile());

    FreshSettings();
    {
        CRoDoc doc;
        EXPECT_EQ(g_fStageSpeed, 222.0f);
        EXPECT_EQ(g_strSecmFilePath, Secm());
        // Both targets are made to vanish while the document is open. Its destructor still tries
        // to save, and must bring back neither the file nor the missing folder.
        std::filesystem::remove(Secm());
        doc.m_szConfigPath = folder.File("gone/vnk.cfg");
    }
    EXPECT_FALSE(std::filesystem::exists(Secm()));
    EXPECT_FALSE(std::filesystem::exists(folder.File("gone")));
}

// A settings file is read no further than its format reaches: one that goes on for half a
// gigabyte (a damaged disk, a file copied over it) gives its values without the rest being
// read into memory.
TEST_F(SettingsFileTest, FilesFarLongerThanTheirFormatAreReadOnlyAsFarAsItReaches)
{
    {
        CRoDoc doc;
        g_nComPort = 7;
        g_fStageSpeed = 55.0f;
    }
    const off_t huge = off_t(512) << 20;
    // Growing a file this way keeps its first bytes and adds zeros behind them, so the real
    // settings are still at the front.
    ASSERT_EQ(::truncate(Cfg().c_str(), huge), 0);
    ASSERT_EQ(::truncate(Secm().c_str(), huge), 0);
    FreshSettings(); // a new process
    // The peak memory use is taken rather than the present one, so a large buffer that is freed
    // again before the second reading still counts.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    {
        CRoDoc doc;
        EXPECT_EQ(g_nComPort, 7);
        EXPECT_EQ(g_fStageSpeed, 55.0f);
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // The limit is 64 MB, an eighth of a single file's 512 MB, which leaves ample room for the
    // document's own memory.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64L * 1024); // kilobytes
}

TEST_F(SettingsFileTest, WrongSecmIdentifierIsIgnored)
{
    auto bytes = EncodeSecmFile();
    // The identifier is 5 in a good file. With any other value nothing is read, so the marker 9
    // stays.
    PutI32(bytes, 0, 6);
    g_fStageSpeed = 9.0f;
    EXPECT_EQ(DecodeSecmFile(bytes), SecmReadResult::Ignored);
    EXPECT_EQ(g_fStageSpeed, 9.0f);
    // Encoded again with the speed now at 9, so a speed of 1 after decoding shows that it was not
    // read.
    bytes = EncodeSecmFile();
    bytes.resize(100);
    g_anPiezoCenter[0] = 1;
    g_fStageSpeed = 1.0f;
    EXPECT_EQ(DecodeSecmFile(bytes), SecmReadResult::CutShort);
    // A short file still gives the values that lie before the cut; the speed lies behind it and
    // keeps its marker.
    EXPECT_EQ(g_anPiezoCenter[0], 3000);
    EXPECT_EQ(g_fStageSpeed, 1.0f);
}

} // namespace

TEST_F(SettingsFileTest, NegativeTextCountKeepsThatTextAndReadingGoesOn)
{
    ConfigDocValues doc;
    g_strDataFolder.clear();
    g_strMacroText = "beep\r\n";
    g_strRefElectrode = "SCE";
    auto bytes = EncodeSettingsFile(doc);
    // The data folder's count (nothing follows it), then the macro's, then three more texts.
    const size_t folderCount = bytes.size() - 4 - (4 + 6) - 4 - (4 + 3) - 4;
    // The folder is empty, so the macro's own count follows directly. Skipping a negative count
    // without its characters therefore leaves the reader at the right place.
    PutI32(bytes, folderCount, -7);
    FreshSettings();
    // The folder needs a marker to show that it was kept. The macro and the electrode are emptied,
    // so their texts can come from nowhere but the bytes.
    g_strDataFolder = "/kept";
    g_strMacroText.clear();
    g_strRefElectrode.clear();
    ConfigDocValues read;
    EXPECT_EQ(DecodeSettingsFile(bytes, read), ConfigReadResult::Complete);
    EXPECT_EQ(g_strDataFolder, "/kept");
    EXPECT_EQ(g_strMacroText, "beep\r\n");
    EXPECT_EQ(g_strRefElectrode, "SCE");
}

// A damaged "secm.cfg" whose speed, positions and calibration read as no number leaves those
// values as they were; the fields around them are read.
TEST_F(SettingsFileTest, SecmValuesThatAreNoNumberKeepTheirValues)
{
    g_fStageSpeed = 50.0f;
    g_adStagePositions[1][2] = 12.5;
    g_afPiezoRange[0] = 80.0f;
    g_adStepperPos[0] = 3.0;
    g_anPiezoCenter[1] = 2000;
    // Encoded with good numbers first; the damage is then put into the bytes while the globals
    // keep their values.
    std::vector<uint8_t> bytes = EncodeSecmFile();
    // Element `index` of the field that starts at the global, `width` bytes each.
    const auto put = [&bytes](const void* field, size_t index, size_t width, const void* value) {
        // The offset is looked up from the global's address, so the test does not depend on fixed
        // positions. A negative answer means that the global has no place in the file.
        const long at = SecmOffsetOf(field);
        ASSERT_GE(at, 0);
        std::memcpy(bytes.data() + at + long(index * width), value, width);
    };
    const float nanF = std::numeric_limits<float>::quiet_NaN();
    const float infF = std::numeric_limits<float>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    put(&g_fStageSpeed, 0, 4, &nanF);
    // Infinity is rejected in the same way as a value that is no number.
    put(&g_afPiezoRange[0], 0, 4, &infF);
    put(&g_adStepperPos[0], 0, 8, &nan);
    // The array lies row by row with three values to a row, so [1][2] is element 1 * 3 + 2 = 5.
    put(&g_adStagePositions[0][0], 5, 8, &nan); // [1][2]
    const int32_t center = 2500;
    put(&g_anPiezoCenter[0], 1, 4, &center);
    const double stepperZero = -4.0;
    put(&g_adStepperZero[0], 2, 8, &stepperZero);

    // Values passed over in this way do not change the result: the file as a whole still counts as
    // completely read.
    EXPECT_EQ(DecodeSecmFile(bytes), SecmReadResult::Complete);
    EXPECT_EQ(g_fStageSpeed, 50.0f);
    EXPECT_EQ(g_afPiezoRange[0], 80.0f);
    EXPECT_EQ(g_adStepperPos[0], 3.0);
    EXPECT_EQ(g_adStagePositions[1][2], 12.5);
    EXPECT_EQ(g_anPiezoCenter[1], 2500); // the numbers beside them are read
    EXPECT_EQ(g_adStepperZero[2], -4.0);
}
