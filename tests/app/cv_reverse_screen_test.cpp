// Reverse Scan (F8) of a cyclic voltammogram run against vnk-instrument's couple, pressed on
// the X server's screen while the run stands paused (F6): in the first segment it resumes the
// sweep the other way, in the last one it ends the run where the instrument turned. Every
// point keeps the potential the instrument swept it at, read from the instrument's trace, and
// the plot and the data listing of the reversed run say the same about its results.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "support/InstrumentTrace.h"
#include "technique/ReversedScan.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using vnk::test::Control;
using vnk::test::DrawnTexts;
using vnk::test::GuiSession;
using vnk::test::ModalScript;

// The keys, each pressed once the sweep (from when it allows reversal) has run its time.
struct Press {
    Qt::Key key;
    int atMs;
};

class CvReverse : public testing::Test {
protected:
    void SetUp() override
    {
        // 0 V up to 0.5 V and down to -0.5 V at 0.1 V/s, three times the couple's pace: the
        // vertex about 1.7 s into the sweep, its end about 5 s.
        m_session = std::make_unique<GuiSession>(
            std::vector<std::string>{"--redox", "--cdl", "0", "--speed", "3"});
        ASSERT_TRUE(m_session->Started()) << m_session->Error();
        ASSERT_TRUE(vnk::test::ShowMainWindow(*m_session));
        ASSERT_EQ(m_session->ChooseCv({}), "");
    }

    // Runs the CV with the keys pressed as given; the host bytes of the run's stream (the
    // end's abort bytes left out) and the potentials the instrument swept its reported points
    // at, in order.
    void Run(const std::vector<Press>& keys)
    {
        GuiSession& s = *m_session;
        const size_t traced = s.Instrument().Trace().size();
        QElapsedTimer clock;
        size_t pressed = 0;
        ASSERT_TRUE(s.RunExperiment(
            [&] {
                if (!clock.isValid() && g_bReverseAllowed) clock.start();
                if (!clock.isValid() || pressed >= keys.size()) return;
                if (clock.elapsed() < keys[pressed].atMs) return;
                // The keys go to the main window, active again after the menu closed.
                if (!s.Frame().isActiveWindow()) return s.Frame().activateWindow();
                QTest::keyClick(&s.Frame(), keys[pressed++].key);
            },
            60000));
        QTest::qWait(300);
        ASSERT_EQ(pressed, keys.size());
        const auto trace = s.Instrument().Trace();
        for (size_t k = traced; k < trace.size(); ++k) {
            const vnk::test::TraceEntry& t = trace[k];
            if (t.kind == "STREAM" && t.Field("rx").size() == 2) {
                const int b = std::stoi(t.Field("rx"), nullptr, 16);
                if (b != 27) bytes.push_back(b);
            }
            if (t.kind == "SWEEP" && t.Has("point")) swept.push_back(std::stod(t.Field("E")));
            if (t.kind == "SWEEP" && t.Has("reverse")) turns.push_back(std::stod(t.Field("E")));
        }
    }

    // Every point the program kept lies at the potential the instrument reported it from
    // (within half of the sweep's 1 mV step).
    void ExpectPotentialsOfTheInstrument()
    {
        const CRoDoc& d = m_session->Doc();
        ASSERT_GE(int(swept.size()), d.m_nDataPoints);
        for (int k = 0; k < d.m_nDataPoints; ++k)
            ASSERT_NEAR(d.m_pfX[k], swept[size_t(k)], 0.0005) << "point " << k;
    }

    // The data listing's text, through View > Data Listing...
    std::string Listing()
    {
        std::string text;
        ModalScript script;
        script.Expect("list", ModalScript::TitleIs("Data List"), [&](QWidget& w) {
            text = Control<QPlainTextEdit>(w, 349)->toPlainText().toStdString();
            Control<QPushButton>(w, 1)->click();
        });
        EXPECT_TRUE(m_session->ChooseMenu("View", "Data Listing..."));
        EXPECT_TRUE(script.Done()) << script.Report();
        return text;
    }

    std::unique_ptr<GuiSession> m_session;
    std::vector<int> bytes;
    std::vector<double> swept, turns;
};

TEST_F(CvReverse, WhilePausedInTheFirstSegmentItResumesTheOtherWayAtThePotentialOfTheTurn)
{
    // Paused at about 0.18 V, reversed while paused, then paused and resumed again.
    ASSERT_NO_FATAL_FAILURE(
        Run({{Qt::Key_F6, 600}, {Qt::Key_F8, 900}, {Qt::Key_F6, 1300}, {Qt::Key_F6, 1600}}));
    CRoDoc& d = m_session->Doc();
    // Reverse ends the pause itself and turns the sweep (18, no resume byte before it), so
    // the next F6 pauses again (19) and the one after resumes (17).
    EXPECT_EQ(bytes, (std::vector<int>{19, 18, 19, 17}));
    EXPECT_EQ(d.m_bDataScanReversed, 1);
    ASSERT_EQ(turns.size(), 1u);
    // The program's axis turns where the instrument's sweep did (in the step the instrument
    // was taking when the byte reached it), and every point after it lies at the potential
    // the instrument swept it at, to the run's end at -0.5 V.
    ASSERT_GT(d.m_nDataPoints, 600);
    const float top = *std::max_element(d.m_pfX, d.m_pfX + d.m_nDataPoints);
    EXPECT_GE(top, turns[0] - 1e-4);
    EXPECT_LE(top, turns[0] + 0.0011);
    EXPECT_LT(top, 0.45);
    ExpectPotentialsOfTheInstrument();
    EXPECT_NEAR(d.m_pfX[d.m_nDataPoints - 1], -0.5, 0.002);

    // Its segments are not those its parameters give: the plot lists no results and says
    // why, and the listing of the same run says the same and lists no peak either.
    const std::vector<std::string> t = DrawnTexts(*m_session);
    EXPECT_NE(std::find(t.begin(), t.end(), kReversedScanResults), t.end())
        << testing::PrintToString(t);
    for (const std::string& line : t) EXPECT_EQ(line.rfind("Ep = ", 0), std::string::npos);
    const std::string listing = Listing();
    EXPECT_NE(listing.find(std::string("\n") + kReversedScanResults + "\n"), std::string::npos)
        << listing;
    EXPECT_EQ(listing.find("Ep = "), std::string::npos) << listing;
    EXPECT_EQ(listing.find("Segment 1:"), std::string::npos) << listing;
}

TEST_F(CvReverse, WhileRunningItTurnsWhereTheInstrumentTurned)
{
    ASSERT_NO_FATAL_FAILURE(Run({{Qt::Key_F8, 900}}));
    CRoDoc& d = m_session->Doc();
    EXPECT_EQ(bytes, (std::vector<int>{18}));
    ASSERT_EQ(turns.size(), 1u);
    ASSERT_GT(d.m_nDataPoints, 600);
    ExpectPotentialsOfTheInstrument();
    EXPECT_NEAR(d.m_pfX[d.m_nDataPoints - 1], -0.5, 0.002);
}

TEST_F(CvReverse, WhilePausedInTheLastSegmentItEndsTheRunWhereTheInstrumentTurned)
{
    // Paused on the way down at about 0.25 V, in the second and last segment, and reversed.
    ASSERT_NO_FATAL_FAILURE(Run({{Qt::Key_F6, 2500}, {Qt::Key_F8, 2800}}));
    CRoDoc& d = m_session->Doc();
    // A reversal counts a segment: it ends the last one, so the run ends there with its
    // abort bytes (left out here) and a beep, and keeps every point the instrument sent
    // before it turned, none after.
    EXPECT_EQ(bytes, (std::vector<int>{19, 18}));
    EXPECT_EQ(d.m_bDataScanReversed, 1);
    ASSERT_EQ(turns.size(), 1u);
    ASSERT_GT(d.m_nDataPoints, 600);
    ExpectPotentialsOfTheInstrument();
    EXPECT_NEAR(d.m_pfX[d.m_nDataPoints - 1], turns[0], 0.001);
    for (int k = 502; k < d.m_nDataPoints; ++k) ASSERT_LT(d.m_pfX[k], d.m_pfX[k - 1]) << k;
    EXPECT_GT(m_session->Boxes().Beeps(), 0);
    EXPECT_TRUE(m_session->Boxes().Texts().empty()) << m_session->Boxes().Texts().front();
}

} // namespace
