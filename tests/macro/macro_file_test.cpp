#include "macro/CMacro.h"
#include "platform/LittleEndian.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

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
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* type;
        std::string expect;
    };
    const std::vector<uint8_t> plain(text.begin(), text.end());
    const Case cases[] = {
        {"m.mcr", Mcr(int32_t(text.size()), text), "mcr", text},
        {"m.MCR", Mcr(8, text), "MCR", text.substr(0, 8)},
        {"long.mcr", Mcr(1000, text), "mcr", text},     // count past the end: what is there
        {"neg.mcr", Mcr(-4, text), "mcr", ""},
        {"short.mcr", {1, 0}, "mcr", ""},
        {"m.txt", plain, "txt", text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(vnk::WriteFileBytes(folder.File(c.name), c.bytes));
        CMacro macro;
        EXPECT_TRUE(macro.LoadMacroFile(folder.File(c.name), c.type));
        EXPECT_EQ(macro.m_strMacroText, c.expect);
    }
}

TEST(MacroFile, MissingFileIsReported)
{
    TempFolder folder;
    PromptRecorder boxes;
    CMacro macro;
    EXPECT_FALSE(macro.LoadMacroFile(folder.File("none.mcr"), "mcr"));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"Can not open file for read."}));
}

} // namespace
