#pragma once
// The semilog plot of a sigmoidal wave (potential against log((id - i) / i)) and the
// polarization resistance window around the zero-current potential of a linear sweep.
#include <cstdint>
#include <vector>

// The working data and what the semilog search needs of the document.
struct SSemilogInput {
    const float* x = nullptr;
    const float* y = nullptr;
    int n = 0;
    int32_t technique = 0;
    float initE = 0, highE = 0, lowE = 0, initPN = 0, interval = 0.001f;
    int32_t firstSegment = 1;              // cyclic and staircase voltammetry
    int32_t rangeFirst = 0, rangeLast = 0; // sweep-step functions: the displayed range
    int32_t peakShape = 2, peakPolarity = 1;
    float searchRange = 0.5f, maxHalfWidth = 100, threshold = 1e-9f;
    int32_t cathodicPositive = 1;
};

struct SSemilogResult {
    float wavePotential = 0, waveCurrent = 0;
    std::vector<float> logRatio, potential;
    int searchedFirst = 0, searchedLast = 0; // the points searched, [first, last)
    // When no wave lies in the window: the potential of the first wave the search found
    // outside it, with foundOutside set.
    bool foundOutside = false;
    float outsidePotential = 0;
};

// False when no wave with a nonzero height lies in [min(a,b), max(a,b)] (error 19), and
// whenever the peak shape searched for is not the sigmoidal wave.
bool BuildSemilogPlot(const SSemilogInput& in, float a, float b, SSemilogResult& out);

// The potential of the first zero crossing of the current (the point nearer to zero, the
// first on a tie); false when the current keeps one sign.
bool ZeroCurrentPotentialOf(const float* x, const float* y, int n, float& e);
// Rounds to the nearest millivolt, halves away from zero.
float RoundToMillivolt(float e);
// The points [first, last] of the window around e, or false for an invalid window
// (error 23): zero width, or beyond highE / lowE.
bool PolarizationRange(const float* x, int n, float e, float window, float highE, float lowE,
                       int& first, int& last);
