// The cell panels of the other instrument configurations against vnk-instrument: each panel
// is built as an opener would build it, its controls filled by id, and the frames the
// instrument logs are compared; the two-potential panels (300, 578) with their own encoders.
#include "DialogInput.h"
#include "GuiSession.h"
#include "ModalScript.h"

#include "document/CRoDoc.h"
#include "hardware/CCellControlDlg.h"
#include "platform/Ticks.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::Click;
using vnk::test::Codes;
using vnk::test::Control;
using vnk::test::Frames;
using vnk::test::FramesSince;
using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::SetCheck;
using vnk::test::Text;
using vnk::test::Type;

class CellVariants : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(s.Started()) << s.Error(); }

    // The values an opener copies in, for the instrument's model.
    SCellControlValues Values()
    {
        SCellControlValues v;
        v.model = s.Doc().m_nModel;
        v.cellOnTime = 5;
        v.collectDrops = 1;
        v.dropInterval = 1;
        v.crystalFrequency = 5e6f;
        return v;
    }
    size_t Mark() { return s.Instrument().Trace().size(); }
    // The frames since the mark, once `count` of them have come (or 30 s have passed: the
    // frames went out before the call, a loaded machine may keep them from the trace a while).
    Frames Since(size_t mark, size_t count)
    {
        const uint32_t start = vnk::GetTickCount();
        Frames f = FramesSince(s.Instrument().Trace(), mark);
        while (f.size() < count && vnk::GetTickCount() - start < 30000) {
            vnk::Sleep(20);
            f = FramesSince(s.Instrument().Trace(), mark);
        }
        return f;
    }

    GuiSession s{{"--speed", "20", "--resistor", "10000"}};
};

} // namespace

TEST_F(CellVariants, CellOnSendsEachPanelsWords)
{
    struct Case {
        int panel;
        int e1On; // -1: the panel has no such switch
        const char* e1;
        int e2On;
        const char* e2;
        Frames frames;
        int lagMs = 0; // the instrument takes the action's bytes this late
    };
    const Case cases[] = {
        // 0.1 mV steps around 32768; the cell goes off through the shared command object.
        {300,
         1,
         "1",
         0,
         "0",
         {{94, {1}}, {93, {1}}, {3, {42768}}, {91, {1}}, {37, {}}, {4, {32768}}}},
        {300,
         1,
         "-0.5",
         1,
         "2",
         {{94, {1}},
          {93, {1}},
          {3, {27768}},
          {91, {1}},
          {4, {52768}},
          {92, {1}},
          {37, {}},
          {4, {32768}}}},
        {300,
         0,
         "0",
         1,
         "3.276",
         {{94, {1}}, {93, {1}}, {4, {65528}}, {92, {1}}, {37, {}}, {4, {32768}}}},
        // The ranged encoder: +10 V computes 65536 and is capped; E2 is written with the
        // opposite sign.
        {578,
         1,
         "10",
         0,
         "0",
         {{93, {1}},
          {0, {0}},
          {9, {0}},
          {92, {1}},
          {74, {1}},
          {3, {65535}},
          {91, {1}},
          {1, {}},
          {74, {0}}}},
        {578,
         0,
         "0",
         1,
         "10",
         {{93, {1}},
          {0, {0}},
          {9, {0}},
          {92, {1}},
          {74, {1}},
          {4, {0}},
          {94, {1}},
          {1, {}},
          {74, {0}}}},
        {578,
         1,
         "1",
         1,
         "-2.5",
         {{93, {1}},
          {0, {0}},
          {9, {0}},
          {92, {1}},
          {74, {1}},
          {3, {36044}},
          {91, {1}},
          {4, {40960}},
          {94, {1}},
          {1, {}},
          {74, {0}}}},
        // The one-potential panels go through the shared command object, as the live panel;
        // the scan word the panel before left goes to 0 V first (the direct cell-on command
        // sets the offset alone), and stays there for the next.
        {140, -1, "1.5", -1, nullptr, {{3, {32768}}, {36, {37683, 0}}, {37, {}}, {4, {32768}}}},
        {431, -1, "-1", -1, nullptr, {{36, {29491, 0}}, {37, {}}, {4, {32768}}}},
        // An echo that a loaded computer hands over past the handshake's 110 ms is still the
        // instrument's answer: the one handshake of each command takes it, nothing is lost.
        {300,
         1,
         "1",
         0,
         "0",
         {{94, {1}}, {93, {1}}, {3, {42768}}, {91, {1}}, {37, {}}, {4, {32768}}},
         150},
        {578,
         1,
         "10",
         0,
         "0",
         {{93, {1}},
          {0, {0}},
          {9, {0}},
          {92, {1}},
          {74, {1}},
          {3, {65535}},
          {91, {1}},
          {1, {}},
          {74, {0}}},
         150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.panel << " E1 " << c.e1 << " lag " << c.lagMs);
        SCellControlValues v = Values();
        CCellControlDlg dlg(c.panel, v);
        dlg.InitDialog();
        Type(dlg, 326, c.e1);
        if (c.e1On >= 0) SetCheck(dlg, CCellControlDlg::kE1On, c.e1On);
        if (c.e2On >= 0) {
            Type(dlg, 330, c.e2);
            SetCheck(dlg, CCellControlDlg::kE2On, c.e2On);
        }
        ModalScript prompt;
        prompt.Expect("cell on prompt", ModalScript::TitleIs("Cell On Prompt"), [](QWidget& p) {
            EXPECT_EQ(Text(p, 349), "5");
            EXPECT_EQ(Text(p, 350), "5");
            Click(p, 2); // "&Cell Off"
        });
        if (c.lagMs) {
            ASSERT_TRUE(s.Instrument().Control("lag " + std::to_string(c.lagMs)));
        }
        const size_t mark = Mark();
        Click(dlg, CCellControlDlg::kCellOn);
        EXPECT_TRUE(prompt.Done()) << prompt.Report();
        EXPECT_EQ(Since(mark, c.frames.size()), c.frames);
        EXPECT_TRUE(s.Boxes().Texts().empty());
    }
}

TEST_F(CellVariants, RangedPanelPurgesStirsAndKnocksThroughItsEncoder)
{
    SCellControlValues v = Values();
    v.purgeTime = 1;
    CCellControlDlg dlg(578, v);
    dlg.InitDialog();
    SetCheck(dlg, 1205, true);
    Control<QRadioButton>(dlg, 201)->click(); // stir line active high
    ModalScript prompt;
    prompt.Expect("purge prompt", ModalScript::TitleIs("Purge Prompt"), [](QWidget&) {});
    size_t mark = Mark();
    Click(dlg, CCellControlDlg::kPurge); // returns when the countdown has closed the prompt
    EXPECT_TRUE(prompt.Done()) << prompt.Report();
    EXPECT_EQ(Since(mark, 4), (Frames{{31, {}}, {33, {1}}, {32, {}}, {34, {1}}}));

    mark = Mark();
    Click(dlg, CCellControlDlg::kCollect); // one drop: one knock, no prompt
    EXPECT_EQ(Codes(Since(mark, 1)), std::vector<int>{35});
    EXPECT_TRUE(s.Boxes().Texts().empty());
}

TEST_F(CellVariants, TwoPotentialPanelsRefuseWithoutAPotentialAndGiveUpAtOnceWithoutALink)
{
    for (int panel : {300, 578}) {
        SCOPED_TRACE(panel);
        SCellControlValues v = Values();
        CCellControlDlg dlg(panel, v);
        dlg.InitDialog();
        s.Boxes().Clear();
        size_t mark = Mark();
        Click(dlg, CCellControlDlg::kCellOn); // both potentials off; a prompt would be unexpected
        EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{"No potential is enabled."});
        EXPECT_TRUE(Since(mark, 0).empty());

        SetCheck(dlg, CCellControlDlg::kE1On, true);
        ASSERT_TRUE(s.Instrument().Control("mute"));
        s.Boxes().Clear();
        mark = Mark();
        const uint32_t start = vnk::GetTickCount();
        Click(dlg, CCellControlDlg::kCellOn);
        // One handshake, no retries (the shared command object would try for over 2 s).
        EXPECT_LT(vnk::GetTickCount() - start, 1000u);
        EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{"Link Failed."});
        ASSERT_TRUE(s.Instrument().Control("unmute"));
        EXPECT_TRUE(Since(mark, 0).empty());
    }
}
