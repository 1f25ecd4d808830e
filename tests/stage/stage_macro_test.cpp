// The stage macro: its check, its run (moves, loops, delays, stops) against a recording host,
// and its files.
#include "stage/StageMacro.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include "platform/LittleEndian.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

// Stands in for the stage: the macro's calls become lines of text whose order the tests compare,
// and no motor is needed. Distances and speeds are cut to whole numbers in the log, so a fraction
// would not show up in a comparison.
struct Recorder : CStageMacroHost {
    bool MoveBy(int axis, float um, float speed) override
    {
        log.push_back("move " + std::to_string(axis) + " " + std::to_string(int(um)) + " @" +
                      std::to_string(int(speed)));
        return moveOk;
    }
    // The speed is left out of the log, so the goto lines of the tests say nothing about it.
    bool MoveTo(int axis, float um, float) override
    {
        log.push_back("goto " + std::to_string(axis) + " " + std::to_string(int(um)));
        return true;
    }
    bool Home(int axis) override
    {
        log.push_back("home " + std::to_string(axis));
        return true;
    }
    bool Reset(int axis) override
    {
        log.push_back("reset " + std::to_string(axis));
        return true;
    }
    void Beep() override { log.push_back("beep"); }
    void ShowStatus(const std::string& t) override { status.push_back(t); }
    void ShowLoopLeft(const std::string& t) override { loop.push_back(t); }
    // Stops the macro from inside its own run, as a user's click handled by the message pump
    // would.
    void PumpMessages() override
    {
        if (stopInPump) macro->Stop();
    }
    std::vector<std::string> log, status, loop;
    // moveOk is the answer of MoveBy alone; the other motions report success whatever it holds.
    bool moveOk = true, stopInPump = false;
    // Must point to the running macro before stopInPump is set, because PumpMessages uses it
    // without a null test.
    CStageMacro* macro = nullptr;
};

TEST(StageMacroCheck, LinesPassOrGiveTheirBox)
{
    // The box quotes the number and raw text of the refused line, counted from 1. The first row
    // shows what is let through: either case, blanks round the sign, = for the colon, text after a
    // semicolon, and a next without its for.
    struct Case {
        const char* text;
        const char* box; // "" passes
    };
    // clang-format off
    const Case cases[] = {
        {"x:100\r\nX = 100\r\nxhome\r\nzreset\r\n# note\r\n-- dash\r\nbeep;now\r\nnext\r\nend", ""},
        {"x 100", "Error in line 1: x 100\nInvalid command."},
        {"xgoto:10\nspeed:0.5", "Error in line 2: speed:0.5\nParameter range between 1.000000 and 3000000.000000."},
        {"delay:0.05", "Error in line 1: delay:0.05\nParameter range between 0.100000 and 360000.000000."},
        {"for:100000", "Error in line 1: for:100000\nParameter range between 1.000000 and 99999.000000."},
        {"xgoto:-1", "Error in line 1: xgoto:-1\nParameter range between 0.000000 and 50000000.000000."},
        {"jump:3", "Error in line 1: jump:3\nInvalid command."},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PromptRecorder boxes;
        CStageMacro m;
        // An empty box text means that the check must pass, so this compares the result with "no
        // box expected".
        EXPECT_EQ(m.CheckMacro(c.text), *c.box == 0);
        if (*c.box) {
            ASSERT_EQ(boxes.Texts().size(), 1u);
            EXPECT_EQ(boxes.Texts()[0], c.box);
            EXPECT_EQ(boxes.Requests()[0].caption, "Macro Error");
        } else {
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});
        }
    }
}

TEST(StageMacroRun, LinesRunInOrderWithOneLoopLevel)
{
    // The loop entries follow the counter: for:3 shows 3, each next shows one less, and the run
    // leaves the loop at 0, after three moves. The nine blanks clear the display at the end. A
    // next without a for counts to -1 and goes on, while a second for ends the macro before its
    // move.
    struct Case {
        const char* text;
        std::vector<std::string> log;
        std::vector<std::string> loop;
        const char* box; // the box before "Macro command ends.", if any
    };
    // clang-format off
    const Case cases[] = {
        {"speed:400\nfor:3\nx:100 ;5\nnext\nygoto:20", {"move 1 100 @400", "move 1 100 @400", "move 1 100 @400", "goto 2 20"},
         {"3", "2", "1", "0", "         "}, nullptr},
        {"x:100 ;5", {"move 1 100 @200"}, {"         "}, nullptr},
        {"for:2\nfor:2\nx:1", {}, {"2", "         "}, "Only one layer of For...Next loop is allowed.\nMacro command is terminated."},
        {"next\nbeep", {"beep"}, {"-1", "         "}, nullptr},
        {"xhome\nyhome\nend\nz:5", {"home 1", "home 2"}, {"         "}, nullptr},
        {"xreset\nyreset\nzreset", {"reset 1", "reset 2", "reset 3"}, {"         "}, nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PromptRecorder boxes;
        CStageMacro m;
        Recorder host;
        // True means only that the check passed: the row with the nested loop is cut short and
        // still returns it.
        ASSERT_TRUE(m.RunMacro(c.text, host));
        EXPECT_EQ(host.log, c.log);
        EXPECT_EQ(host.loop, c.loop);
        std::vector<std::string> expect;
        if (c.box) expect.push_back(c.box);
        // The end box also follows a run that was terminated early, after the box that tells why.
        expect.push_back("Macro command ends.");
        EXPECT_EQ(boxes.Texts(), expect);
        EXPECT_FALSE(m.m_bRunning);
    }
}

TEST(StageMacroRun, StatusShowsTheLineAndAFailedMoveEndsTheMacro)
{
    PromptRecorder boxes;
    CStageMacro m;
    Recorder host;
    // The first move fails, so y:6 must leave no trace in the log or the status.
    host.moveOk = false;
    m.RunMacro("x:5\ny:6", host);
    // Without a speed line the macro moves at 200.
    EXPECT_EQ(host.log, (std::vector<std::string>{"move 1 5 @200"}));
    ASSERT_EQ(host.status.size(), 2u);
    // The blanks after the text wipe what a longer line left on the display; the last status is
    // blanks alone.
    EXPECT_EQ(host.status[0], "Line 1: x:5" + std::string(23, ' '));
    EXPECT_EQ(host.status[1], std::string(30, ' '));
    // A refused check runs nothing and shows no end box.
    PromptRecorder refused;
    EXPECT_FALSE(m.RunMacro("x:1\nbad", host));
    EXPECT_EQ(refused.Texts().size(), 1u);
}

TEST(StageMacroRun, DelayWaitsWholeSecondsAndStopEndsIt)
{
    PromptRecorder boxes;
    CStageMacro m;
    Recorder host;
    m.RunMacro("delay:0.5\nbeep", host);
    EXPECT_EQ(host.log, (std::vector<std::string>{"beep"}));
    // A delay of half a second shows no remaining time, unlike the 1.5 s one below.
    EXPECT_EQ(host.status.size(), 3u); // two lines and the cleared status: no count-down

    const auto start = std::chrono::steady_clock::now();
    Recorder timed;
    m.RunMacro("delay:1.5", timed);
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The lower limit sits a little under 1.5 s to leave room for timer granularity, the upper one
    // is wide for a busy machine.
    EXPECT_GE(s, 1.45);
    EXPECT_LT(s, 3.0);
    ASSERT_GE(timed.status.size(), 3u);
    // rfind with start 0 can match only at the beginning, so this is a prefix test; the padding
    // after the text is left open.
    EXPECT_EQ(timed.status[1].rfind("Line 1: delay:1.5 --- 1.5 ", 0), 0u) << timed.status[1];

    Recorder stopper;
    stopper.stopInPump = true;
    stopper.macro = &m;
    const auto t0 = std::chrono::steady_clock::now();
    // The stop has to be noticed within the wait: the run returns long before the 100 s are over
    // and the beep after it is not reached.
    m.RunMacro("delay:100\nbeep", stopper);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 2.0);
    EXPECT_TRUE(stopper.log.empty());
}

TEST(StageMacroFile, SavedTextReadsBackAndDamagedFilesAreRefused)
{
    TempFolder folder;
    const std::string text = "speed:400\r\nx:100\r\nfor:2\r\ny:-5\r\nnext";
    const std::string bare = folder.Path() + "/stage";
    ASSERT_EQ(SaveStageMacroFile(bare, text), 0);
    std::string back;
    ASSERT_EQ(ReadStageMacroFile(bare + ".mcr", back), 0);
    EXPECT_EQ(back, text);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(vnk::ReadFileBytes(bare + ".mcr", bytes));
    // The file is a four-byte length, low byte first, followed by the text. This text is shorter
    // than 256 bytes, so the first byte alone holds its length.
    EXPECT_EQ(bytes.size(), text.size() + 4);
    EXPECT_EQ(bytes[0], text.size());
    // The existing file is refused only when the extension had to be added; the full name, used
    // below, overwrites it.
    EXPECT_EQ(SaveStageMacroFile(bare, "x:1"), 9); // the name with ".mcr" exists
    EXPECT_EQ(SaveStageMacroFile(bare + ".txt", "x:1"), 8);
    // Saving a shorter text over the file leaves no tail of the old one.
    ASSERT_EQ(SaveStageMacroFile(bare + ".mcr", "x:1"), 0);
    ASSERT_TRUE(vnk::ReadFileBytes(bare + ".mcr", bytes));
    // Four bytes of length and three of text.
    EXPECT_EQ(bytes.size(), 7u);

    // A .mcr file must hold as many bytes as its length announces: long.mcr promises 200 and has
    // 3. The extension counts in either case, a .txt is read as bare text with no length, and
    // another extension is refused even when the content is well formed.
    struct Damaged {
        const char* name;
        std::vector<uint8_t> bytes;
        int result;
    };
    // clang-format off
    const Damaged damaged[] = {
        {"long.mcr", {200, 0, 0, 0, 'x', ':', '1'}, 7},      // longer than the file
        {"huge.mcr", {0, 16, 0, 0}, 7},                      // 4096 bytes announced
        {"short.mcr", {3, 0}, 7},
        {"neg.mcr", {255, 255, 255, 255, 'x'}, 7},
        {"ok.MCR", {3, 0, 0, 0, 'x', ':', '1'}, 0},
        {"plain.txt", {'y', ':', '2'}, 0},
        {"other.dat", {3, 0, 0, 0, 'x', ':', '1'}, 7},
    };
    // clang-format on
    for (const Damaged& d : damaged) {
        SCOPED_TRACE(d.name);
        const std::string path = folder.Path() + "/" + d.name;
        ASSERT_TRUE(vnk::WriteFileBytes(path, d.bytes));
        // A refused file must leave the caller's text as it was, so the string starts with
        // something recognisable.
        std::string t = "kept";
        EXPECT_EQ(ReadStageMacroFile(path, t), d.result);
        if (d.result) {
            EXPECT_EQ(t, "kept");
        }
    }
    std::string big(5000, 'a');
    ASSERT_TRUE(vnk::WriteFileBytes(folder.Path() + "/big.txt",
                                    std::vector<uint8_t>(big.begin(), big.end())));
    ASSERT_EQ(ReadStageMacroFile(folder.Path() + "/big.txt", back), 0);
    // Plain text beyond 4095 characters is cut without an error, whereas a .mcr that announces
    // 4096 is refused.
    EXPECT_EQ(back.size(), 4095u);
    // A file that is not there gives -1, apart from the 7 of a damaged one.
    EXPECT_EQ(ReadStageMacroFile(folder.Path() + "/missing.mcr", back), -1);
}

} // namespace
