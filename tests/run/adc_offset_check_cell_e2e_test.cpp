// The ADC offset check against vnk-instrument with whatever cell is on the leads: the check
// switches the cell off and relay 92 off, so the potential inputs read the instrument's own
// outputs (E Bias, the scan converter through the fine ranges' stages, channel 2's input),
// not the cell; with the couple on the leads it measures what it measures with none and
// stores the record.
#include "run/CHardwareTestDlg.h"

#include "link/CSerialLink.h"
#include "link/InstrumentProtocol.h"
#include "run/AdcCalibration.h"
#include "support/InstrumentFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class AdcOffsetCheck : public vnk::test::InstrumentTest {};

TEST_F(AdcOffsetCheck, TheCellOnTheLeadsChangesNothingItMeasures)
{
    const std::vector<std::string> cells[] = {{}, {"--redox"}};
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.empty() ? "none" : cell.back());
        std::vector<std::string> args = cell;
        args.insert(args.end(), {"--speed", "20"});
        StartInstrument(args);
        vnk::test::PointRunAt(false);
        CSerialLink port;
        ASSERT_TRUE(port.OpenPort());
        for (int i = 0; i < 4; ++i) g_fAdcOffset[i] = 0, g_fAdcGain[i] = 1, g_afRangeCal[i] = 1;
        boxes.Clear();
        CHardwareTestDlg test;
        test.m_nModel = vnk::protocol::kModelClosedLoopProbe;
        test.AdcOffsetCheckAndSave();
        EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"ADC offset check and save successful"});
        // The emulated converter's true offset is 2 codes, its gains 1.
        EXPECT_NEAR(g_fAdcOffset[0], 2 * 10.0 / 32768, 1e-5);
        EXPECT_NEAR(g_fAdcOffset[1], 2 * 2.5 / 32768, 1e-5);
        EXPECT_NEAR(g_fAdcOffset[2], 2 * 10.0 / 32768, 1e-5);
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(g_fAdcGain[i], 1.0, 2e-3) << i;
            EXPECT_NEAR(g_afRangeCal[i], 1.0, 2e-3) << i;
        }
    }
}

} // namespace
