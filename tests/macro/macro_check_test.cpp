// The macro check: each line against the keyword table, the first bad line named in a
// "Macro Error" box; the file lines probe their file without touching an existing one.
#include "document/CTechniqueInfo.h"
#include "document/MacroServices.h"
#include "document/ui/CTechniqueDlg.h"
#include "macro/CMacro.h"
#include "macro/MacroKeywords.h"
#include "macro/MacroLine.h"
#include "platform/Paths.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace {

using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

// The message the check of text shows, "" when it passes.
std::string CheckMessage(CMacro& macro, const std::string& text)
{
    // The recorder has to exist before the check runs, since it is what catches the box. Being
    // local, it starts empty on each call, so no text from an earlier check is compared.
    PromptRecorder boxes;
    macro.m_strCheckText = text;
    const bool passed = macro.CheckMacro();
    const std::vector<std::string> texts = boxes.Texts();
    // Result and box must agree: a refusal without a message, or a pass that shows one, fails here
    // whatever text the caller expects.
    EXPECT_EQ(passed, texts.empty()) << text;
    if (!texts.empty()) {
        EXPECT_EQ(boxes.Requests().front().caption, "Macro Error");
    }
    return texts.empty() ? std::string() : texts.front();
}

// Uses a new macro for each text, so neither a folder line nor a fileoverride from one check
// reaches the next. Tests that need such state to carry over pass their own macro to the overload
// above.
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
    // The "tech" rows below depend on this rule, so it is installed before the first check.
    InstallMacroTechniqueRule();
    const std::string invalid = "Invalid command.";
    // Some rows turn on how a value is cleaned before its range is tested. A missing value reads
    // as 0, which fits "eh" (-10 to 10) but lies below the least "v", 0.000001. "eh:1,5" loses its
    // comma and becomes 15, hence a range error and not a number error. "1e999" still counts as a
    // number and fails on range, while "nan" is no number at all. For "for: 0" the range is
    // complained of before the missing "next".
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

// The "tech" line takes the code of every technique the chooser offers, in its plain and its
// polarographic form, and refuses those it does not offer.
TEST(MacroCheck, TechTakesEveryTechniqueTheChooserOffers)
{
    InstallMacroTechniqueRule();
    // Counts accepted codes, not techniques: one that has both a plain and a polarographic code
    // adds two.
    int offered = 0;
    for (int32_t t = 0; t < kTechniqueCount; ++t) {
        for (int32_t polarographic : {0, 1}) {
            CTechniqueInfo info;
            info.m_nTechnique = t;
            info.m_bPolarographic = polarographic;
            info.LookupById();
            // A null code means that the technique has no polarographic form, so there is no
            // second spelling to try.
            if (polarographic && TechniqueEntry(t)->polarographic.pszCode == nullptr) continue;
            std::string code = info.m_strCode;
            // The cast matters because tolower is undefined for a negative char other than EOF,
            // which a plain char above 127 can be.
            for (char& ch : code) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            const std::string line = "tech: " + code;
            SCOPED_TRACE(line);
            // Availability is asked by technique number alone, so the plain and the polarographic
            // code of one technique must get the same answer.
            if (CTechniqueDlg::IsTechniqueAvailable(t)) {
                ++offered;
                EXPECT_EQ(CheckMessage(line), "");
            } else {
                EXPECT_EQ(CheckMessage(line), Line1(line, "Invalid technique for this model."));
            }
        }
    }
    // Without this floor the test would also pass if the chooser offered nothing, since every line
    // would then take the refusal branch and match.
    EXPECT_GE(offered, 39);
}

TEST(MacroCheck, StopsAtTheFirstBadLineAndNumbersIt)
{
    EXPECT_EQ(CheckMessage("ei: 0.1\r\nrun\r\nfoo\r\nbar\r\n"),
              "Error in line 3: foo\r\nInvalid command.");
    // The last line without a line break is checked like the others.
    EXPECT_EQ(CheckMessage("ei: 0.1\neh: 20"),
              "Error in line 2: eh: 20\nParameter range between -10.000000 and 10.000000.");
    // A break at the end of the text does not open a further line that could fail.
    EXPECT_EQ(CheckMessage("ei: 0.1\r\n"), "");
    // A loop left open is named by its "for" line, after every other line has passed.
    EXPECT_EQ(CheckMessage("ei: 0.1\nfor: 2\nrun\n"), "Error in line 2: for: 2\nFor without Next.");
    EXPECT_EQ(CheckMessage("for: 2\nrun\nnext\nfor: 3\nrun"),
              "Error in line 4: for: 3\nFor without Next.");
}

TEST(MacroCheck, FileLinesProbeTheirPathAndLeaveNoFile)
{
    TempFolder folder;
    // One macro goes through several checks on purpose: the folder set by the first text stays in
    // m_strFolder, so the later "save: b" resolves to b.bin in that folder without a folder line
    // of its own.
    CMacro macro;
    const std::string dir = folder.File("data");
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    // The folder line: blanks around it and one trailing backslash go.
    EXPECT_EQ(CheckMessage(macro, "folder: " + dir + "\\ \r\nsave: a.old\r\ntsave: a\r\nfile: a"),
              "");
    EXPECT_EQ(macro.m_strFolder, dir);
    // "save: a.old" is cut at its full stop and stands for a.bin. The check only tries whether
    // such files could be made, so none of these names may be on disk afterwards.
    for (const char* name : {"a.bin", "a.txt", "a"})
        EXPECT_FALSE(vnk::FileExists(dir + "/" + name)) << name;

    // An existing file is refused and left as it was, unless a fileoverride line came first.
    {
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the file's mode is changed.
        std::ofstream(dir + "/b.bin") << "keep";
    }
    ::chmod((dir + "/b.bin").c_str(), 0);
    // With mode 0 an ordinary user can't open the file, yet the answer must be that it exists, not
    // that it can't be created. A check that judged existence by opening the file would give the
    // wrong message.
    EXPECT_EQ(CheckMessage(macro, "save: b"),
              Line1("save: b", "File " + dir + "/b.bin already exists."));
    ::chmod((dir + "/b.bin").c_str(), 0644);
    // Reading needs the mode restored just before; otherwise the content would come back empty and
    // look as if the check had cut the file.
    std::ifstream kept(dir + "/b.bin");
    std::string content;
    kept >> content;
    EXPECT_EQ(content, "keep");
    EXPECT_EQ(CheckMessage(macro, "fileoverride\nsave: b"), "");
    EXPECT_EQ(CheckMessage(macro, "save: b"),
              ""); // the override holds for the dialog's later checks

    // A new macro is needed because the first one now carries the override. Its folder is set
    // directly and is never made on disk, so the save line must fail on creating the file.
    CMacro fresh;
    fresh.m_strFolder = folder.File("missing");
    EXPECT_EQ(CheckMessage(fresh, "save: c"),
              Line1("save: c", "File " + folder.File("missing") +
                                   "/c.bin can not be created, please check if the "
                                   "file folder is valid."));

    // A path of its own stands as typed, whatever folder came before, and only the file's
    // name is cut at its first full stop, not a folder of the path.
    const std::string dotted = dir + "/run.1";
    // The full stop in the folder's name is the point: cutting the whole path at its first stop
    // would turn ".../run.1/mabs" into ".../run" and lose the file's name.
    ASSERT_EQ(::mkdir(dotted.c_str(), 0755), 0);
    // This passes although the macro's folder is still the missing one, which shows that an
    // absolute path is not joined to it.
    EXPECT_EQ(CheckMessage(fresh, "save: " + dotted + "/mabs\ntsave: " + dotted + "/m.old"), "");
    // The absolute path is still probed: its own folder is missing, so the message names that path
    // with .bin added.
    EXPECT_EQ(CheckMessage(fresh, "save: " + folder.File("gone") + "/mabs"),
              Line1("save: " + folder.File("gone") + "/mabs",
                    "File " + folder.File("gone") +
                        "/mabs.bin can not be created, please check if the file folder is "
                        "valid."));
    // Here the path is relative, so it is joined to the macro's folder. "run.1/d.x" keeps its
    // folder part, loses ".x" and gains ".bin", and the full result is left in m_strFileName.
    CMacro under;
    under.m_strFolder = dir;
    EXPECT_EQ(CheckMessage(under, "save: run.1/d.x"), "");
    EXPECT_EQ(under.m_strFileName, dotted + "/d.bin");
}

TEST(MacroCheck, EveryInterpreterKeywordIsDeclaredOnce)
{
    // MacroKeywords returns the table and writes the number of its entries to n, which bounds the
    // loop as no end marker is looked for.
    std::size_t n = 0;
    const SMacroKeyword* k = MacroKeywords(&n);
    std::set<std::string> names;
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(k[i].pszName);
        // insert reports false in second when the name is already in the set, so a keyword listed
        // twice fails at its second entry.
        EXPECT_TRUE(names.insert(k[i].pszName).second);
        EXPECT_NE(*k[i].pszHelp, '\0');
    }
}

// Every keyword of the language's range table takes both its bounds and refuses a value
// beyond either, naming the bounds.
TEST(MacroCheck, EveryRangedKeywordTakesItsBoundsAndRefusesBeyond)
{
    // Keywords with the same bounds share a row. A changed range therefore means moving the
    // keyword to another row, not editing the row's numbers, unless the change holds for the whole
    // row.
    const struct {
        const char* keywords; // separated by blanks
        double low, high;
    } ranges[] = {
        {"ei eh el ef ev1 ev2 e2 e3 e4 e5 e6 e7 e8 bepe depe quiete pce1 pce2 pce3 es1 es2 es3 es4 es5 es6 es7 es8 es9 es10 es11 es12 ei1 ei2 ei3 ei4 ei5 ei6 ef1 ef2 ef3 ef4 ef5 ef6 ep ep2 siei siei2 sief sief2 siocp eioei eioef bce1a bce1b bce2a bce2b bce3a bce3b bce4a bce4b bce5a bce5b",
         -10, 10},
        {"v", 1e-6, 20000},
        {"incre", 0.001, 0.25},
        {"cl", 1, 1e14},
        {"si", 2e-6, 100},
        {"sens sens2 sens3 sens4 sens5 sens6 sens7 sens8", 1e-12, 0.1},
        {"qt", 0, 1e6},
        {"ht dept heht leht abortq", 0, 100000},
        {"pw", 1e-4, 1000},
        {"pw1 pw2 v1 v2 v3 v4 v5 v6", 1e-4, 10},
        {"amp", 0.001, 0.5},
        {"modamp", 0, 3600},
        {"sw", 1e-4, 50},
        {"st", 0.001, 500000},
        {"prod", 0.01, 50},
        {"freq", 1e-5, 100000},
        {"iratio rpmsqrt ip1m ip100k ip10k ip1k ip100 ip10 ip1 ip01 ip001 ip0001 ip00001", 0, 100},
        {"bept", 1, 100000},
        {"fl", 1e-5, 10000},
        {"fh", 1e-4, 1e6},
        {"mt", 1, 1024},
        {"cl1 cl2", 1, 4096},
        {"cl3 cl4", 1, 256},
        {"cl5", 1, 16},
        {"mir", 0, 1e9},
        {"e2d sieiincr siei2incr siefincr sief2incr", -0.2, 0.2},
        {"pct1 pct2 pct3", 0, 6400},
        {"rpm st1 st2 st3 st4 st5 st6 st7 st8 st9 st10 st11 st12 withdraw sidelay", 0, 10000},
        {"rpmincr", 0, 1000},
        {"rpmsqrtincr tp tp2", 0, 10},
        {"i ia ic is1 is2 is3 is4 is5 is6 is7 is8 is9 is10 is11 is12", -2, 2},
        {"tc ta", 0.05, 100000},
        {"for", 1, 99999},
        {"mch", 1, 64},
        {"trigmode impsens0 impsens1 impsens2 impsens3 impsens4 impsens5 impsens6 impsens7 impsens8 impsens9 impsens10 conductor siswpstp siswpstp2 abort10s bcalgor",
         0, 1},
        {"ibias", 0, 4},
        {"iabs", 0, 0.01},
        {"maxincr", 1e-4, 1},
        {"imin imax", 0, 0.1},
        {"dist", -50000, 50000},
        {"td", 0.1, 50},
        {"incrdist", 0.001, 100},
        {"incrtime", 0.002, 0.2},
        {"ci", 5e-12, 1e-8},
        {"tol", 0.1, 10},
        {"xdist ydist", 0.01, 50000},
        {"siv siv2", 1e-6, 3},
        {"siswpsi siswpsi2", 0.001, 0.02},
        {"sistpsi sistpsi2", 5e-4, 10},
        {"siqt siqt2", 0, 50000},
        {"siseg siseg2", 1, 100},
        {"sipw sipw2", 0.01, 1000},
        {"purge stir delay", 1, 1e6},
        {"o1ph o1pl o2ph o2pl o3ph o3pl o4ph o4pl o5ph o5pl", 1, 65535},
        {"wlin1 whin1 wlin2 whin2 wlin3 whin3", 0, 65535},
        {"eiincr efincr ehincr elincr e2incr e3incr e4incr e5incr e6incr e7incr e8incr", -1, 1},
        {"abortigt abortilt", 0, 2},
        {"abortchgt", 1, 3600},
        {"bcorder", 1, 19},
        {"flt1 flt2 flt3 flt4 flt5", 0, 8},
        {"speed", 1, 3e6},
        {"x y z", -5e7, 5e7},
        {"xgoto ygoto zgoto", 0, 5e7},
    };
    auto text = [](double v) {
        char buf[40];
        // Nine significant digits are enough to bring any float back unchanged, so a bound written
        // as text reads as exactly the bound. Fewer digits could push it just outside and make a
        // valid limit fail.
        std::snprintf(buf, sizeof buf, "%.9g", v);
        return std::string(buf);
    };
    for (const auto& r : ranges) {
        char bounds[120];
        // The bounds pass through float because the message shows float values. For 1e14 this
        // matters: the nearest float prints as 100000000376832.000000, which the double would not.
        std::snprintf(bounds, sizeof bounds, "Parameter range between %f and %f.",
                      double(float(r.low)), double(float(r.high)));
        // Picks a value surely beyond the lower bound: half of a positive one (0.001 gives
        // 0.0005), one and a half times a negative one (-10 gives -15), and -1 for 0, where
        // scaling would not move it.
        const double below = r.low > 0 ? r.low / 2 : r.low < 0 ? r.low * 1.5 : -1;
        // The mirror image for the upper bound: 0.25 gives 0.375 and -0.2 to 0.2 gives 0.3. The
        // distance is wide enough that rounding to float can't bring the value back inside.
        const double above = r.high > 0 ? r.high * 1.5 : r.high < 0 ? r.high / 2 : 1;
        std::istringstream words(r.keywords);
        for (std::string kw; words >> kw;) {
            SCOPED_TRACE(kw);
            // A loop is closed, or the check names its open "for".
            const std::string close = kw == "for" ? "\nnext" : "";
            // Both bounds are themselves valid, so the range is closed at each end.
            for (double v : {r.low, r.high})
                EXPECT_EQ(CheckMessage(kw + ": " + text(v) + close), "");
            for (double v : {below, above}) {
                const std::string line = kw + ": " + text(v);
                // The added "next" never shows in the message, which quotes the offending line
                // alone, so the expected text is built from line without close.
                EXPECT_EQ(CheckMessage(line + close), Line1(line, bounds));
            }
        }
    }
}

TEST(MacroLine, NumbersAndFiltersFollowTheLanguage)
{
    EXPECT_FLOAT_EQ(macro::ToNumber(macro::FilterValue(" +1e+3", true)), 1000.0f);
    // Reading stops at the first character that can't continue the number, so the trailing "x" is
    // ignored. By the same rule "0x10" below yields 0 and is not taken as hexadecimal.
    EXPECT_FLOAT_EQ(macro::ToNumber("-.5x"), -0.5f);
    EXPECT_EQ(macro::ToNumber("abc"), 0.0f);
    EXPECT_EQ(macro::ToNumber(""), 0.0f);
    EXPECT_EQ(macro::ToNumber("0x10"), 0.0f);
    EXPECT_EQ(macro::FilterKeyword("e i\t=.\r"), "ei");
    // The flag decides whether an underscore survives; blanks and commas go either way.
    EXPECT_EQ(macro::FilterValue("a_b c,d", true), "a_bcd");
    EXPECT_EQ(macro::FilterValue("a_b c,d", false), "abcd");
    // ToCount takes 2.9999 as 3, so a count that float arithmetic left slightly short is not one
    // too low, whereas ToInt drops the fraction and makes 2.9 into 2.
    EXPECT_EQ(macro::ToCount(2.9999f), 3);
    EXPECT_EQ(macro::ToInt(2.9f), 2);
    // A plain conversion of 1e30 to int is undefined in C++, so the result must be held at the
    // largest 32-bit value.
    EXPECT_EQ(macro::ToInt(1e30f), 2147483647);
}

// Malformed macros of every shape: the check answers each with a pass or its message, never
// a crash or a hang.
TEST(MacroCheck, MalformedMacrosGetTheCheckersMessage)
{
    InstallMacroTechniqueRule();
    TempFolder folder;
    // The fixed seed makes a failing round come up again on the next run of the same build.
    std::mt19937 random(20261215);
    std::size_t n = 0;
    const SMacroKeyword* k = MacroKeywords(&n);
    // The pieces are std::string and not C strings so that one of them can be a single NUL
    // character, which a C string would turn into nothing.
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
            // About one line in four gets a run of up to 4,999 equal letters, to reach any limit
            // on the length of a keyword, value or quoted line.
            if (random() % 4 == 0) text += std::string(random() % 5000, char('a' + random() % 26));
            // Paths are made from the temporary folder, and only three names occur, so the same
            // path can come up more than once within a macro.
            if (random() % 5 == 0) text += folder.File("f") + std::to_string(random() % 3);
            text += random() % 2 ? "\r\n" : "\n";
        }
        CMacro macro;
        // Relative file names land in the temporary folder, so lines that probe files do not touch
        // the working directory.
        macro.m_strFolder = folder.Path();
        macro.m_strCheckText = text;
        boxes.Clear();
        const bool passed = macro.CheckMacro();
        // ASSERT ends the test at the first round that disagrees and prints its text, which is
        // needed to repeat the case by hand.
        ASSERT_EQ(passed, boxes.Texts().empty()) << text;
        if (!passed) {
            // rfind with start position 0 can match only at the beginning, so this tests a prefix.
            ASSERT_EQ(boxes.Texts().front().rfind("Error in line ", 0), 0u)
                << boxes.Texts().front();
        }
    }
}

} // namespace
