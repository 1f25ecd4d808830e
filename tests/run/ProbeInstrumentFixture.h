#pragma once
// vnk-instrument's probe 5 um above a substrate ("insulator", "conductor", "disk") with a
// terrace of the given height 20 um along X, run at --speed 25 and pointed at by COM3; the
// piezo on the closed-loop calibration and the stepper positions known, as the probe panels
// leave them.
#include "control/RunRequests.h"
#include "stage/StageGlobals.h"
#include "support/InstrumentFixture.h"
#include "support/RunHost.h"

#include <string>
#include <vector>

class ProbeInstrumentFixture : public vnk::test::InstrumentTest {
protected:
    void Start(const std::string& substrate, const std::string& step = "0",
               const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args{"--probe",      substrate, "--probe-gap", "5",
                                      "--probe-step", step,      "--speed",     "25"};
        args.insert(args.end(), extra.begin(), extra.end());
        StartInstrument(args);
        vnk::test::PointRunAt(false);
        vnk::test::UsePiezoStage(0, true);
        for (int axis = 1; axis <= 3; ++axis) StepperPosition(axis) = 25000;
    }
};
