// Control > Multiplexer... against vnk-instrument: "&Set" and "S&et" switch the multiplexer at
// once, "Run Multiplexer" sends the wiring and runs the checked channels in ascending order
// into one file each; without a multiplexer the buttons say so and the series ends at once.
#include "DialogInput.h"
#include "GuiSession.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"
#include "document/CRoDoc.h"
#include "document/ui/CMultiplexerGroupDlg574.h"
#include "document/ui/SeriesDialogs.h"
#include "platform/Paths.h"
#include "support/TempFolder.h"

#include <QAction>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using vnk::test::Click;
using vnk::test::GuiSession;
using vnk::test::MenuAction;
using vnk::test::ModalScript;
using vnk::test::Type;

std::vector<std::vector<uint8_t>> ReceivedFrames(const GuiSession& s, unsigned code)
{
    std::vector<std::vector<uint8_t>> frames;
    for (const auto& e : Select(const_cast<GuiSession&>(s).Instrument().Trace(), "CMD", code))
        frames.push_back(e.Bytes("rx"));
    return frames;
}

class MultiplexerOnInstrument : public ::testing::Test {
protected:
    explicit MultiplexerOnInstrument(std::vector<std::string> args = {"--redox", "--speed", "20"})
        : s(std::move(args))
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(s.Started()) << s.Error();
        InstallSeriesDialogs(); // as the program's start installs them
        vnk::test::CvSettings cv;
        cv.highE = "0.2";
        cv.lowE = "-0.2";
        cv.scanRate = "1";
        ASSERT_EQ(s.ChooseCv(cv), "");
        s.Boxes().Clear();
    }

    // Control > Multiplexer... answered by `act`.
    std::string Open(const std::function<void(QWidget&)>& act)
    {
        ModalScript script;
        script.Expect("multiplexer", ModalScript::TitleIs("Multiplexer"), act);
        QAction* a = MenuAction(s.Frame(), "&Control", "Multiple&xer...");
        if (!a || !a->isEnabled()) return "no enabled item";
        a->trigger();
        return script.Done() ? std::string() : script.Report();
    }

    GuiSession s;
    vnk::test::TempFolder data{"vnkmux"};
};

class NoMultiplexer : public MultiplexerOnInstrument {
protected:
    NoMultiplexer() : MultiplexerOnInstrument({"--redox", "--speed", "20", "--no-mux"}) {}
};

} // namespace

TEST_F(MultiplexerOnInstrument, SetButtonsSwitchAtOnceAndRunGoesThroughTheCheckedChannelsAscending)
{
    const std::string base = data.File("mux");
    EXPECT_EQ(Open([&](QWidget& w) {
                  Type(w, 1311, "64");
                  Click(w, 1195); // "&Set": channel 64
                  Type(w, 1311, "65");
                  Click(w, 1195); // refused by the range check: nothing sent
                  Type(w, 1311, "1");
                  Click(w, 205);  // "Common"
                  Click(w, 1380); // "S&et"
                  Click(w, 1403); // channel 3 checked before channel 1
                  Click(w, 1401);
                  Type(w, 298, base.c_str());
                  Click(w, 1310);
              }),
              "");
    // The channel-65 refusal is the only box.
    ASSERT_EQ(s.Boxes().Texts().size(), 1u) << ::testing::PrintToString(s.Boxes().Texts());
    EXPECT_NE(s.Boxes().Texts()[0].find("64"), std::string::npos) << s.Boxes().Texts()[0];

    // Wiring "Common" by "S&et" and again before the series.
    EXPECT_EQ(ReceivedFrames(s, 108),
              (std::vector<std::vector<uint8_t>>{{108, 0, 1, 0, 1, 0}, {108, 0, 1, 0, 1, 0}}));
    // Channel 64 at once, then channels 1 and 3 of the series.
    EXPECT_EQ(ReceivedFrames(s, 109),
              (std::vector<std::vector<uint8_t>>{{109, 0, 1, 0, 0x07, 0x40},
                                                 {109, 0, 1, 0, 0x70, 0x01},
                                                 {109, 0, 1, 0, 0x50, 0x03}}));
    EXPECT_TRUE(vnk::FileExists(base + "1.bin"));
    EXPECT_TRUE(vnk::FileExists(base + "3.bin"));
    EXPECT_FALSE(vnk::FileExists(base + "2.bin"));
    CRoDoc& doc = s.Doc();
    EXPECT_EQ(doc.m_nMuxCounterRef, 1);
    EXPECT_EQ(doc.m_nMuxChannel, 1);
    EXPECT_EQ(doc.m_strDataTitle, base + "3.bin");
}

TEST_F(MultiplexerOnInstrument, OkStoresTheSettingsAndRunsNothing)
{
    const std::string title = s.Doc().m_strDataTitle;
    EXPECT_EQ(Open([&](QWidget& w) {
                  Click(w, 1405);
                  Click(w, 202); // "Manual"
                  Type(w, 298, "keep");
                  Type(w, 1311, "9");
                  Click(w, 205);
                  Click(w, 1);
              }),
              "");
    CRoDoc& doc = s.Doc();
    EXPECT_EQ(doc.m_nMuxChannel, 9);
    EXPECT_EQ(doc.m_nMuxCounterRef, 1);
    EXPECT_EQ(doc.m_nRepPromptMode, 1);
    EXPECT_EQ(doc.m_strBaseFileName, "keep");
    EXPECT_TRUE(ReceivedFrames(s, 108).empty());
    EXPECT_TRUE(ReceivedFrames(s, 109).empty());
    EXPECT_EQ(doc.m_strDataTitle, title);
}

TEST_F(NoMultiplexer, TheButtonsSaySoAndTheSeriesEndsBeforeAnyRun)
{
    const std::string base = data.File("mux");
    EXPECT_EQ(Open([&](QWidget& w) {
                  Click(w, 1195);
                  Click(w, 1401);
                  Type(w, 298, base.c_str());
                  Click(w, 1310);
              }),
              "");
    // "&Set", the wiring before the series (the dialog's box), then the document's own.
    EXPECT_EQ(s.Boxes().Texts(),
              (std::vector<std::string>{"No multiplexer found.", "No multiplexer found.",
                                        "No multiplexer found."}));
    EXPECT_EQ(s.Boxes().Requests()[0].caption, "Error");
    EXPECT_EQ(ReceivedFrames(s, 109).size(), 2u);
    EXPECT_FALSE(vnk::FileExists(base + "1.bin"));
}

TEST(MultiplexerGroupOnInstrument, SetConnectsTheGroupByItsIndex)
{
    GuiSession s({});
    ASSERT_TRUE(s.Started()) << s.Error();
    CMultiplexerGroupDlg574 dlg;
    dlg.m_values.m_nModel = s.Doc().m_nModel; // the opener's model, as dialog 514 gets it
    dlg.InitDialog();
    Type(dlg, 1311, "8");
    Click(dlg, 1195);
    EXPECT_TRUE(s.Boxes().Texts().empty()) << s.Boxes().Texts().front();
    EXPECT_EQ(ReceivedFrames(s, 109), (std::vector<std::vector<uint8_t>>{{109, 0, 1, 0, 7, 0}}));
    EXPECT_TRUE(ReceivedFrames(s, 108).empty());
}
