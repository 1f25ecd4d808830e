// The macro check: each line against the keyword table, the first bad line named in a
// "Macro Error" box; the file lines probe their file without touching an existing one.
#include "document/MacroServices.h"
#include "macro/CMacro.h"
#include "macro/MacroKeywords.h"
#include "macro/MacroLine.h"
#include "platform/Paths.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <set>
#include <sys/stat.h>

namespace {

using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

// The message the check of text shows, "" when it passes.
std::string CheckMessage(CMacro& macro, const std::string& text)
{
    PromptRecorder boxes;
    macro.m_strCheckText = text;
    const bool passed = macro.CheckMacro();
    const std::vector<std::string> texts = boxes.Texts();
    EXPECT_EQ(passed, texts.empty()) << text;
    if (!texts.empty()) {
        EXPECT_EQ(boxes.Requests().front().caption, "Macro Error");
    }
    return texts.empty() ? std::string() : texts.front();
}

std::string CheckMessage(const std::string& text)
{
    CMacro macro;
    return CheckMessage(macro, text);
}

std::string Line1(const std::string& line, const std::string& detail)
{
    return "Error in line 1: " + line + "\n" + detail;
}

TEST(MacroCheck, LinesPassOrNameTheirError)
{
    InstallMacroTechniqueRule();
    const std::string invalid = "Invalid command.";
    const struct {
        const char* line;
        std::string message;
    } cases[] = {
        {"EH: 0.5", ""},
        {"eh=0.5", ""},
        {"e i : 0.2", ""},
        {"eh", ""}, // an empty value reads as 0
        {"eh:12", Line1("eh:12", "Parameter range between -10.000000 and 10.000000.")},
        {"v", Line1("v", "Parameter range between 0.000001 and 20000.000000.")},
        {"eh:1,5", Line1("eh:1,5", "Parameter range between -10.000000 and 10.000000.")},
        {"v:1e+3", ""},
        {"eh:0.5 # start", ""},
        {"eh:0.5;start", ""},
        {"# only a remark", ""},
        {"", ""},
        {"// text", ""},
        {"-- text", ""},
        {"_x", Line1("_x", invalid)},
        {"hello", Line1("hello", invalid)},
        {"foo: 1", Line1("foo: 1", invalid)},
        {"pn:P", ""},
        {"pn:q", Line1("pn:q", "Parameter should be <p> or <n>.")},
        {"dir:Y", ""},
        {"dir:w", Line1("dir:w", "Parameter should be <x>, <y> or <z>.")},
        {"secmmode:imp", ""},
        {"secmmode:q", Line1("secmmode:q", "Parameter should be <i> or <E>.")},
        {"tech:cv", ""},
        {"tech:zz", Line1("tech:zz", "Invalid technique for this model.")},
        {"save:", Line1("save:", "Filename has to be provided.")},
        {"for: 0", Line1("for: 0", "Parameter range between 1.000000 and 99999.000000.")},
        {"for: 3", Line1("for: 3", "For without Next.")},
        {"for: 3\nnext", ""},
        {"eh: abc", Line1("eh: abc", "Parameter should be a number.")},
        {"eh: -.5", ""},
        {"eh: .5 V", ""},
        {"mch: 65", Line1("mch: 65", "Parameter range between 1.000000 and 64.000000.")},
        {"note: anything at all: 1,2", ""},
        {"forcequit: whatever", ""},
        // Both spellings of the swap and second preconditioning switches.
        {"swapon", ""},
        {"pswapoff", ""},
        {"pcon2", ""},
        {"pcoff2", ""},
        {"ei: nan", Line1("ei: nan", "Parameter should be a number.")},
        {"ei: 1e999", Line1("ei: 1e999", "Parameter range between -10.000000 and 10.000000.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CheckMessage(c.line), c.message);
    }
}

TEST(MacroCheck, StopsAtTheFirstBadLineAndNumbersIt)
{
    EXPECT_EQ(CheckMessage("ei: 0.1\r\nrun\r\nfoo\r\nbar\r\n"),
              "Error in line 3: foo\r\nInvalid command.");
    // The last line without a line break is checked like the others.
    EXPECT_EQ(CheckMessage("ei: 0.1\neh: 20"),
              "Error in line 2: eh: 20\nParameter range between -10.000000 and 10.000000.");
    EXPECT_EQ(CheckMessage("ei: 0.1\r\n"), "");
    // A loop left open is named by its "for" line, after every other line has passed.
    EXPECT_EQ(CheckMessage("ei: 0.1\nfor: 2\nrun\n"), "Error in line 2: for: 2\nFor without Next.");
    EXPECT_EQ(CheckMessage("for: 2\nrun\nnext\nfor: 3\nrun"),
              "Error in line 4: for: 3\nFor without Next.");
}

TEST(MacroCheck, FileLinesProbeTheirPathAndLeaveNoFile)
{
    TempFolder folder;
    CMacro macro;
    const std::string dir = folder.File("data");
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    // The folder line: blanks around it and one trailing backslash go.
    EXPECT_EQ(CheckMessage(macro, "folder: " + dir + "\\ \r\nsave: a.old\r\ntsave: a\r\nfile: a"),
              "");
    EXPECT_EQ(macro.m_strFolder, dir);
    for (const char* name : {"a.bin", "a.txt", "a"})
        EXPECT_FALSE(vnk::FileExists(dir + "/" + name)) << name;

    // An existing file is refused and left as it was, unless a fileoverride line came first.
    {
        std::ofstream(dir + "/b.bin") << "keep";
    }
    ::chmod((dir + "/b.bin").c_str(), 0);
    EXPECT_EQ(CheckMessage(macro, "save: b"),
              Line1("save: b", "File " + dir + "/b.bin already exists."));
    ::chmod((dir + "/b.bin").c_str(), 0644);
    std::ifstream kept(dir + "/b.bin");
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "keep");
    EXPECT_EQ(CheckMessage(macro, "fileoverride\nsave: b"), "");
    EXPECT_EQ(CheckMessage(macro, "save: b"),
              ""); // the override holds for the dialog's later checks

    CMacro fresh;
    fresh.m_strFolder = folder.File("missing");
    EXPECT_EQ(CheckMessage(fresh, "save: c"),
              Line1("save: c", "File " + folder.File("missing") +
                                   "/c.bin can not be created, please check if the "
                                   "file folder is valid."));
}

TEST(MacroCheck, EveryInterpreterKeywordIsDeclaredOnceAndChecked)
{
    std::size_t n = 0;
    const SMacroKeyword* k = MacroKeywords(&n);
    EXPECT_EQ(n, 419u); // 417 interpreter keywords and the two older swap spellings
    std::set<std::string> names;
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(k[i].pszName);
        EXPECT_TRUE(names.insert(k[i].pszName).second);
        if (k[i].check == EMacroCheck::Range) {
            EXPECT_LE(k[i].fLow, k[i].fHigh);
        }
        if (k[i].check == EMacroCheck::Words || k[i].value == EMacroValue::Word) {
            EXPECT_NE(k[i].pszWords, nullptr);
        }
        EXPECT_NE(*k[i].pszHelp, '\0');
    }
}

TEST(MacroLine, NumbersAndFiltersFollowTheLanguage)
{
    EXPECT_FLOAT_EQ(macro::ToNumber(macro::FilterValue(" +1e+3", true)), 1000.0f);
    EXPECT_FLOAT_EQ(macro::ToNumber("-.5x"), -0.5f);
    EXPECT_EQ(macro::ToNumber("abc"), 0.0f);
    EXPECT_EQ(macro::ToNumber(""), 0.0f);
    EXPECT_EQ(macro::ToNumber("0x10"), 0.0f);
    EXPECT_EQ(macro::FilterKeyword("e i\t=.\r"), "ei");
    EXPECT_EQ(macro::FilterValue("a_b c,d", true), "a_bcd");
    EXPECT_EQ(macro::FilterValue("a_b c,d", false), "abcd");
    EXPECT_EQ(macro::ToCount(2.9999f), 3);
    EXPECT_EQ(macro::ToInt(2.9f), 2);
    EXPECT_EQ(macro::ToInt(1e30f), 2147483647);
}

// Malformed macros of every shape: the check answers each with a pass or its message, never
// a crash or a hang.
TEST(MacroCheck, MalformedMacrosGetTheCheckersMessage)
{
    InstallMacroTechniqueRule();
    TempFolder folder;
    std::mt19937 random(20261215);
    std::size_t n = 0;
    const SMacroKeyword* k = MacroKeywords(&n);
    const std::string pieces[] = {":",
                                  "=",
                                  "#",
                                  ";",
                                  "\r",
                                  "\n",
                                  "\r\n",
                                  " ",
                                  "\t",
                                  ".",
                                  "-",
                                  "+",
                                  ",",
                                  "\\",
                                  "/",
                                  "e",
                                  "1e38",
                                  "1e39",
                                  "-1e39",
                                  "nan",
                                  "inf",
                                  "0x1p3",
                                  "\xff",
                                  "\xb5",
                                  std::string(1, '\0'),
                                  "99999999999999999999",
                                  "for:"};
    PromptRecorder boxes;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int lines = 1 + int(random() % 6);
        for (int l = 0; l < lines; ++l) {
            if (random() % 3) text += k[random() % n].pszName;
            for (int p = int(random() % 6); p > 0; --p)
                text += pieces[random() % std::size(pieces)];
            if (random() % 4 == 0) text += std::string(random() % 5000, char('a' + random() % 26));
            if (random() % 5 == 0) text += folder.File("f") + std::to_string(random() % 3);
            text += random() % 2 ? "\r\n" : "\n";
        }
        CMacro macro;
        macro.m_strFolder = folder.Path();
        macro.m_strCheckText = text;
        boxes.Clear();
        const bool passed = macro.CheckMacro();
        ASSERT_EQ(passed, boxes.Texts().empty()) << text;
        if (!passed) {
            ASSERT_EQ(boxes.Texts().front().rfind("Error in line ", 0), 0u)
                << boxes.Texts().front();
        }
    }
}

} // namespace
