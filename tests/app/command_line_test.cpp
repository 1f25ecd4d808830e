/*
 * Runs argument lists through a fresh CCommandLineInfoRo each and checks the file, shell command
 * and macro that come out.
 */
#include "app/CCommandLineInfoRo.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, SwitchesAndFilesAsTheFrameworkParsesThem)
{
    struct Case {
        std::vector<std::string> args;
        std::string file;
        // Set by the switch alone, even with no name after the colon; the switch is
        // case-sensitive, so "/RunMacro:" leaves it 0.
        int runMacro;
        std::string macro;
    };
    // clang-format off
    const Case cases[] = {
        {{"a.bin"}, "a.bin", 0, ""},
        {{"/runmacro:m.mcr"}, "", 1, "m.mcr"},
        {{"-runmacro:/home/me/m.txt"}, "", 1, "/home/me/m.txt"},
        {{"/runmacro:"}, "", 1, ""},
        {{"/RunMacro:m.mcr"}, "", 0, ""},
        {{"runmacro:m.mcr"}, "runmacro:m.mcr", 0, ""}, // not a switch: a file name
        {{"/p", "a.bin", "b.bin"}, "a.bin", 0, ""},     // other switches ignored, first file
        {{"/nonexistent-folder/a.bin"}, "/nonexistent-folder/a.bin", 0, ""}, // a path
        {{"a.bin", "/runmacro:m.mcr"}, "a.bin", 1, "m.mcr"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        CCommandLineInfoRo info;
        info.ParseCommandLine(c.args);
        EXPECT_EQ(info.m_strFileName, c.file);
        // Only a file name selects FileOpen: "/runmacro:m.mcr" alone still gives FileNew, while
        // "a.bin" with the same switch gives FileOpen.
        EXPECT_EQ(info.m_nShellCommand,
                  c.file.empty() ? CCommandLineInfoRo::FileNew : CCommandLineInfoRo::FileOpen);
        EXPECT_EQ(info.m_bRunMacro, c.runMacro);
        EXPECT_EQ(info.m_strMacroFile, c.macro);
    }
}

} // namespace
