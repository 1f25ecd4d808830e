// The cell and instrument-line keywords of a macro against vnk-instrument: the multiplexer
// channel and relay words, the output and input lines, purge and stir, and the errors that
// end the macro (no multiplexer, a link that does not answer).
#include "document/CRoDoc.h"
#include "link/LinkState.h"
#include "run/RunControl.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/InstrumentProcess.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace vnk::test;

struct NoScanHost : CRoDocHost {
    bool IsAutoscanEnabled() const override { return false; }
};

struct MacroOnInstrument : ::testing::Test {
    void Start(std::vector<std::string> args = {})
    {
        instrument = std::make_unique<InstrumentProcess>(std::move(args));
        ASSERT_TRUE(instrument->Started()) << instrument->Error();
        CloseComPort();
        ResetProcessGlobals();
        ResetLinkState();
        g_bStopRequest = 0;
        oldHost = CRoDocHost::Install(&noScan);
        doc = std::make_unique<CRoDoc>();
        g_nComPort = 3;
        CloseComPort();
        g_bLinkOk = 0;
        ASSERT_EQ(doc->OpenInstrumentPort(), 1);
        boxes.Clear();
    }
    void TearDown() override
    {
        doc.reset();
        CloseComPort();
        g_bLinkOk = 0;
        if (oldHost) CRoDocHost::Install(oldHost);
    }
    void Run(const std::string& text)
    {
        g_strMacroText = text;
        doc->RunMacro();
    }
    // The words of the instrument's commands of a code, in order.
    std::vector<std::vector<int>> Words(int code)
    {
        std::vector<std::vector<int>> out;
        for (const TraceEntry& e : Select(instrument->Trace(), "CMD", code))
            out.push_back(e.Words());
        return out;
    }

    TempFolder folder;
    PromptRecorder boxes;
    NoScanHost noScan;
    CRoDocHost* oldHost = nullptr;
    std::unique_ptr<InstrumentProcess> instrument;
    std::unique_ptr<CRoDoc> doc;
};

TEST_F(MacroOnInstrument, MultiplexerAndLineKeywordsSendTheirWords)
{
    Start();
    Run("mch: 1\nmch: 9\nmch: 64\nfor: 3\nmchn\nnext\nmrcon\no1ph: 100\no1h\nwhin2: "
        "7\nmacrotest\nmch: 2\no5l\n"
        "purge: 3\nmbox: done");
    EXPECT_EQ(Words(109), (std::vector<std::vector<int>>{
                              {0x0170}, {0x0971}, {0x4007}, {0x0170}, {0x0260}, {0x0350}}));
    EXPECT_EQ(Words(108), (std::vector<std::vector<int>>{{1}}));
    // The value word keeps its last value; the lines also act in test mode.
    EXPECT_EQ(Words(114), (std::vector<std::vector<int>>{{10, 100}, {0, 100}, {20, 7}, {9, 7}}));
    EXPECT_TRUE(Words(31).empty()); // purge does nothing in test mode
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"done"}));
}

TEST_F(MacroOnInstrument, PurgeAndStirSwitchOnAndOffAroundTheirPrompt)
{
    Start();
    Run("purge: 1\nstir: 1\npurge: 0");
    EXPECT_EQ(Words(31).size(), 1u);
    EXPECT_EQ(Words(32).size(), 1u);
    EXPECT_EQ(Words(33).size(), 1u);
    EXPECT_EQ(Words(34).size(), 1u);
    EXPECT_TRUE(boxes.Texts().empty());
}

TEST_F(MacroOnInstrument, NoMultiplexerEndsTheMacroWithError31)
{
    Start({"--no-mux"});
    Run("mch: 1\nmbox: after");
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"No multiplexer found."}));
}

TEST_F(MacroOnInstrument, ASilentInstrumentEndsTheMacroWithError12)
{
    Start();
    ASSERT_TRUE(instrument->Control("mute"));
    for (const char* line : {"purge: 30", "mch: 1", "o1h"}) {
        SCOPED_TRACE(line);
        boxes.Clear();
        Run(std::string(line) + "\nmbox: after");
        EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"rodoc: Link failed."}));
    }
    EXPECT_TRUE(Words(32).empty()); // the off command is not sent
}

} // namespace
