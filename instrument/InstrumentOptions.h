#pragma once
// Command line of vnk-instrument.
#include "InstrumentState.h"

#include <string>

struct InstrumentOptions {
    std::string linkPath;    // --link PATH: a symlink to the pseudo-terminal
    std::string tracePath;   // --trace FILE
    std::string controlPath; // --control FILE: run-time switches, one per appended line
    InstrumentState state;
    std::string error; // set when the command line is wrong
};

// Options: --link PATH, --trace FILE, --control FILE, --baud 19200|115200, --speed K,
// --model CODE, --ack-any, --mute, --garble, --garble-code N, --seed N, --accessory CODE,
// --no-mux, --stage-fault NAME (StageModel.h), --probe insulator|conductor|disk, --probe-gap UM,
// --probe-step UM (ProbeModel.h),
// --resistor OHMS, --ocp VOLTS (the resistor cell model), --erased-calibration,
// --redox with --e0, --n, --conc, --diff, --area, --cdl, --ru, --temp, --collection, --ratio,
// --volume, --mass-transfer, --k0, --alpha (the redox couple), --rc OHMS,FARADS and --randles
// RS,RCT,CDL[,SIGMA] (dummy cells of ideal parts for the impedance runs).
InstrumentOptions ParseInstrumentOptions(int argc, char** argv);
extern const char* const kInstrumentUsage;
