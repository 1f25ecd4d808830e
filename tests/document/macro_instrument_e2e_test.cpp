// The cell and instrument-line keywords of a macro against vnk-instrument: the multiplexer
// channel and relay words, the output and input lines, purge and stir, and the errors that
// end the macro (no multiplexer, a link that does not answer).
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace vnk::test;

TEST_F(MacroOnInstrument, MultiplexerAndLineKeywordsSendTheirWords)
{
    StartOnPort({});
    RunMacro("mch: 1\nmch: 9\nmch: 64\nfor: 3\nmchn\nnext\nmrcon\no1ph: 100\no1h\nwhin2: "
             "7\nmacrotest\nmch: 2\no5l\n"
             "purge: 3\nmbox: done");
    EXPECT_EQ(EveryFrame(109), (std::vector<std::vector<int>>{
                                   {0x0170}, {0x0971}, {0x4007}, {0x0170}, {0x0260}, {0x0350}}));
    EXPECT_EQ(EveryFrame(108), (std::vector<std::vector<int>>{{1}}));
    // The value word keeps its last value; the lines also act in test mode.
    EXPECT_EQ(EveryFrame(114),
              (std::vector<std::vector<int>>{{10, 100}, {0, 100}, {20, 7}, {9, 7}}));
    EXPECT_TRUE(EveryFrame(31).empty()); // purge does nothing in test mode
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"done"}));
}

TEST_F(MacroOnInstrument, PurgeAndStirSwitchOnAndOffAroundTheirPrompt)
{
    StartOnPort({});
    RunMacro("purge: 1\nstir: 1\npurge: 0");
    EXPECT_EQ(EveryFrame(31).size(), 1u);
    EXPECT_EQ(EveryFrame(32).size(), 1u);
    EXPECT_EQ(EveryFrame(33).size(), 1u);
    EXPECT_EQ(EveryFrame(34).size(), 1u);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(MacroOnInstrument, NoMultiplexerEndsTheMacroWithError31)
{
    StartOnPort({"--no-mux"});
    RunMacro("mch: 1\nmbox: after");
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"No multiplexer found."}));
}

TEST_F(MacroOnInstrument, ASilentInstrumentEndsTheMacroWithError12)
{
    StartOnPort({});
    ASSERT_TRUE(instrument->Control("mute"));
    for (const char* line : {"purge: 30", "mch: 1", "o1h"}) {
        SCOPED_TRACE(line);
        boxes.Clear();
        RunMacro(std::string(line) + "\nmbox: after");
        EXPECT_EQ(boxes.Texts(),
                  (std::vector<std::string>{"rodoc: Link failed.\n\nCheck that the instrument is "
                                            "switched on and that its cable is connected, then try "
                                            "again. The data shown are kept."}));
    }
    EXPECT_TRUE(EveryFrame(32).empty()); // the off command is not sent
}

} // namespace
