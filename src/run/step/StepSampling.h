#pragma once
// What the potential-step procedures (chronoamperometry on one or two channels,
// chronocoulometry) share: the sample interval fitted to the step length and the point
// capacity, the sampling mode of the instrument for that interval, the step potentials'
// start-block words, and the reading of one value in the mode's width.
#include "run/CRunEngine.h"

#include <cstdint>

// Calibration factor of the chronocoulometry integrator's capacitor (1 until calibrated):
// every integrator reading is divided by it.
extern float g_fCcCapCal;

namespace steprun {

enum class Form { Single, Dual, Charge };

// The interval of a step run and what follows from it.
struct StepFit {
    float interval = 0;   // I, seconds
    float pulseWidth = 0; // W, a whole number of intervals
    float cycles = 0;     // steps that fit the capacity
    int32_t perStep = 0;  // points per step
    int32_t total = 0;    // points of the run
    int32_t capacity = 0; // the points the run may hold (the instrument's memory or the arrays)
};

struct StepInputs {
    float requested = 0; // interval as entered
    float pulseWidth = 0;
    float cycles = 0;
    float minSumInterval = 0; // shortest interval sent as one sum per value
    int32_t instrumentMemory = 0;
    int32_t dataLength = 0;   // points per data array
    bool currentRange = true; // chronocoulometry: a current range (not a charge range)
};

StepFit FitStepInterval(Form form, const StepInputs& in);

// The sampling mode for interval I: start-block words 22 and 23 and m_fSumCount on the
// engine; the mode (0, 1, 3, 4, 5; two channels 20, 21, 23, 24, 25).
int ChooseSamplingMode(CRunEngine& e, float interval, bool dual);

// Bytes of one value in a sampling mode: 2 (converter word), 3, 4 or 5 (sums).
int ValueBytes(int mode);

// Reads one value of a mode and gives the converter word it stands for (sums divided by
// m_fSumCount).
double ReadValue(CRunEngine& e, CRunEngine::DC* dc, int mode);

// Start-block words 6 and 7: the scan-converter words of the two step potentials, first
// step first, both shifted into the converter's reach when one lies beyond it.
void SetStepLevelWords(CRunEngine& e);

} // namespace steprun
