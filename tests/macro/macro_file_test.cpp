/*
 * Writes macro files to a temporary folder and reads them back through CMacro, in both forms:
 * plain text, and .mcr, where a four-byte little-endian count precedes the text. Some files are
 * built by hand, so that their count can be false, and others come from SaveMacro and are compared
 * as raw bytes. Refusals are judged by the box shown and by what is left on disk.
 */
#include "macro/CMacro.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

// The count is given apart from the text, so a test can make a file whose count is too small, too
// large or negative.
std::vector<uint8_t> Mcr(int32_t length, const std::string& text)
{
    vnk::LeWriter w;
    w.I32(length);
    w.Bytes(text.data(), text.size());
    return w.Data();
}

TEST(MacroFile, TypeDecidesBetweenCountedAndPlainText)
{
    TempFolder folder;
    const std::string text = "tech: cv\r\nrun\r\n";
    // The text is 15 bytes long. A count of 8 yields just "tech: cv", 1000 yields the 15 bytes
    // present, and -4, read as unsigned 4294967292, is capped the same way. Two bytes can't hold a
    // count and load as an empty text. "MCR" counts as "mcr".
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* type;
        std::string expect;
    };
    const std::vector<uint8_t> plain(text.begin(), text.end());
    // clang-format off
    const Case cases[] = {
        {"m.mcr", Mcr(int32_t(text.size()), text), "mcr", text},
        {"m.MCR", Mcr(8, text), "MCR", text.substr(0, 8)},
        {"long.mcr", Mcr(1000, text), "mcr", text},     // count past the end: what is there
        {"huge.mcr", Mcr(-4, text), "mcr", text},    // an unsigned count: capped at the file
        {"short.mcr", {1, 0}, "mcr", ""},
        {"m.txt", plain, "txt", text},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(vnk::WriteFileBytes(folder.File(c.name), c.bytes));
        CMacro macro;
        EXPECT_TRUE(macro.LoadMacroFile(folder.File(c.name), c.type));
        EXPECT_EQ(macro.m_strMacro, c.expect);
    }
}

TEST(MacroFile, MissingFileIsReported)
{
    TempFolder folder;
    PromptRecorder boxes;
    CMacro macro;
    EXPECT_FALSE(macro.LoadMacroFile(folder.File("none.mcr"), "mcr"));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Can not read " + folder.File("none.mcr") +
                                                       ".\nThe file does not exist."}));
}

} // namespace

namespace {

// Returns the file's raw bytes, count included, so that what was saved can be judged without going
// through CMacro's own reader.
std::string Read(const std::string& path)
{
    std::vector<uint8_t> bytes;
    vnk::ReadFileBytes(path, bytes);
    return std::string(bytes.begin(), bytes.end());
}

TEST(MacroFile, SavedFilesReadBackByteForByte)
{
    TempFolder folder;
    PromptRecorder boxes;
    // The text holds what a careless reader or writer would alter: "\r\n" breaks, an empty line, a
    // byte above 127 and a last line without a break.
    const std::string text = "tech: cv\r\nei: 0.2 # start\r\n\r\nrun\r\n\xb5 note";
    CMacro macro;
    ASSERT_TRUE(macro.SaveMacro(folder.File("run1"), 0, text)); // no extension, first filter
    ASSERT_TRUE(macro.SaveMacro(folder.File("run1.txt"), 0, text));
    const std::string mcr = Read(folder.File("run1.mcr"));
    ASSERT_EQ(mcr.size(), text.size() + 4);
    // The text is 40 bytes long, so the file has 44 and begins with 40, 0, 0, 0. The single char
    // is enough only while the text stays below 128 bytes.
    EXPECT_EQ(mcr.substr(0, 4), std::string({char(text.size()), 0, 0, 0}));
    // The typed ".txt" wins over the first filter, which would have meant .mcr, so no count is
    // written.
    EXPECT_EQ(Read(folder.File("run1.txt")), text);
    for (const char* name : {"run1.mcr", "run1.txt"}) {
        CMacro back;
        ASSERT_TRUE(back.ReadMacro(folder.File(name)));
        EXPECT_EQ(back.m_strMacro, text) << name;
    }
    // Saving again over a longer file leaves exactly the new text.
    ASSERT_TRUE(macro.SaveMacro(folder.File("run1.txt"), 1, "end"));
    EXPECT_EQ(Read(folder.File("run1.txt")), "end");
    // An empty editor makes a four-byte .mcr holding 0, read back as an empty text.
    ASSERT_TRUE(macro.SaveMacro(folder.File("empty.mcr"), 0, ""));
    EXPECT_EQ(Read(folder.File("empty.mcr")), std::string(4, '\0'));
    CMacro empty;
    // The old text makes sure that an empty file really replaces it and is not mistaken for
    // nothing read.
    empty.m_strMacro = "old";
    ASSERT_TRUE(empty.ReadMacro(folder.File("empty.mcr")));
    EXPECT_EQ(empty.m_strMacro, "");
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST(MacroFile, SaveAndReadRefuseWhatIsNoMacroFile)
{
    TempFolder folder;
    PromptRecorder boxes;
    CMacro macro;
    ASSERT_TRUE(vnk::WriteFileBytes(folder.File("run1.mcr"), {1, 0, 0, 0, 'x'}));
    // The name is completed to run1.mcr before the existence test, so the clash is found. A name
    // typed with its extension overwrites instead, as run1.txt does in the test above.
    EXPECT_FALSE(macro.SaveMacro(folder.File("run1"), 0, "new")); // run1.mcr exists
    EXPECT_FALSE(macro.SaveMacro(folder.File("run1.dat"), 0, "new"));
    EXPECT_FALSE(macro.ReadMacro(folder.File("run1.log")));
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"File exists, please select from list directory.",
                                        "File must have the extension .mcr or .txt",
                                        "Can not read " + folder.File("run1.log") +
                                            ".\nThe file does not exist."}));
    // The length is passed because the literal holds NUL characters and would otherwise end after
    // its first byte.
    EXPECT_EQ(Read(folder.File("run1.mcr")), std::string("\x01\x00\x00\x00x", 5));
    EXPECT_FALSE(vnk::FileExists(folder.File("run1.dat")));

    // A text file past the limit is cut to its first 262,143 bytes, and so is a counted one.
    const std::string big(CMacro::kMaxMacroText + 10, 'a');
    ASSERT_TRUE(
        vnk::WriteFileBytes(folder.File("big.txt"), std::vector<uint8_t>(big.begin(), big.end())));
    ASSERT_TRUE(macro.ReadMacro(folder.File("big.txt")));
    EXPECT_EQ(macro.m_strMacro.size(), size_t(CMacro::kMaxMacroText));
    // The same text goes through a counted file; only the size after saving and reading is
    // checked, whichever of the two steps cuts it.
    ASSERT_TRUE(macro.SaveMacro(folder.File("big.mcr"), 0, big));
    ASSERT_TRUE(macro.ReadMacro(folder.File("big.mcr")));
    EXPECT_EQ(macro.m_strMacro.size(), size_t(CMacro::kMaxMacroText));
}

} // namespace
