#pragma once
// vnk-instrument's probe 5 um above a substrate ("insulator", "conductor", "disk") with a
// terrace of the given height 20 um along X, run at --speed 25 and pointed at by COM3; the
// piezo on the closed-loop calibration and the stepper positions known, as the probe panels
// leave them.
#include "link/LinkState.h"
#include "run/RunControl.h"
#include "settings/SettingsGlobals.h"
#include "stage/StageGlobals.h"
#include "support/InstrumentProcess.h"
#include "support/PromptRecorder.h"
#include "support/RunHost.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class ProbeInstrumentFixture : public ::testing::Test {
protected:
    void Start(const std::string& substrate, const std::string& step = "0", const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args{"--probe", substrate, "--probe-gap", "5", "--probe-step", step, "--speed", "25"};
        args.insert(args.end(), extra.begin(), extra.end());
        instrument = std::make_unique<vnk::test::InstrumentProcess>(args);
        ASSERT_TRUE(instrument->Started()) << instrument->Error();
        ResetRunGlobals();
        g_nComPort = 3;
        g_bFastBaud = 0;
        g_bRetrieveEnabled = 0;
        g_bPiezoStage = 1;
        g_fPiezoX = g_fPiezoY = g_fPiezoZ = 0;
        g_bStepperReset = 1;
        for (int axis = 1; axis <= 3; ++axis) StepperPosition(axis) = 25000;
    }
    void TearDown() override
    {
        ResetRunGlobals();
        CloseComPort();
        g_bPiezoStage = 0;
    }
    std::unique_ptr<vnk::test::InstrumentProcess> instrument;
    vnk::test::PromptRecorder boxes;
};
