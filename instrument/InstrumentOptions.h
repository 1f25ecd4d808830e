#pragma once
// Command line of vnk-instrument.
#include "InstrumentState.h"
#include "cells/CellRedox.h"

#include <string>
#include <vector>

struct InstrumentOptions {
    std::string linkPath;    // --link PATH: a symlink to the pseudo-terminal
    std::string tracePath;   // --trace FILE
    std::string controlPath; // --control FILE: run-time switches, one per appended line
    InstrumentState state;
    std::string error; // set when the command line is wrong
    bool help = false; // --help: print the usage and end
};

// Options: --link PATH, --trace FILE, --control FILE, --baud 19200|115200, --speed K,
// --model CODE, --ack-any, --mute, --garble, --garble-code N, --seed N, --accessory CODE,
// --no-mux, --stage-fault NAME (StageModel.h), --probe insulator|conductor|disk, --probe-gap UM,
// --probe-step UM (ProbeModel.h),
// --resistor OHMS, --ocp VOLTS (the resistor cell model), --erased-calibration,
// --redox with --e0, --n, --conc, --diff, --area, --cdl, --ru, --temp, --collection, --ratio,
// --volume, --mass-transfer, --k0, --alpha (the redox couple), --rc OHMS,FARADS and --randles
// RS,RCT,CDL[,SIGMA] (dummy cells of ideal parts for the impedance runs).
// --help: the usage with the defaults.
InstrumentOptions ParseInstrumentOptions(int argc, char** argv);
// The redox couple the options start from: the model's parameters with 0.25 mM of the
// reduced form (the couple the README describes).
RedoxOptions CommandLineCouple();
// The options, then the defaults of those that have one.
std::string InstrumentUsage();
// The parts of a comma-separated list as written ("1,,2" has an empty second part; an empty
// list is one empty part).
std::vector<std::string> CommaParts(const std::string& list);
