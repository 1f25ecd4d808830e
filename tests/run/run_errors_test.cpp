#include "run/RunErrors.h"

#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <string>

using vnk::test::PromptRecorder;

TEST(RunErrors, EveryTextIsShownExactlyInAnErrorBoxAfterABeep)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {1, "Link failed."},
        {2, "High E and Low E should be at least 0.010V apart."},
        {3, "High E - Low E should be less than 13.1 V."},
        {4, "Final E - Init E should be less than 13.1 V."},
        {5, "Not enough memory for data."},
        {6, "Init E and Final E should be at least 0.010V apart."},
        {7, "Not enough client size, please resize the window."},
        {8, "Rotation rate exceeds maximum.\nPlease check rotation rate and modulation amplitude."},
        {9, "High E Limit and Low E Limit should be at least 0.02V apart."},
        {10, "Deposition E and Final E should be at least 0.010V apart."},
        {11, "Init Current and Final Current should be at least 1e-9A apart."},
        {12, "Less than 10 points will be sampled. Reduce the current scan rate."},
        {13, "The difference between all potentials should be less than 13.1 V."},
        {14, "E3 and Final E should be at least 0.010V apart when potential increment is "
             "non-zero."},
        {15, "Output overflowed. Check the bias circuitry for IMP."},
        {16, "High E Limit and Low E Limit should be at least 0.001V apart."},
        {17, "All steps are empty (contain no sampling points). Please reduce the sampling "
             "interval or number of cycles."},
        {18, "The difference between all potentials (Init E, Final E, and Step E) should be less "
             "than 13.1 V."},
        {19, "All steps are zero time."},
        {20, "All sample width are zero."},
        {21, "Final E - Init E should be less than 13.1 V."},
        {22, "Sample width should be at least 0.001 sec for dual channel measurements."},
        {23, "Step period should be at least 0.005 sec for dual channel measurements."},
        {24, "Step period - sample width should be at least 0.001 sec for dual channel "
             "measurements."},
        {25, "Frequency should be lower than 60 Hz for dual channel measurements."},
        {26, "Scan rate, potential increment and frequency should not be zero."},
        {27, "No segment to run: every sweep's Init E and Final E are less than 0.010V apart, "
             "and every Step Time is shorter than three Step S.I."},
        {28, ""},
        {29, ""},
        {30, ""},
        {31, ""},
        {32, ""},
        {33, "Piezo stage would exceed its position limit."},
        {34, "Stepper motor would exceed its position limit."},
        {35, "Improper communication with the motor controller, please check if the motor "
             "controller is on."},
        {36, "Minimum 2 points needed for X direction.\nPlease readjust distance or increment."},
        {37, "Minimum 2 points needed for Y direction.\nPlease readjust distance or increment."},
        {38, "Piezo hit its limit of +/-40 um.\nConstant current mode SECM ends."},
        {39, "Closed loop controller does not exist."},
        {40, "X piezo is not calibrated, please calibrate."},
        {41, "Y piezo is not calibrated, please calibrate."},
        {42, "Z piezo is not calibrated, please calibrate."},
        {43, "Piezo can not be controlled Properly. Please check if high power supply is turned "
             "on and the sensor plug is connected."},
        {44, "No time for data transfer. Please select fast Com Port speed."},
        {45, "Insulator is assumed but conductor is observed.\nPlease check the constant current "
             "setting."},
        {46, "Conductor is assumed but insulator is observed.\nPlease check the constant current "
             "setting."},
        {47, "No constant current probe scan mode for Z axis."},
        {48, "No constant impedance probe scan mode for Z axis."},
        {49, "High E and Low E should be at least 0.001V apart."},
        {0, ""},
        {50, ""},
        {-1, ""},
        {1000, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        PromptRecorder boxes;
        ShowRunError(c.code);
        ASSERT_EQ(boxes.Requests().size(), 1u);
        EXPECT_EQ(boxes.Requests()[0].text, c.text);
        EXPECT_EQ(boxes.Requests()[0].caption, "Error");
        EXPECT_EQ(boxes.Requests()[0].type, vnk::MB_OK | vnk::MB_ICONSTOP);
        EXPECT_EQ(boxes.Beeps(), 1);
    }
}

TEST(RunErrors, LimitInfoBoxesUseTheInfoCaptionAndWarningIcon)
{
    const char* const texts[] = {"", "Forward limit hit.", "Reverse limit hit.",
                                 "Zero position reached.", ""};
    for (int code = 0; code <= 4; ++code) {
        SCOPED_TRACE(code);
        PromptRecorder boxes;
        ShowLimitInfo(code);
        ASSERT_EQ(boxes.Requests().size(), 1u);
        EXPECT_EQ(boxes.Requests()[0].text, texts[code]);
        EXPECT_EQ(boxes.Requests()[0].caption, "Info");
        EXPECT_EQ(boxes.Requests()[0].type, vnk::MB_OK | vnk::MB_ICONEXCLAMATION);
        EXPECT_EQ(boxes.Beeps(), 1);
    }
}

TEST(RunErrors, AbortLevelTextsFollowTheModes)
{
    EXPECT_STREQ(AbortLevelText(ABORT_CURRENT_OVERFLOW), "Current overflow. Abort experiment.");
    EXPECT_STREQ(AbortLevelText(ABORT_CHANGE_BELOW),
                 "signal change rate reached the minimum level. Abort experiment.");
    EXPECT_STREQ(AbortLevelText(ABORT_NONE), "");
    EXPECT_STREQ(AbortLevelText(6), "");
}
