/*
 * Checks the messages a run shows and the levels at which it aborts itself. Two tests call a
 * display function once per code and read back the box and the beep that a PromptRecorder caught,
 * and a third compares the abort texts directly. The last test sets up a new CRunEngine for each
 * case, calls CheckAbortLevel once and compares its return value, the stop flag and the box, first
 * outside a macro and then inside one. The macro flag is a global shared with the engine, so that
 * test puts it back after each call.
 */
#include "run/RunErrors.h"

#include "run/CRunEngine.h"
#include "run/LiveDisplay.h"
#include "technique/TechniqueId.h"

#include "support/LinkFailedText.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using vnk::test::PromptRecorder;

TEST(RunErrors, EveryTextIsShownExactlyInAnErrorBoxAfterABeep)
{
    // Codes 1 to 49 are listed without a gap, and 28 to 32 expect an empty text. The last four
    // rows lie outside that range: 0 and 50 are its direct neighbours, -1 and 1000 are further
    // off. An empty text does not mean silence, since these rows too must give one box and one
    // beep.
    const struct {
        int code;
        // The pointer for code 1 borrows the buffer of kRunLinkFailed, so that string has to stay
        // alive and unchanged while the table is in use. The other rows are literals.
        const char* text;
    } cases[] = {
        {1, vnk::test::kRunLinkFailed.c_str()},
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
        // A new recorder for each code, made before the call, keeps the counts below at exactly
        // one; one shared by the loop would add up the boxes of earlier codes.
        PromptRecorder boxes;
        ShowRunError(c.code);
        // This must be an ASSERT because the next lines index element 0, which does not exist if
        // no box was shown. A failure leaves the whole test, so later codes are then not tried.
        ASSERT_EQ(boxes.Requests().size(), 1u);
        EXPECT_EQ(boxes.Requests()[0].text, c.text);
        EXPECT_EQ(boxes.Requests()[0].caption, "Error");
        // The whole flag value is compared, so an extra button or a different icon fails here as
        // well.
        EXPECT_EQ(boxes.Requests()[0].type, vnk::MB_OK | vnk::MB_ICONSTOP);
        EXPECT_EQ(boxes.Beeps(), 1);
    }
}

TEST(RunErrors, LimitInfoBoxesUseTheInfoCaptionAndWarningIcon)
{
    // The index is the code: 1, 2 and 3 have a text, while 0 and 4 sit just outside them and
    // expect an empty one. The loop bound below has to grow with this array, or new entries go
    // untested.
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
    // The function returns a C string, so STREQ compares the characters; EXPECT_EQ would compare
    // addresses.
    EXPECT_STREQ(AbortLevelText(ABORT_CURRENT_OVERFLOW), "Current overflow. Abort experiment.");
    EXPECT_STREQ(AbortLevelText(ABORT_CHANGE_BELOW),
                 "signal change rate reached the minimum level. Abort experiment.");
    EXPECT_STREQ(AbortLevelText(ABORT_NONE), "");
    // Mode 6 gives the same empty text as ABORT_NONE, yet CheckAbortLevel stops the run for 6 and
    // not for 0. An empty text therefore cannot be used to tell whether a run goes on.
    EXPECT_STREQ(AbortLevelText(6), "");
}

// The run's own abort at its level: each mode stops the run where its level is crossed and
// not before, with the mode's text in a box titled "Information" (none in a macro run), and
// a mode outside the list stops at the first check with an empty text.
TEST(RunAbortLevel, EachModeStopsTheRunWhereItsLevelIsCrossed)
{
    struct Case {
        const char* name;
        int mode;
        // Runs on the new engine after the mode is set, and fills in the levels or data that the
        // mode compares.
        std::function<void(CRunEngine&)> set;
        float v; // the newest value
        bool hit;
        const char* text;
    };
    // For cases that rely on the state of a newly built engine, such as "no overflow", which needs
    // m_bOverflow to start out clear.
    const auto none = [](CRunEngine&) {};
    // Mode 5 on 0.125 s points: a 0.5 s window reaches d = 5 points back from point n = 10.
    const auto flat = [](float change, int technique) {
        // Captured by value, because the returned function runs long after the parameters of flat
        // have gone.
        return [change, technique](CRunEngine& e) {
            e.m_nTechnique = technique;
            e.m_fAbortChangeTime = 0.5f;
            e.m_fAbortChange = 1e-7f;
            // The newest point has index 10, so the loop fills 11 entries, 0 to 10. Nothing is
            // allocated here: a new engine must already have room for them. The case with the
            // window longer than the points lowers this count to 4 afterwards.
            e.m_nPoints = 10;
            for (int i = 0; i <= 10; ++i) {
                // Multiples of 0.125 are exact in binary floating point, so the times carry no
                // rounding error that could shift the edge of the window.
                e.m_pfX[i] = 0.125f * float(i);
                e.m_pfY[i] = 1e-6f;
            }
            // Has to follow the loop, which also writes index 10. Only the newest point differs
            // from the flat 1e-6: a step of 2e-7 is above the 1e-7 limit and the run goes on,
            // while 5e-8 is below it and the run stops.
            e.m_pfY[10] = 1e-6f + change;
        };
    };
    const char* const overflow = "Current overflow. Abort experiment.";
    const char* const high = "Current reached the high limit level. Abort experiment.";
    const char* const low = "Current reached the low limit level. Abort experiment.";
    const char* const charge = "Charge reached the protection level. Abort experiment.";
    const char* const rate = "signal change rate reached the minimum level. Abort experiment.";
    // clang-format off
    const std::vector<Case> cases = {
        {"no abort, whatever the value", 0, [](CRunEngine& e) { e.m_bOverflow = 1; }, 1e3f, false, ""},
        {"no overflow", 1, none, 1e3f, false, ""},
        {"overflow", 1, [](CRunEngine& e) { e.m_bOverflow = 1; }, 0, true, overflow},
        {"below the high level", 2, [](CRunEngine& e) { e.m_fAbortHighCurrent = 1e-5f; }, -0.99e-5f, false, ""},
        {"at the high level, either sign", 2, [](CRunEngine& e) { e.m_fAbortHighCurrent = 1e-5f; }, -1e-5f, true, high},
        {"above the low level", 3, [](CRunEngine& e) { e.m_fAbortLowCurrent = 1e-7f; }, 2e-7f, false, ""},
        {"at the low level", 3, [](CRunEngine& e) { e.m_fAbortLowCurrent = 1e-7f; }, -1e-7f, true, low},
        {"charge below", 4, [](CRunEngine& e) { e.m_fAbortCharge = 5e-3f, e.m_fCharge = -4.9e-3f; }, 0, false, ""},
        {"charge reached", 4, [](CRunEngine& e) { e.m_fAbortCharge = 5e-3f, e.m_fCharge = -5e-3f; }, 0, true, charge},
        {"signal still changing", 5, flat(2e-7f, TECH_CA), 0, false, ""},
        {"signal flat over the window", 5, flat(5e-8f, TECH_CA), 0, true, rate},
        {"flat, on a technique without the mode", 5, flat(0, TECH_CV), 0, false, ""},
        {"flat, window longer than the points", 5, [&flat](CRunEngine& e) { flat(0, TECH_IT)(e); e.m_nPoints = 4; }, 0, false, ""},
        {"a mode outside the list", 6, none, 0, true, ""},
    };
    // clang-format on
    for (bool macro : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (macro ? ", in a macro" : ""));
            // A stop sets m_bStopped and the cases leave levels and data behind, so each one gets
            // its own engine.
            CRunEngine e;
            e.m_nEscSpacingMs = 0;
            e.m_nAbortMode = c.mode;
            c.set(e);
            g_bMacroRunning = macro ? 1 : 0;
            PromptRecorder boxes;
            EXPECT_EQ(e.CheckAbortLevel(c.v), c.hit ? 1 : 0);
            // Reset before any check that can leave the test early; otherwise a failed ASSERT
            // would leave the macro flag set for the tests that follow.
            g_bMacroRunning = 0;
            EXPECT_EQ(e.m_bStopped, c.hit ? 1 : 0);
            // A macro silences the box but not the stop: the return value and m_bStopped were
            // already expected to be 1 for a hit in both passes.
            if (!c.hit || macro) {
                EXPECT_TRUE(boxes.Requests().empty());
                continue;
            }
            // Reached only for a hit outside a macro. Mode 6 comes here too, so it must show a box
            // even though its text is empty.
            ASSERT_EQ(boxes.Requests().size(), 1u);
            EXPECT_EQ(boxes.Requests()[0].text, c.text);
            EXPECT_EQ(boxes.Requests()[0].caption, "Information");
            EXPECT_EQ(boxes.Beeps(), 1);
        }
    }
}
