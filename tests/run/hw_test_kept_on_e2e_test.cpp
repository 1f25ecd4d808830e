// Setup > Hardware Test's procedures on a cell kept on between runs, on vnk-instrument: after
// an i-t at +8 V or -8 V the self test, the ADC offset check and the second channel's test
// take the connected cell to the internal dummy before their first frame that changes a
// converter or the potential range, so it never carries their 0 V (nor the 1 V a range
// frame makes of the words left); kept off, the cell is off throughout until a test itself
// connects its resistor. None is stopped by the cell's gate.
#include "run/CHardwareTestDlg.h"

#include "link/InstrumentProtocol.h"
#include "support/HeldRun.h"
#include "support/InstrumentFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using vnk::test::CellAway;
using vnk::test::ConnectedAwayFrom;

class HardwareTestOnAKeptOnCell : public vnk::test::InstrumentTest {
protected:
    // The procedure after an i-t at +8 V and -8 V kept on, and at +8 V kept off.
    void AfterFarRuns(const std::function<void(CHardwareTestDlg&)>& procedure)
    {
        for (const vnk::test::FarRun& c : vnk::test::FarRuns(8.0f)) {
            SCOPED_TRACE(c.Name());
            StartInstrument({"--speed", "20"});
            vnk::test::PointRunAt(false);
            const RunResult it = vnk::test::RunItAt(c.held, c.keptOn);
            ASSERT_EQ(it.runError, 0) << ::testing::PrintToString(boxes.Texts());
            const size_t mark = instrument->Trace().size();
            boxes.Clear();
            CHardwareTestDlg dlg;
            dlg.m_nModel = vnk::protocol::kModelClosedLoopProbe;
            procedure(dlg);
            const CellAway away =
                ConnectedAwayFrom(instrument->Trace(), mark, c.keptOn ? c.held : 0.0);
            EXPECT_TRUE(away.text.empty())
                << "connected away from " << c.held << " V for " << away.ms << " ms, "
                << away.frames << " frames:" << away.text;
            for (const std::string& t : boxes.Texts())
                EXPECT_EQ(t.find("The cell was switched off"), std::string::npos) << t;
            TearDown();
        }
    }
};

TEST_F(HardwareTestOnAKeptOnCell, TheSelfTestTakesTheCellOffBeforeItsFirstSetting)
{
    AfterFarRuns([](CHardwareTestDlg& d) { d.OnSelfTest(); });
}

TEST_F(HardwareTestOnAKeptOnCell, TheAdcOffsetCheckTakesTheCellOffBeforeItsFirstSetting)
{
    AfterFarRuns([](CHardwareTestDlg& d) { d.OnAdcOffset(); });
}

TEST_F(HardwareTestOnAKeptOnCell, TheChannel2TestTakesTheCellOffBeforeItsFirstSetting)
{
    AfterFarRuns([](CHardwareTestDlg& d) { d.OnTestChannel2(); });
}

} // namespace
